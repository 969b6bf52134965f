// The in-game memory-card screen as its owner runs it: its result, its
// update and draw through its virtual slots, two bits of its button flags,
// and its end, which deletes it and applies what a successful load brought:
// the career image, or the replay header when it describes a replay this
// game can play.

#include "runtime/create/custom_record_check.h"
#include "runtime/create/texture_set_layout.h"
#include "runtime/mmu/mmu_kit.h"
#include "runtime/mmu/mmu_layout.h"
#include "runtime/videokit/replay_layout.h"

namespace plankrun::runtime::mmu {

namespace {

// Works on the one screen whose guest address sits in a global word, where 0 means there is none.
// update_screen and draw_screen look that word up on every call, report an assertion when it is 0,
// and otherwise go through the screen's virtual slots 1 and 2. finalize_screen takes 1 as success
// and 2 as given up, destroys the screen through slot 0 and clears the word. It then settles two
// more global words, the receive buffers of a career or replay load, which are freed whether or
// not their contents were used.
constexpr std::uint32_t kScreen = 0x56AD00;
constexpr std::uint32_t kCareerReceive = 0x56AD04;
constexpr std::uint32_t kReplayReceive = 0x56AD08;
constexpr std::uint32_t kScreenMode = 0x56ACFC;
// Both words hold a state chosen beforehand; finalize_screen returns the value stored in one of
// them, not its address.
constexpr std::uint32_t kCancelState = 0x535100;
constexpr std::uint32_t kCompletionState = 0x535104;
// Holds 1 between screens: finalize_screen puts it back after each run, so a 0 lasts for one load
// only.
constexpr std::uint32_t kApplyAfterLoad = 0x5350FC;
constexpr std::uint32_t kCareerImage = 0x568A68;
constexpr std::uint32_t kCareerImageBytes = 7620;
constexpr std::uint32_t kCareerApplyLoaded = 0x4165D0;

// Screen fields.
constexpr std::uint32_t kDisplayState = 3492;
constexpr std::uint32_t kResult = 3524;
constexpr std::uint32_t kButtonFlags = 3532;

// The pad record's first trigger byte of the current player.
constexpr std::uint32_t kPlayer = 0x56A888;
constexpr std::uint32_t kFirstTrigger = 0x56AFF9;
constexpr std::uint32_t kPadRecordBytes = 364;
constexpr std::uint32_t kBackSound = 176;

// The replay state a loaded header goes to.
constexpr std::uint32_t kReplayHeader = videokit::kReplayHeader;
constexpr std::uint32_t kFirstStreamFrames = videokit::kFirstRecord + videokit::rec::kFrameCount;
constexpr std::uint32_t kFirstStreamHighlights = videokit::kFirstRecord + videokit::rec::kHighlights;
// Logged in this order after a header is applied; the last five entries are the same address, so
// that line comes out five times.
constexpr std::uint32_t kReplayLogLines[] = {0x5357C0, 0x5357A0, 0x535784, 0x535764, 0x535748, 0x535728, 0x53570C,
                                             0x5356F0, 0x5356D0, 0x5356A8, 0x5356A8, 0x5356A8, 0x5356A8, 0x5356A8};
constexpr std::int16_t kMaxPlayers = 2;
constexpr std::uint8_t kCharacters = 20;
constexpr std::uint16_t kLevels = 14;
constexpr std::uint32_t kCharacterRecords = 0x53A514;
constexpr std::uint32_t kCharacterRecordBytes = 368;
constexpr std::uint8_t kCustomCharacterFlag = 0x2;
constexpr std::uint32_t kHeaderCustomRecords = videokit::hdr::kCustomRecords;

// Retail assertion texts.
constexpr std::uint32_t kNoScreenToUpdate = 0x535650;
constexpr std::uint32_t kNoScreenToDraw = 0x534590;
constexpr std::uint32_t kNoScreenToEnd = 0x5357E0;
constexpr std::uint32_t kBadResult = 0x535694;

}  // namespace

std::uint32_t MmuKit::screen_exists() { return views::global_word(bridge.memory, kScreen) != 0 ? 1 : 0; }

// Display state 5 reports 0 whatever the result field holds. In states 2 to 4 the trigger byte is
// ignored, so the player can't back out there; in the others a set trigger gives 2, and without
// one the screen's own result field decides.
std::uint32_t MmuKit::screen_result(std::uint32_t screen) {
  auto& memory = bridge.memory;
  const std::uint32_t display = views::global_word(memory, screen + kDisplayState);
  if (display == 5) return 0;
  if (display < 2 || display > 4) {
    // Pad records lie 364 bytes apart, so player 1's byte is at 0x56AFF9 + 0x16C = 0x56B165.
    const std::uint32_t trigger = kFirstTrigger + kPadRecordBytes * views::global_word(memory, kPlayer);
    if (views::global_byte(memory, trigger) != 0) {
      bridge.services.note("sfx", {kBackSound, 0x2000, 0}, {});
      // Cleared so that the same press is not taken a second time by a later read of this byte.
      views::set_global_byte(memory, trigger, 0);
      return 2;
    }
  }
  return views::global_word(memory, screen + kResult);
}

std::uint32_t MmuKit::update_screen() {
  const std::uint32_t screen = views::global_word(bridge.memory, kScreen);
  if (screen == 0) {
    bridge.services.assert_failed(kNoScreenToUpdate);
    return 2;  // nothing to run: the owner ends it as given up
  }
  // Read before slot 1 runs, so a result that this update produces is reported by the next call.
  // Swapping the two lines would end the screen one update earlier.
  const std::uint32_t result = screen_result(screen);
  bridge.virtual_call(screen, 1);
  return result;
}

void MmuKit::draw_screen() {
  const std::uint32_t screen = views::global_word(bridge.memory, kScreen);
  if (screen == 0) {
    bridge.services.assert_failed(kNoScreenToDraw);
    return;
  }
  bridge.virtual_call(screen, 2);
}

// Takes bit 3 of the flags' lowest byte and returns it as 0 or 1: a byte of 0x0C gives 1 here and
// also 1 in flag_4, which takes bit 2.
std::uint32_t MmuKit::flag_8(std::uint32_t screen) {
  return (views::global_byte(bridge.memory, screen + kButtonFlags) >> 3) & 1;
}

std::uint32_t MmuKit::flag_4(std::uint32_t screen) {
  return (views::global_byte(bridge.memory, screen + kButtonFlags) >> 2) & 1;
}

// With no screen it reports the same assertion text as draw_screen and answers 0, as if the flag
// were clear.
std::uint32_t MmuKit::screen_flag_8() {
  const std::uint32_t screen = views::global_word(bridge.memory, kScreen);
  if (screen == 0) {
    bridge.services.assert_failed(kNoScreenToDraw);
    return 0;
  }
  return flag_8(screen);
}

std::uint32_t MmuKit::screen_flag_4() {
  const std::uint32_t screen = views::global_word(bridge.memory, kScreen);
  if (screen == 0) {
    bridge.services.assert_failed(kNoScreenToDraw);
    return 0;
  }
  return flag_4(screen);
}

bool MmuKit::replay_header_playable(std::uint32_t header) {
  auto& memory = bridge.memory;
  // Read as signed, so a stored 0xFFFF is -1 and is refused by the lower bound.
  const auto players = guest::read_scalar<std::int16_t>(memory, header + 44);
  if (players < 1 || players > kMaxPlayers) return false;
  for (std::int16_t slot = 0; slot < players; ++slot) {
    const auto s = static_cast<std::uint32_t>(slot);
    const std::uint8_t character = views::global_byte(memory, header + 46 + s);
    // Must come before the flag lookup below, which uses the character as an index into the
    // 368-byte records; 19 is the highest that passes.
    if (character >= kCharacters) return false;
    // A custom player brings its custom-skater record along, whose texture
    // sets must be in the table in use.
    const bool custom = (views::global_byte(memory, kCharacterRecords + kCharacterRecordBytes * character) &
                         kCustomCharacterFlag) != 0;
    if (custom && !create::custom_record_usable(memory, header + kHeaderCustomRecords + 256 * s,
                                                views::global_word(memory, create::texture_set::kCurrentManager))) {
      return false;
    }
  }
  // Levels 0 to 13 pass; the field is unsigned, so no lower bound is needed.
  return guest::read_scalar<std::uint16_t>(memory, header + 50) < kLevels;
}

// Expects a header that replay_header_playable has accepted, since nothing is checked here. Both
// player slots are copied even for one player. Most fields keep their offset within the replay
// header, but the first 44 bytes go to the first stream's record: 4 to its frame count and 40 to
// its highlights.
void MmuKit::apply_replay_header(std::uint32_t header) {
  auto& memory = bridge.memory;
  struct Copy {
    std::uint32_t from, bytes, to;
  };
  for (const Copy& c : {Copy{44, 2, kReplayHeader + 44}, Copy{46, 1, kReplayHeader + 46}, Copy{48, 1, kReplayHeader + 48},
                        Copy{128, 256, kReplayHeader + 128}, Copy{47, 1, kReplayHeader + 47},
                        Copy{49, 1, kReplayHeader + 49}, Copy{384, 256, kReplayHeader + 384},
                        Copy{50, 2, kReplayHeader + 50}, Copy{52, 2, kReplayHeader + 52}, Copy{0, 4, kFirstStreamFrames},
                        Copy{4, 40, kFirstStreamHighlights}}) {
    memory.copy(c.to, header + c.from, c.bytes);
  }
  for (const std::uint32_t line : kReplayLogLines) bridge.log_line(line);
}

std::uint32_t MmuKit::finalize_screen(std::uint32_t result) {
  auto& memory = bridge.memory;
  const std::uint32_t screen = views::global_word(memory, kScreen);
  if (screen == 0) {
    bridge.services.assert_failed(kNoScreenToEnd);
  } else {
    // Slot 0 with argument 1 destroys the screen and frees it, so its address must not be used
    // after this call.
    bridge.virtual_call(screen, 0, {1});
  }
  views::set_global_word(memory, kScreen, 0);
  views::set_global_word(memory, kScreenMode, 0);

  bool done = result == 1;
  // A non-zero word means a career load was set up. The image is copied out before the buffer is
  // freed, and the word is zeroed so the next screen's end doesn't free it again.
  if (const std::uint32_t career = views::global_word(memory, kCareerReceive); career != 0) {
    if (done) {
      bridge.services.note("mem_copy", {kCareerImage, career, kCareerImageBytes}, {});
      // Runs after the copy because it works on the career image, and before the flag is put back
      // to 1 below.
      if (views::global_byte(memory, kApplyAfterLoad) != 0) bridge.engine(kCareerApplyLoaded);
    }
    bridge.services.note("mem_delete", {career}, {});
    views::set_global_word(memory, kCareerReceive, 0);
  }
  if (const std::uint32_t replay = views::global_word(memory, kReplayReceive); replay != 0) {
    // A header this game cannot play is a failed load.
    if (done && !replay_header_playable(replay)) done = false;
    if (done) apply_replay_header(replay);
    bridge.services.note("mem_delete", {replay}, {});
    views::set_global_word(memory, kReplayReceive, 0);
  }
  // Any other result is reported but still handled as not done: the buffers are already freed and
  // the cancel state is returned.
  if (result != 1 && result != 2) bridge.services.assert_failed(kBadResult);
  views::set_global_byte(memory, kApplyAfterLoad, 1);
  views::set_global_byte(memory, kKeepCareerName, 0);
  return views::global_word(memory, done ? kCompletionState : kCancelState);
}

}  // namespace plankrun::runtime::mmu

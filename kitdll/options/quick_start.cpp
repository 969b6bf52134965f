/*
 * Steers the game through its menus with a small state machine fed by watched retail calls.
 * before_call moves the stage from 0 to 3 in order and returns true for a call that is answered
 * here, with result 0, instead of being run. after_call replaces the main menu's own answer, which
 * the first stage waits for. Launching writes the chosen options into the game's globals before
 * the level number is handed over. Neither handler tests for a quick-start level itself, so both
 * depend on watch_call having been asked first.
 */
#include "kitdll/options/quick_start.h"

#include <cstring>
#include <random>

#include "kitdll/arena/guest_access.h"
#include "kitdll/options/retail_globals.h"
#include "kitdll/seams/seam_callback.h"

namespace plankrun::kitdll {

namespace {

using namespace globals;

constexpr std::uint32_t kFrontEndMode = 0x561C74;       // i32
constexpr std::uint32_t kFrontEndModeByte = 0x561C70;   // byte cleared with it
constexpr std::uint32_t kMusicTracks = 0x53770C;        // + 4 n, -1 = no such track
constexpr std::uint32_t kMusicGroup = 0x56B888;         // (n - 1) / 8
constexpr std::uint32_t kMusicInGroup = 0x56B88C;       // (n - 1) % 8
constexpr std::uint32_t kExtraBindings = 0x56A690;      // 53 bytes
constexpr std::uint32_t kCareerStats = 56;              // 10 stat bytes of a career record
constexpr std::uint32_t kCareerBindings = 204;
constexpr std::uint32_t kMainMenuAnswer = 38;
constexpr std::uint8_t kDown = 0x80;
constexpr std::int32_t kEnterSteps = 20;
constexpr std::int32_t kEnterHeld = 5;

constexpr const char* kModeNames[] = {"free skate", "single session", "goals speed run", "competition session"};

const char* mode_name(std::int32_t mode) {
  return mode >= 0 && mode < 4 ? kModeNames[mode] : kModeNames[0];
}

void set_front_end_mode(std::int32_t quick_mode) {
  arena::store_word(kFrontEndMode, static_cast<std::uint32_t>(quick_front_mode(quick_mode)));
  arena::store_byte(kFrontEndModeByte, 0);
}

}  // namespace

std::int32_t quick_front_mode(std::int32_t quick_mode) {
  switch (quick_mode) {
    case 1: return 3;
    case 2:
    case 3: return 1;
    default: return 2;
  }
}

QuickStart::QuickStart(const GameOptions& options, Challenge& challenge, bool speed_run_test)
    : options_(options), challenge_(challenge), speed_run_test_(speed_run_test) {}

bool QuickStart::in_progress() const {
  // A negative level switches the quick start off. The Enter flag is raised in the same call as
  // level_started, so this cannot turn false before the sequence ends. A plain goals speed run has
  // no Enter sequence and is over at the log line.
  return options_.quick_level >= 0 && !(state_.stage == 3 && state_.level_started && !state_.pressing_enter);
}

bool QuickStart::player_starts_run() const { return options_.quick_mode != 2 || speed_run_test_; }

bool QuickStart::watch_call(std::uint32_t address) const {
  return in_progress() || challenge_.watches(address);
}

bool QuickStart::before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native,
                             LiveAddressMap live, std::uint32_t& result) {
  result = 0;
  // Addresses the challenge watches go to it alone, even while the quick start is in progress, and
  // the false result lets the call run.
  if (challenge_.watches(address)) {
    challenge_.before_call(address);
    return false;
  }
  const auto word = [&words](std::size_t i) { return i < words.size() ? words[i] : 0u; };
  switch (address) {
    case retail::kKeyDown:
      // Only a poll coming from the main menu's own routine triggers the key, and only once;
      // after_call clears it again.
      if (!state_.key_pressed && word(0) == 16 && words.size() >= 1 && native != nullptr &&
          std::strcmp(native, "MainMenu_RunWrapper") == 0) {
        state_.key_pressed = true;
        arena::store_byte(kKey16, kDown);
      }
      enter_step();
      return false;
    case retail::kPrintfLog:
      // The log line is recognised by the guest address of its format, not by comparing text.
      if (state_.stage == 3 && !state_.level_started && !words.empty() && words[0] == retail::kLevelStartFormat) {
        state_.level_started = true;
        if (player_starts_run()) {
          state_.pressing_enter = true;
          state_.enter_steps = 0;
          arena::store_byte(kKeyEnter, kDown);
        }
      }
      return false;
    case retail::kPreLoad:
      // Until the main menu's result has been replaced, loads of this archive are not skipped.
      if (state_.stage == 0 && words.size() >= 2 && words[1] == retail::kMenuArchiveName && state_.menu_answered) {
        state_.stage = 1;
        return true;
      }
      return false;
    case retail::kLevelSelectScreenCall:
      // The second word is the guest address that receives the chosen level, so it is translated
      // before launch stores there.
      if (state_.stage == 1 && words.size() >= 2) {
        launch(live(words[1]));
        return true;
      }
      return false;
    case retail::kPreUnload:
      if (state_.stage == 2 && words.size() >= 2 && words[1] == retail::kMenuArchiveName) {
        state_.stage = 3;
        return true;
      }
      return false;
    default:
      return false;
  }
}

void QuickStart::after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live) {
  if (address != retail::kMainMenuRunWrapper || state_.menu_answered || words.size() < 2) return;
  state_.menu_answered = true;
  arena::store_byte(kKey16, 0);
  arena::store_word(live(words[1]), kMainMenuAnswer);
  set_front_end_mode(options_.quick_mode);
}

void QuickStart::enter_step() {
  // A step is one call, not a measure of time: each key poll that reaches the quick start advances
  // the count. Steps 0 to 4 write the key down, 5 to 19 write it up, and the twentieth call ends
  // the sequence.
  if (!state_.pressing_enter || state_.enter_steps >= kEnterSteps) return;
  arena::store_byte(kKeyEnter, state_.enter_steps < kEnterHeld ? kDown : 0);
  if (++state_.enter_steps == kEnterSteps) state_.pressing_enter = false;
}

void QuickStart::release_keys() const {
  // level_started is never reset, so both keys are still cleared after the Enter sequence is over.
  if (options_.quick_level >= 0 && player_starts_run() && (state_.pressing_enter || state_.level_started)) {
    arena::store_byte(kKeyEnter, 0);
    arena::store_byte(kKey16, 0);
  }
}

void QuickStart::launch(std::uint32_t answer) {
  set_front_end_mode(options_.quick_mode);
  if (options_.max_stats) {
    const std::array<std::uint8_t, 10> full{10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    // All characters get the full stats, in bytes 56 to 65 of their records, not just the one
    // being launched.
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) arena::store(career_record(c) + kCareerStats, full.data(), 10);
  }
  draw_music_track();
  choose_skater(options_.quick_skater, options_.quick_look);
  if (options_.quick_tricks_valid) {
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
      // The set ends at byte 204 + 53 = 257, inside the 260-byte record, so the next character's
      // record stays intact.
      arena::store(career_record(c) + kCareerBindings, options_.quick_tricks.data(), kQuickTricksBytes);
    }
    arena::store(kExtraBindings, options_.quick_tricks.data(), kQuickTricksBytes);
  }
  challenge_.prepare_level();
  arena::store_word(answer, static_cast<std::uint32_t>(options_.quick_level));
  state_.stage = 2;
  log_line("options: quick start: %s, level %d, skater %d, look %d%s\n", mode_name(options_.quick_mode),
           options_.quick_level, options_.quick_skater, options_.quick_look,
           options_.quick_tricks_valid ? ", the launcher's trick set" : "");
}

// With two or more tracks the level starts on a random one; otherwise the
// game's own choice stays.
void QuickStart::draw_music_track() const {
  std::vector<std::uint32_t> tracks;
  for (std::uint32_t n = 16; n <= 31; ++n) {
    if (arena::load_word(kMusicTracks + 4 * n) != 0xFFFFFFFF) tracks.push_back(n);
  }
  if (tracks.size() < 2) return;
  std::random_device device;
  const std::uint32_t n = tracks[device() % tracks.size()];
  // Track 20, for example, is stored as group 2 and place 3, since 19 / 8 = 2 and 19 % 8 = 3, and
  // is logged as track 5.
  arena::store_word(kMusicGroup, (n - 1) / 8);
  arena::store_word(kMusicInGroup, (n - 1) % 8);
  log_line("options: quick start: music starts on track %u\n", n - 15);
}

std::int32_t choose_skater(std::int32_t character, std::int32_t look) {
  // A negative character becomes a huge unsigned number and fails the range test, so the current
  // selection stays; the look below is guarded by the same cast.
  const auto chosen = static_cast<std::uint32_t>(character);
  if (chosen < kCharacterCount && arena::load_word(kAvailability + kRosterBytes * chosen) != 0) {
    seam_call(retail::kSelectCharacterChecked, {chosen, 0});
  }
  // Read back from the slot because the selection may have been skipped, and the look must fit the
  // character who is really there.
  const std::uint32_t c = arena::load_word(kSlotCharacter);
  const auto wanted = static_cast<std::uint32_t>(look);
  if (c < kCharacterCount && wanted < 4 && arena::load_word(kLookModels + kRosterBytes * c + 8 * wanted) != 0) {
    const std::uint32_t flags = arena::load_word(kRosterFlags + kRosterBytes * c);
    // Flag 0x08 withholds look 2 and flag 0x10 withholds look 3, even when the model word is
    // present. The slot then keeps its look, and that is what is returned.
    const bool refused = (wanted == 2 && (flags & 0x08) != 0) || (wanted == 3 && (flags & 0x10) != 0);
    if (!refused) {
      arena::store_word(kSlotLook, wanted);
      arena::store_word(kRememberedLooks + 4 * c, wanted);
    }
  }
  return static_cast<std::int32_t>(arena::load_word(kSlotLook));
}

}  // namespace plankrun::kitdll

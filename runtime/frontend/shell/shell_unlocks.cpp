// The unlock announcements after a run, the quit combination, and the
// button wait of the waiting screens.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using namespace shell;

// Turns pad state into a seen button or a quit, and career state into announcements shown one at a
// time. The button wait refreshes the action states first, then reads the trigger bytes and the
// quit combination. The unlock check stores the status that should follow, then runs its tests in
// a fixed order; the first hit records itself, sets a shell status and returns 1. Continuing from
// an announcement runs the same check with the stored status, so pending announcements follow one
// another until none is left and that status is set.
constexpr std::uint32_t kUpdateActionStates = 0x489A10;  // Input_UpdateActionStates
constexpr std::uint32_t kScreenExists = 0x47AC40;        // Mmu_ScreenExists
constexpr std::uint32_t kFinalizeIngameScreen = 0x47AE10;  // Mmu_FinalizeIngameScreen
constexpr std::uint32_t kHighestOpenLevel = 0x415A90;    // Career_HighestOpenLevel
constexpr std::uint32_t kGotAllGaps = 0x415590;          // Career_GotAllGaps
constexpr std::uint32_t kUnlockCharacter = 0x416F80;     // Career_UnlockCharacter
constexpr std::uint32_t kGameCleared = 0x416740;         // Career_GameCleared

// No function below clears this word, so once set it makes wait_for_button answer nonzero on later
// calls too.
constexpr std::uint32_t kButtonSeen = 0x5618C8;
constexpr std::uint32_t kQuitComboByte = 0x561CBC;
constexpr std::uint32_t kQuitRequest = 0x561CBD;
constexpr std::uint32_t kQuitHoldStart = 0x561CC0;
constexpr std::uint32_t kQuitHoldTicks = 221;

constexpr std::uint32_t kSavedStatus = 0x561B8C;
constexpr std::uint32_t kOpenLevels = 0x55FD78;   // highest open level counted at the level's start
constexpr std::uint32_t kUnlockBits = 0x56A68C;   // announcements made, in the career save image
constexpr std::uint32_t kRewardCharacter = 0x55FE0C;
constexpr std::uint32_t kAllGapsBit = 0x04, kAllTopBit = 0x08, kAllClearedBit = 0x10, kCustomRewardBit = 0x20;
constexpr std::uint32_t kAllGapsCharacters = 0x80;  // character flag: unlocked by the all-gaps reward
constexpr std::uint32_t kAllTopLine = 0x52CB00;
constexpr std::uint32_t kAllClearedLine = 0x52CAC4;
constexpr std::uint32_t kUnlockSound = 380;

// Shell statuses of the announcements, with the retail source lines that
// set_status is given.
constexpr std::uint32_t kNewLevelStatus = 49, kRewardStatus = 52, kAllGapsStatus = 53, kAllTopStatus = 54,
                        kAllClearedStatus = 55;

bool low_byte(std::uint32_t answer) { return (answer & 0xFF) != 0; }

}  // namespace

void FrontScreens::input_update_action_states() {
  screen.engine(kUpdateActionStates);
  if (screen.services.host != nullptr) return;
  // A scripted run: the routine's effect on the held bytes is queued.
  const std::string service = engine_name(kUpdateActionStates);
  // One value is taken per byte, in this order: Cross on pads 1 and 2, then Start on pads 1 and 2.
  // Reordering the list would hand scripted values to the wrong buttons. Select is not written
  // here.
  for (std::uint32_t at : {held(kPad1, button::kCross), held(kPad2, button::kCross), held(kPad1, button::kStart),
                           held(kPad2, button::kStart)}) {
    set_byte_at(screen.memory, at, screen.services.value(service, 0));
  }
}

// A nonzero low byte in no_button makes Triangle ignored, so only the quit combination can end the
// wait.
std::uint32_t FrontScreens::wait_for_button(std::uint32_t no_button) {
  auto& memory = screen.memory;
  const bool any_button = (no_button & 0xFF) == 0;
  input_update_action_states();
  if ((any_button && global_byte(memory, trigger(kPad1, button::kTriangle)) != 0) || quit_combo() != 0) {
    set_global_word(memory, kButtonSeen, 1);
    // Consumes the press, so the next call does not count the same trigger again.
    set_global_byte(memory, trigger(kPad1, button::kTriangle), 0);
  }
  if (global_word(memory, kPlayers) == 2 &&
      ((any_button && global_byte(memory, trigger(kPad2, button::kTriangle)) != 0) || quit_combo() != 0)) {
    set_global_byte(memory, trigger(kPad2, button::kTriangle), 0);
    set_global_word(memory, kButtonSeen, 1);
    return 1;
  }
  return global_word(memory, kButtonSeen);
}

// Returns 1 once the combination has completed, and before that whether the request byte is set.
// Holding has side effects: it starts the timer and finally clears the screen.
std::uint32_t FrontScreens::quit_combo() {
  auto& memory = screen.memory;
  if (global_byte(memory, kQuitComboByte) != 0) return 1;
  auto both_held = [&](std::uint32_t pad) {
    return global_byte(memory, held(pad, button::kStart)) != 0 && global_byte(memory, held(pad, button::kSelect)) != 0;
  };
  const std::uint32_t requested = global_byte(memory, kQuitRequest) != 0 ? 1 : 0;
  // Both buttons must be down on the same pad; Start on one and Select on the other resets the
  // timer. The timer is shared, so the hold may pass from pad to pad without a gap.
  if (!both_held(kPad1) && !both_held(kPad2)) {
    set_global_word(memory, kQuitHoldStart, 0);
    return requested;
  }
  const std::uint32_t now = global_word(memory, kTickCounter);
  if (global_word(memory, kQuitHoldStart) == 0) set_global_word(memory, kQuitHoldStart, now);
  // With a start at tick 1000, tick 1220 is still too early and tick 1221 completes the hold. The
  // unsigned difference stays right when the counter wraps.
  if (now - global_word(memory, kQuitHoldStart) < kQuitHoldTicks) return requested;
  if (low_byte(screen.engine_value(kScreenExists))) screen.engine(kFinalizeIngameScreen, {2});
  clear_screen();
  // Latches the result, so later calls return at the top and the screen is not cleared again.
  set_global_byte(memory, kQuitComboByte, 1);
  return 1;
}

std::uint32_t FrontScreens::check_unlocks(std::uint32_t next_status) {
  auto& memory = screen.memory;
  // Returns before the status is saved, so a network game leaves the stored one untouched.
  if (global_byte(memory, kNetworkGame) != 0) return 0;
  set_global_word(memory, kSavedStatus, next_status);

  // A new level. The retail code asks the career again for every test.
  auto highest = [&] { return static_cast<std::int32_t>(screen.engine_value(kHighestOpenLevel, {1, 0})); };
  if (highest() != global_int(memory, kOpenLevels)) {
    // Only levels below 8 and 10 to 12 are announced. For 8, 9 or 13 the stored count stays as it
    // was and the later tests still run.
    bool announce = highest() < 8;
    if (!announce) announce = highest() >= 10 && highest() <= 12;
    if (announce) {
      // Stored before returning; otherwise unlock_continue would announce the same level again.
      set_global_word(memory, kOpenLevels, static_cast<std::uint32_t>(highest()));
      set_status(5126, kNewLevelStatus);
      return 1;
    }
  }

  const std::uint32_t bits = global_word(memory, kUnlockBits);
  // The career is asked before the bit is tested, so the call is made even when this reward was
  // already announced.
  if (global_byte(memory, kCustomPark) == 0 && low_byte(screen.engine_value(kGotAllGaps)) &&
      (bits & kAllGapsBit) == 0 && global_int(memory, kLevel) < 10) {
    set_global_word(memory, kUnlockBits, bits | kAllGapsBit);
    screen.engine(kUnlockCharacter, {kAllGapsCharacters});
    set_status(5155, kAllGapsStatus);
    play(kUnlockSound, 0x2000);
    return 1;
  }

  // The all_ values start true and are knocked down by a failing character; the any_ values need
  // one custom character to raise them.
  bool any_custom_top = false, any_custom_cleared = false, all_top = true, all_cleared = true;
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    const std::uint32_t record = kCareerRecords + kCareerRecordSize * c;
    const std::uint32_t flags = byte_at(memory, kCharacterFlags + kCharacterRecordSize * c);
    const bool custom = (flags & kCustomCharacterFlag) != 0;
    if (low_byte(screen.engine_value(kGameCleared, {c}))) {
      // Written for every cleared character the loop reaches, including one already rewarded.
      set_global_word(memory, kRewardCharacter, c);
      if (custom) {
        const std::uint32_t now = global_word(memory, kUnlockBits);
        // Custom characters share this single bit, so only the first cleared one is announced. The
        // others each have their own bit 0 in byte 1 of their career record.
        if ((now & kCustomRewardBit) == 0) {
          set_global_word(memory, kUnlockBits, now | kCustomRewardBit);
          set_status(5215, kRewardStatus);
          return 1;
        }
      } else if ((byte_at(memory, record + 1) & 1) == 0) {
        set_byte_at(memory, record + 1, byte_at(memory, record + 1) | 1);
        set_status(5239, kRewardStatus);
        return 1;
      }
    }
    const bool top = byte_at(memory, record + 3) == 3;
    if (custom) {
      any_custom_top = any_custom_top || top;
      if (low_byte(screen.engine_value(kGameCleared, {c}))) any_custom_cleared = true;
    } else if ((flags & kAllGapsCharacters) == 0) {
      // Characters carrying the all-gaps flag are left out, so they cannot hold back either total.
      all_top = all_top && top;
      if (!low_byte(screen.engine_value(kGameCleared, {c}))) all_cleared = false;
    }
  }

  const std::uint32_t now = global_word(memory, kUnlockBits);
  // Needs a custom character at the top as well as all the counted ordinary ones. If the cleared
  // test holds too, it is announced on the next check, when this bit is already set.
  if (any_custom_top && all_top && (now & kAllTopBit) == 0) {
    set_global_word(memory, kUnlockBits, now | kAllTopBit);
    screen.services.note("printf_log", {kAllTopLine}, {});
    set_status(5289, kAllTopStatus);
    return 1;
  }
  if (any_custom_cleared && all_cleared && (now & kAllClearedBit) == 0) {
    set_global_word(memory, kUnlockBits, now | kAllClearedBit);
    screen.services.note("printf_log", {kAllClearedLine}, {});
    set_status(5300, kAllClearedStatus);
    return 1;
  }
  return 0;
}

// Ends because each announcement marks itself as made before its status is set.
void FrontScreens::unlock_continue() {
  const std::uint32_t saved = global_word(screen.memory, kSavedStatus);
  if (check_unlocks(saved) == 0) set_status(5314, saved);
}

}  // namespace plankrun::runtime::frontend

// The end-of-run switch: which end-of-run screen the shell shows next (the
// career goal tally, an unlock, a cash hint, the run's result or the
// end-of-run menu), the level's high-score table, the score recorder's run
// end, the falling text of the HORSE game, and then the shared step that
// freezes the run. Competition levels go to the competition start instead.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_loop_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/options/score_hooks.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kFallingTextInit = 0x4B9790;  // FallingTextEffect_Init
constexpr std::uint32_t kFallingTextBlood = 0x4B9780; // FallingTextEffect_SetBlood

constexpr std::uint32_t kEndLog = 0x52C7A8;
constexpr std::uint32_t kFirstSkater = 0x56A858;
constexpr std::uint32_t kSkaterList = 0x56A960;
// Offset of the link to the next skater in the list; the switch follows it once to reach the
// second one.
constexpr std::uint32_t kNextSkater = 32;
constexpr std::uint32_t kEndOfRun = 0x568658;
constexpr std::uint32_t kHintFlags = 0x56A68C;
constexpr std::uint32_t kLevelEvent = 0x56DB64;
// The place from 0 to 7 that the last run took in its table, or 0xFFFFFFFF when it took none.
constexpr std::uint32_t kNewRank = 0x52BF34;
constexpr std::uint32_t kEntryWord = 0x561BF4;
constexpr std::uint32_t kInitials = 0x56A408;
constexpr std::uint32_t kFallingText = 0x5617A0;
// The HORSE text words, reset for the HORSE game; a non-zero 0x561BE8
// selects the falling-text form of its messages.
constexpr std::uint32_t kHorseTextByte = 0x5617A4;
constexpr std::uint32_t kHorseTextWord = 0x561B2C;
constexpr std::uint32_t kHorseLetter = 0x568650;
constexpr std::uint32_t kHorseFallingForm = 0x561BE8;
constexpr std::uint32_t kHorseMode = 7;

// The gameplay skater record's fields, and the camera's mode word.
constexpr std::uint32_t kScore = 0x16C;
constexpr std::uint32_t kCamera = 0x29B0;
constexpr std::uint32_t kCharacter = 0x2CC0;
constexpr std::uint32_t kTally = 0x31E4;
constexpr std::uint32_t kCameraMode = 0x504;
constexpr std::uint32_t kCompetitionCamera = 23;

// The high-score tables: one per level and one for the custom park, eight
// entries of 8 bytes (initials, character slot, score), highest first.
constexpr std::uint32_t kTables = 0x569EBC;
// Eight entries of 8 bytes. Level 2, for example, has its table 128 bytes after kTables.
constexpr std::uint32_t kTableSize = 64;
constexpr std::uint32_t kEntrySize = 8;
constexpr std::uint32_t kEntries = 8;
constexpr std::uint32_t kEntryScore = 4;
// The custom park's table index, 832 bytes after kTables.
constexpr std::uint32_t kParkTable = 13;

// Career records: +4 cash, +8 points.
constexpr std::uint32_t kCash = 4;
constexpr std::uint32_t kPoints = 8;
constexpr std::int32_t kFirstHint = 500;
constexpr std::int32_t kSecondHint = 2000;

// Statuses.
namespace status {
constexpr std::uint32_t kCareerGoalsTally = 11, kEndRunResult = 13, kEndRunMenu = 14, kCompetitionStart = 19,
                        kCareerMilestone = 50;
// The statuses that make the switch return early. The end-of-run menu, 14, is not among them.
constexpr std::uint32_t kScreenUp[] = {11, 13, 50, 52, 53, 54, 55};
}  // namespace status

}  // namespace

// Finds the run's place in one table, moves the lower entries down and writes the new one, then
// reports the run to the score hook whether or not it was placed.
void FrontScreens::update_high_scores(std::uint32_t skater, std::uint32_t level) {
  auto& memory = screen.memory;
  set_global_word(memory, kNewRank, 0xFFFFFFFF);
  set_global_word(memory, kEntryWord, 0);
  // The custom park flag overrides the level number, but the hook is still told both.
  const std::uint32_t table_index = global_byte(memory, shell::kCustomPark) != 0 ? kParkTable : level;
  const std::uint32_t score = word_at(memory, skater + kScore);
  const std::uint32_t table = kTables + kTableSize * table_index;
  // The search passes strictly higher scores, so a tie goes above the older entry: with 900, 500,
  // 300 in the table, a new 500 takes place 1. A place of 8 means that all entries are higher and
  // the table stays as it is.
  std::uint32_t place = 0;
  while (place < kEntries && word_at(memory, table + kEntrySize * place + kEntryScore) > score) ++place;
  if (place < kEntries) {
    // Works from the bottom up, so each entry is copied before it is overwritten, and the last one
    // drops out. For place 7 the loop does not run and the last entry is simply replaced.
    for (std::uint32_t j = kEntries - 1; j > place; --j) {
      const std::uint32_t to = table + kEntrySize * j, from = to - kEntrySize;
      set_word_at(memory, to + kEntryScore, word_at(memory, from + kEntryScore));
      // One word move carries the three initials and the character slot together.
      set_word_at(memory, to, word_at(memory, from));
    }
    const std::uint32_t entry = table + kEntrySize * place;
    set_word_at(memory, entry + kEntryScore, score);
    // The character slot sits in the fourth byte, after the three initials at 0 to 2.
    set_byte_at(memory, entry + 3, word_at(memory, skater + kCharacter));
    set_byte_at(memory, entry, global_byte(memory, kInitials));
    set_byte_at(memory, entry + 1, global_byte(memory, kInitials + 1));
    set_global_word(memory, kNewRank, place);
    set_byte_at(memory, entry + 2, global_byte(memory, kInitials + 2));
  }
  const auto& hooks = scorehooks::hooks();
  // The hook is optional; by now the table and the rank word are already up to date.
  if (hooks.run_end == nullptr) return;
  scorehooks::RunEnd end;
  end.mode = global_int(memory, shell::kGameMode);
  end.level = static_cast<std::int32_t>(level);
  end.table = static_cast<std::int32_t>(table_index);
  // Read back as a signed value, so a run without a place is reported as -1.
  end.place = global_int(memory, kNewRank);
  end.score = score;
  end.skater = int_at(memory, skater + kCharacter);
  hooks.run_end(end);
}

// Picks the next status first, then updates scores or the HORSE text, and ends with the shared
// steps. Two cases return before that: a set replay_level_flag, and an end-of-run screen that is
// already up.
void FrontScreens::switch_on_end_level() {
  auto& memory = screen.memory;
  screen.services.note("printf_log", {kEndLog}, {});
  const std::uint32_t skater = global_word(memory, kFirstSkater);
  if (replay_level_flag()) {
    const std::uint32_t camera = word_at(memory, skater + kCamera);
    // Just camera mode 23 is put back to 1; other modes are left alone.
    if (word_at(memory, camera + kCameraMode) == kCompetitionCamera) set_word_at(memory, camera + kCameraMode, 1);
    // Skipped when the competition start is already the status, so a repeated call does not run
    // the menu step again.
    if (global_word(memory, shell::kStatus) != status::kCompetitionStart) common_switch_on_menu_code();
    return;
  }
  // Cleared before the check below, so it is reset even when the switch returns early.
  set_global_word(memory, kEndOfRun, 0);
  const std::uint32_t current = global_word(memory, shell::kStatus);
  for (std::uint32_t up : status::kScreenUp) {
    if (current == up) return;  // an end-of-run screen is already up
  }
  const std::uint32_t first = global_word(memory, kSkaterList);
  screen.engine(loop::kResetSkaterInput, {first});
  screen.engine(loop::kResetSkaterInput, {word_at(memory, first + kNextSkater)});
  // The mode is read once here and decides both the status and the score handling further down.
  const std::uint32_t mode = global_word(memory, shell::kGameMode);

  // The goal tally comes first, but just for one player. The unlock check runs when there is no
  // tally, and a non-zero low byte from it means that no status is chosen here.
  if (word_at(memory, skater + kTally) != 0 && global_word(memory, shell::kPlayers) == 1) {
    set_status(0, status::kCareerGoalsTally);
  } else if ((check_unlocks(12) & 0xFF) == 0) {
    const std::uint32_t character = word_at(memory, skater + kCharacter);
    if (mode == 1) {
      const std::uint32_t record = shell::kCareerRecords + shell::kCareerRecordSize * character;
      const std::int32_t points = int_at(memory, record + kPoints);
      const std::int32_t cash = int_at(memory, record + kCash);
      const std::uint32_t flags = global_word(memory, kHintFlags);
      // Each hint is given once and needs points equal to cash. With 2100 of both and no flags
      // set, this run takes the first hint and sets bit 0; a later run that still qualifies takes
      // the second, leaving the flags at 3.
      if ((flags & 1) == 0 && points >= kFirstHint && points == cash) {
        // Bit 0 is known to be clear here, so adding 1 sets it and leaves the other bits alone.
        set_global_word(memory, kHintFlags, flags + 1);
        set_status(0, status::kCareerMilestone);
      } else if ((flags & 2) == 0 && points >= kSecondHint && points == cash) {
        set_global_word(memory, kHintFlags, flags | 2);
        set_status(0, status::kCareerMilestone);
      } else {
        set_status(0, status::kEndRunResult);
      }
    } else if (mode == 2 || mode == 4) {
      set_status(0, status::kEndRunMenu);
    } else if (mode == 9) {
      // In mode 9 the level event word decides: 2 gives the result screen, other values the menu.
      set_status(0, global_word(memory, kLevelEvent) == 2 ? status::kEndRunResult : status::kEndRunMenu);
    } else {
      set_status(0, status::kEndRunResult);
    }
  }

  const std::uint32_t level = global_word(memory, shell::kLevel);
  // The first byte of the level's record marks a competition level.
  const bool competition_level = byte_at(memory, shell::kLevelTable + shell::kLevelRecordSize * level) != 0;
  if (mode == 1 && competition_level) {
    // A competition level of the career keeps no high scores.
  } else {
    // Modes 1 and 3 keep high scores; for mode 1 the branch above has already ruled out
    // competition levels.
    if (mode == 3 || mode == 1) update_high_scores(skater, level);
    if (mode == kHorseMode) {
      // The effect is initialised before its blood setting is written, so the setting is not lost
      // to the initialisation.
      screen.engine(kFallingTextInit, {kFallingText});
      screen.engine(kFallingTextBlood, {kFallingText, 0});
      set_global_byte(memory, kHorseTextByte, 0);
      set_global_word(memory, kHorseTextWord, 0);
      set_global_word(memory, kHorseLetter, 45);
      set_global_word(memory, kHorseFallingForm, 0);
    }
  }
  // Reached on each path that did not return early, after the status and the scores are settled.
  switch_on_end_heat();
  reset_score_slide();
}

}  // namespace plankrun::runtime::frontend

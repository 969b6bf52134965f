// Gaps: which gap definitions belong to the current level, their ordinals,
// the got-gap words shared by every character, and the goal-gap and trick-gap
// progress of a career run.

#include <bit>

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

// Selects which records gap_ordinal counts; each filter also requires the gap to be active on the
// current level.
enum Filter { kAnyGap = 0, kGoalGaps = 1, kTrickGaps = 2 };

constexpr std::uint32_t kGoalGapGoal = 2;
constexpr std::uint32_t kTrickGapGoal = 5;

// Retail assertion texts.
constexpr std::uint32_t kGapNotFound = 0x525138;
constexpr std::uint32_t kGoalGapInactive = 0x525150;
constexpr std::uint32_t kTrickGapInactive = 0x525168;
constexpr std::uint32_t kPendingGoalGapLog = 0x525190;
constexpr std::uint32_t kTrickGapNotCredited = 0x5251C0;
constexpr std::uint32_t kTrickGoalAlreadyGot = 0x5251F0;
constexpr std::uint32_t kTrickGapAlreadyCredited = 0x525218;
constexpr std::uint32_t kNotATrickGap = 0x525244;

// The mask keeps the shift below 32, where a larger one would be undefined. Ordinal 35 gives bit
// 3, so code with more than 32 ordinals must pick the right word itself, as got_gap_word does.
std::uint32_t run_bit(std::int32_t ordinal) { return 1u << (static_cast<std::uint32_t>(ordinal) & 31); }

}  // namespace

// The gap number's remainder by 10000, with the sign of the number.
std::int32_t Career::gap_remainder(std::uint32_t gap) const { return get<std::int16_t>(gap + kGapNumber) % 10000; }

// Both ends of the level's range count as inside. With a range of 200 to 299, gap number 10250 has
// the remainder 250 and is active. The answer depends on the current level, so it changes when the
// level does.
bool Career::gap_active(std::uint32_t gap) {
  const std::int32_t n = gap_remainder(gap);
  const std::uint32_t record = level_record(static_cast<std::uint32_t>(level()));
  return n >= get<std::int32_t>(record + kLevelFirstGap) && n <= get<std::int32_t>(record + kLevelLastGap);
}

bool Career::gap_is_goal(std::uint32_t gap) {
  return get<std::int16_t>(gap + kGapKind) == kGoalGapKind && gap_active(gap);
}

bool Career::gap_is_trick(std::uint32_t gap) {
  return get<std::int16_t>(gap + kGapKind) == kTrickGapKind && gap_active(gap);
}

// Counts the passing records that come before the gap in the table, so ordinals start at 0 and
// depend on table order. The gap is matched by its record address, not by its number. A gap that
// fails the filter is never found: the assertion is raised and the result is 0, the same value the
// first gap has.
std::int32_t Career::gap_ordinal(std::uint32_t gap, int filter, std::uint32_t end_assertion) {
  std::int32_t count = 0;
  bool found = false;
  for_each_gap("Career_GapNumber", [&](std::uint32_t record) {
    const bool passes = filter == kGoalGaps    ? gap_is_goal(record)
                        : filter == kTrickGaps ? gap_is_trick(record)
                                               : gap_active(record);
    if (!passes) return false;
    // The result relies on the walk ending at this true, since later passing records would
    // otherwise still raise the count.
    if (record == gap) return found = true;
    ++count;
    return false;
  });
  if (found) return count;
  bridge.services.assert_failed(end_assertion);
  return 0;
}

std::int32_t Career::gap_goal_number(std::uint32_t gap) {
  check(gap_active(gap), kGoalGapInactive);
  return gap_ordinal(gap, kGoalGaps, kGapNotFound);
}

// Goal gaps and trick gaps are numbered separately, so one of each can have ordinal 0; their bits
// live in separate run words.
std::int32_t Career::gap_trick_number(std::uint32_t gap) {
  check(gap_active(gap), kTrickGapInactive);
  return gap_ordinal(gap, kTrickGaps, kGapNotFound);
}

std::int32_t Career::gap_number(std::uint32_t gap) { return gap_ordinal(gap, kAnyGap, kGapNotFound); }

// Returns the masked bit rather than 0 or 1: ordinal 3 gives 8 when got. Compare the result with
// 0.
std::uint32_t Career::got_goal_gap(std::uint32_t gap) {
  return get<std::uint32_t>(kRunGoalGaps) & run_bit(gap_goal_number(gap));
}

std::uint32_t Career::got_trick_gap(std::uint32_t gap) {
  return get<std::uint32_t>(kRunTrickGaps) & run_bit(gap_trick_number(gap));
}

void Career::give_goal_gap(std::uint32_t gap) {
  const std::uint32_t bit = run_bit(gap_goal_number(gap));
  // Setting a bit twice leaves the word unchanged, which lets the bit count stand for the number
  // of different gaps.
  put<std::uint32_t>(kRunGoalGaps, get<std::uint32_t>(kRunGoalGaps) | bit);
}

void Career::give_trick_gap(std::uint32_t gap) {
  const std::uint32_t bit = run_bit(gap_trick_number(gap));
  put<std::uint32_t>(kRunTrickGaps, get<std::uint32_t>(kRunTrickGaps) | bit);
}

// The address of the got-gap word of an ordinal (0..95) on the current level.
std::uint32_t Career::got_gap_word(std::int32_t ordinal) const {
  // Each level has three 32-bit words, 12 bytes. Ordinal 70 on level 2 lies 24 + 8 = 32 bytes in,
  // and run_bit then picks bit 6.
  return kGotGapWords + 12 * static_cast<std::uint32_t>(level()) + 4 * static_cast<std::uint32_t>(ordinal >> 5);
}

// Ordinals here run over all active gaps of the level, whatever their kind. One beyond the level's
// words reads as not got, matching give_gap, which does not record it.
std::uint32_t Career::anyone_got_gap(std::uint32_t gap) {
  const std::int32_t ordinal = gap_number(gap);
  if (ordinal < 0 || ordinal >= kGapsPerLevel) return 0;
  return get<std::uint32_t>(got_gap_word(ordinal)) & run_bit(ordinal);
}

void Career::give_gap(std::uint32_t gap) {
  const std::int32_t ordinal = gap_number(gap);
  if (ordinal < 0 || ordinal >= kGapsPerLevel) return;  // the level's words hold 96 gaps
  const std::uint32_t word = got_gap_word(ordinal);
  put<std::uint32_t>(word, get<std::uint32_t>(word) | run_bit(ordinal));
}

std::int32_t Career::count_bits(std::uint32_t word) { return std::popcount(word); }

std::int32_t Career::num_goal_gaps_got() { return count_bits(get<std::uint32_t>(kRunGoalGaps)); }

std::int32_t Career::num_trick_gaps_got() { return count_bits(get<std::uint32_t>(kRunTrickGaps)); }

// The bit is set before counting, so the count includes this gap: with a total of 5, the fifth
// different gap gives the goal.
void Career::award_goal_gap(std::uint32_t gap) {
  give_goal_gap(gap);
  const std::int32_t got_count = num_goal_gaps_got();
  const std::int32_t total = get<std::int32_t>(kActiveGoalGaps);
  const std::uint32_t goal = goal_of_type(kGoalGapGoal);
  // On completion give_goal shows the goal's own message, so no progress text is written.
  if (got_count == total) {
    give_goal_type(kGoalGapGoal);
    return;
  }
  // Without a goal-gap goal there is no noun to count the gaps with.
  if (goal == 0) return;
  format_progress(kGoalGapProgressText, got_count, total, get<std::uint32_t>(goal + kGoalNoun));
  message(kGoalGapProgressText);
}

// Credits the gap only if it is a trick gap not yet credited and the trick-gap goal is still open.
// Otherwise the run words stay as they are and the assertions at the end tell which condition
// failed.
void Career::award_trick_gap(std::uint32_t gap) {
  check(gap_active(gap), kTrickGapInactive);
  const bool trick = gap_is_trick(gap);
  check(trick, kNotATrickGap);
  // Testing `trick` first matters: looking up the ordinal of a gap of another kind would raise the
  // not-found assertion.
  const bool credited = trick && got_trick_gap(gap) != 0;
  const bool goal_got = got_goal_type(kTrickGapGoal);
  if (trick && !credited && !goal_got) {
    give_trick_gap(gap);
    const std::int32_t got_count = num_trick_gaps_got();
    const std::int32_t total = get<std::int32_t>(kActiveTrickGaps);
    if (got_count == total) {
      give_goal_type(kTrickGapGoal);
      return;
    }
    format_trick_progress(kTrickGapProgressText, got_count, total);
    message(kTrickGapProgressText);
    return;
  }
  if (credited) bridge.services.assert_failed(kTrickGapAlreadyCredited);
  if (goal_got) bridge.services.assert_failed(kTrickGoalAlreadyGot);
  bridge.services.assert_failed(kTrickGapNotCredited);
}

// Records the gap in the words shared by all characters, then in career mode parks it on the
// skater as pending. The goal and trick run words are not touched for this gap here; that is left
// to the award methods.
void Career::complete_gap(std::uint32_t gap) {
  const std::int32_t l = level();
  // Levels 10 to 12 and those from 14 up record no gaps.
  if (l >= 10 && l != 13) return;
  if (get<std::uint8_t>(kParkBuilt) != 0) return;
  check(gap_active(gap), kTrickGapInactive);
  const std::int32_t mode = game_mode();
  if (mode < 1 || mode > 3) return;
  // Modes 1 to 3 all count towards the shared words; only career mode goes on to the pending gaps.
  give_gap(gap);
  if (mode != kCareerMode) return;
  const std::uint32_t skater = player();
  const std::int16_t kind = get<std::int16_t>(gap + kGapKind);
  if (kind == kGoalGapKind) {
    if (gap_active(gap) && got_goal_gap(gap) == 0 && !got_goal_type(kGoalGapGoal)) {
      // A goal gap already pending in this trick sequence is credited now.
      const std::uint32_t pending = get<std::uint32_t>(skater + kSkaterPendingGoalGap);
      // The skater has a single slot for a pending goal gap, so the earlier one must be awarded
      // before the slot is overwritten.
      if (pending != 0) award_goal_gap(pending);
      bridge.log_line(kPendingGoalGapLog);
      put<std::uint32_t>(skater + kSkaterPendingGoalGap, gap);
    }
    return;
  }
  if (kind == kTrickGapKind && gap_active(gap) && got_trick_gap(gap) == 0 && !got_goal_type(kTrickGapGoal)) {
    // A newer trick gap simply replaces the pending one, with no award in between.
    put<std::uint32_t>(skater + kSkaterPendingTrickGap, gap);
  }
}

std::int32_t Career::count_gaps() {
  std::int32_t count = 0;
  // At three words a level, 24 words cover levels 0 to 7.
  for (std::uint32_t i = 0; i < 24; ++i) count += count_bits(get<std::uint32_t>(kGotGapWords + 4 * i));
  return count;
}

bool Career::got_all_gaps() { return count_gaps() >= get<std::int32_t>(kGameGapCount); }

}  // namespace plankrun::runtime::career

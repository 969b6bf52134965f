// Which levels a career (or anyone) has opened, what a locked level still
// needs, and the cleared career.

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

// The levels that open on a gold medal, and the level whose gold opens each.
struct GoldLevel {
  std::int32_t level, medal_level;
};
// The gold of level 2 opens level 10, that of level 5 opens 11 and that of level 7 opens 12. These
// three levels never reach the cash and medal requirements that the other levels go through.
constexpr GoldLevel kGoldLevels[] = {{10, 2}, {11, 5}, {12, 7}};
// Levels whose goal word must carry the cleared bit before game_cleared() accepts a career.
constexpr std::uint32_t kClearedLevels[] = {2, 5, 7};

// Bits of the unlock word that open levels 8 and 9 in every mode, whatever the careers hold.
constexpr std::uint32_t kLevel8Open = 0x8, kLevel9Open = 0x10;

}  // namespace

// Takes the record as an argument so that level_open() can put the same question to every
// character's career, not just to the current one.
bool Career::level_open_career_mode(std::int32_t level_index, std::uint32_t record) {
  if (get<std::uint32_t>(kAllOpen) != 0) return true;
  // A gold level is settled here either way: without the medal it stays closed however much cash
  // the career has.
  for (const GoldLevel& gold : kGoldLevels) {
    if (level_index == gold.level) {
      return (goal_word(record, static_cast<std::uint32_t>(gold.medal_level)) & (1u << kGoldMedal)) != 0;
    }
  }
  // Levels 10 to 12 have already returned, so this turns away 14 and above and lets 13 go on to
  // the requirements.
  if (level_index > 12 && level_index != 13) return false;
  // Every level up to this one must have its requirement met: medals where
  // the level asks for them, else career cash.
  for (std::int32_t j = 0; j <= level_index; ++j) {
    const std::uint32_t requirement = level_record(static_cast<std::uint32_t>(j));
    const std::int32_t medals = get<std::int32_t>(requirement + kLevelMedalsNeeded);
    // A medal figure of 0 means that the level asks for cash. One unmet requirement also closes
    // every later level that gets this far: if level 2 is not met, level 3 stays closed even when
    // its own figure is reached.
    const bool met = medals != 0
                         ? num_levels_with_medals(record) >= medals
                         : get<std::int32_t>(record + kRecordCareerCash) >= get<std::int32_t>(requirement + kLevelCashNeeded);
    if (!met) return false;
  }
  return true;
}

// The tests run from the widest to the narrowest: the all-open word, the two unlock bits, then the
// rule of the mode. The unlock bits come before the career test, so they open levels 8 and 9 in
// career mode too.
bool Career::level_open(std::int32_t level_index, std::int32_t mode) {
  if (get<std::uint32_t>(kAllOpen) != 0) return true;
  const std::uint32_t unlocks = get<std::uint32_t>(kUnlockFlags);
  if (level_index == 9 && (unlocks & kLevel9Open) != 0) return true;
  if (level_index == 8 && (unlocks & kLevel8Open) != 0) return true;
  if (mode == kCareerMode) return level_open_career_mode(level_index, current_record());
  // Career mode has returned by now. Modes outside 2 to 4 ignore the careers and offer just levels
  // 0 to 3.
  if (mode < 2 || mode > 4) return level_index >= 0 && level_index <= 3;
  // In modes 2 to 4 one career that opens the level is enough. Progress is not pooled: a single
  // record must meet all the requirements by itself.
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    if (level_open_career_mode(level_index, career_record(c))) return true;
  }
  return false;
}

// The scan does not stop at a closed level, because an unlock bit or a gold medal can open a later
// one. With levels 1 to 3 open and level 9 opened by its bit, the result is 9. Level 0 is the
// answer when nothing else is open, and the all-open word gives 12 even without `extra`.
std::uint8_t Career::highest_open_level(std::int32_t mode, bool extra) {
  if (get<std::uint32_t>(kAllOpen) != 0) return 12;
  std::uint8_t highest = 0;
  for (std::int32_t l = 1; l <= 9; ++l) {
    if (level_open(l, mode)) highest = static_cast<std::uint8_t>(l);
  }
  if (extra) {
    for (std::int32_t l = 10; l <= 12; ++l) {
      if (level_open(l, mode)) highest = static_cast<std::uint8_t>(l);
    }
  }
  return highest;
}

// The sign tells the kinds of answer apart: 0 for an open level, a negative number for medals, a
// positive one for cash. A level that asks for 2 medals gives -2. The figure is the level's own,
// even when an earlier level's requirement is what keeps it closed.
std::int32_t Career::level_needs(std::int32_t level_index) {
  if (level_open_career_mode(level_index, current_record())) return 0;
  const std::uint32_t requirement = level_record(static_cast<std::uint32_t>(level_index));
  const std::int32_t medals = get<std::int32_t>(requirement + kLevelMedalsNeeded);
  return medals != 0 ? -medals : get<std::int32_t>(requirement + kLevelCashNeeded);
}

bool Career::game_cleared(std::uint32_t c) {
  const std::uint32_t record = career_record(c);
  // Both totals are compared for equality, so a higher count fails as well as a lower one.
  if (get<std::uint8_t>(record + kRecordGoalTotal) != 50 || get<std::uint8_t>(record + kRecordGoldTotal) != 3) {
    return false;
  }
  for (std::uint32_t l : kClearedLevels) {
    if ((goal_word(record, l) & kLevelCleared) == 0) return false;
  }
  return true;
}

// Writes the values that game_cleared() tests, together with cash, money bits and goal bits for
// levels 0 to 7.
void Career::clear_game(std::uint32_t c) {
  const std::uint32_t record = career_record(c);
  put<std::int32_t>(record + kRecordCareerCash, 900000);
  put<std::int32_t>(record + kRecordSpendingCash, 500000);
  put<std::uint8_t>(record + kRecordGoalTotal, 50);
  put<std::uint8_t>(record + kRecordGoldTotal, 3);
  for (std::uint32_t l = 0; l < 8; ++l) {
    put<std::uint32_t>(record + kRecordMoneyBits + 8 * l, 0xFFFFFFFF);
    put<std::uint8_t>(record + kRecordLevelBytes + l, 255);
    put<std::uint16_t>(goal_word_address(record, l),
                       competition_level(l) ? static_cast<std::uint16_t>(kMedalBits | kLevelCleared) : kGoalBits);
  }
  // This must follow the writes above, since the scan reads cash and medals. It asks about the
  // current career, which need not be the one of `c`.
  put<std::uint32_t>(kHighestOpenLevel, highest_open_level(kCareerMode, false));
  if (c == 0) put<std::uint8_t>(record + kRecordUnlockEvents, get<std::uint8_t>(record + kRecordUnlockEvents) | 0x40);
}

void Career::clear_game_with_everyone() {
  for (std::uint32_t c = 0; c < kCharacters; ++c) clear_game(c);
}

}  // namespace plankrun::runtime::career

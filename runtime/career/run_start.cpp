// The run start on a level (its run counters, money ordinals and gap counts),
// money pickups and level pickups.

#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

constexpr std::uint32_t kPickupGoal = 3;
// Outside competition levels, having this goal already keeps give_money() from showing the
// all-cash message.
constexpr std::uint32_t kLastGoalType = 7;

// Retail assertion texts.
constexpr std::uint32_t kNodeRange = 0x525284;
constexpr std::uint32_t kNotAnItemNode = 0x52525C;
constexpr std::uint32_t kMoneyLevelRange = 0x525084;
constexpr std::uint32_t kTooManyGaps = 0x525298;

// The three kinds share one run of numbers in count_things().
bool money_kind(std::uint8_t kind) { return kind >= 24 && kind <= 26; }

}  // namespace

// Prepares the words that the pickup methods below rely on, so it must run on a level before they
// do. The counters are cleared before the walks because the walks add to them in memory.
void Career::count_things() {
  put<std::int32_t>(kRunStartCash, get<std::int32_t>(current_record() + kRecordCareerCash));
  put<std::uint32_t>(kHighestOpenLevel, highest_open_level(kCareerMode, false));
  for (std::uint32_t word : {kActiveGaps, kActiveGoalGaps, kActiveTrickGaps, kMoneyPickups}) put<std::uint32_t>(word, 0);
  put<std::uint32_t>(kRunStartCleared, game_cleared(character()) ? 1 : 0);
  for (std::uint32_t word : {kLevelPickups, kLevelPickupsGot, kJustGot, kRunGoalGaps, kRunTrickGaps, kGameGapCount}) {
    put<std::uint32_t>(word, 0);
  }

  // The gaps of the level, and those the whole game counts: every gap with a
  // number that is not negative, but those of levels 8 and 9.
  const std::uint32_t level8 = level_record(8), level9 = level_record(9);
  // Both ends of a level's gap range belong to it.
  const auto in_range = [this](std::int32_t n, std::uint32_t level) {
    return n >= get<std::int32_t>(level + kLevelFirstGap) && n <= get<std::int32_t>(level + kLevelLastGap);
  };
  std::int32_t active = 0;
  for_each_gap("Career_CountThings", [&](std::uint32_t gap) {
    const std::int32_t n = gap_remainder(gap);
    // This count comes before the active test, so it takes in gaps that are not active on this
    // level.
    if (!in_range(n, level8) && n >= 0 && !in_range(n, level9)) {
      put<std::int32_t>(kGameGapCount, get<std::int32_t>(kGameGapCount) + 1);
    }
    if (!gap_active(gap)) return false;
    ++active;
    const std::int16_t kind = get<std::int16_t>(gap + kGapKind);
    if (kind == kGoalGapKind) put<std::int32_t>(kActiveGoalGaps, get<std::int32_t>(kActiveGoalGaps) + 1);
    if (kind == kTrickGapKind) put<std::int32_t>(kActiveTrickGaps, get<std::int32_t>(kActiveTrickGaps) + 1);
    return false;
  });
  put<std::int32_t>(kActiveGaps, active);
  // The total is stored before the check, so the word holds the real count even when the limit is
  // passed.
  check(active <= kGapsPerLevel, kTooManyGaps);

  // Money pickups are numbered in node order; level pickups are counted.
  const std::uint32_t nodes = get<std::uint32_t>(kNodeArray);
  const std::uint32_t node_count = get<std::uint32_t>(kNodeCount);
  std::int32_t money = 0;
  for (std::uint32_t i = 0; i < node_count; ++i) {
    const std::uint32_t node = get<std::uint32_t>(nodes + 4 * i);
    if (get<std::uint16_t>(node) != kItemNode) continue;
    const std::uint8_t kind = get<std::uint8_t>(node + 2);
    if (money_kind(kind)) {
      // The number goes into the node itself, in one byte, and picks the pickup's bit in the
      // career. Kinds 24, level pickup and 26 in a row give the money nodes 0 and 1. Since the
      // career keeps bits by number, a changed node order would tie old bits to other pickups.
      put<std::uint8_t>(node + 3, static_cast<std::uint8_t>(money));
      ++money;
    } else if (kind == kLevelPickupKind) {
      put<std::int32_t>(kLevelPickups, get<std::int32_t>(kLevelPickups) + 1);
    }
  }
  put<std::int32_t>(kMoneyPickups, money);
}

// Reads back the byte that count_things() wrote. The checks cover the index and the item type but
// not the kind, so the caller must pass a money node.
std::int32_t Career::money_number(std::int32_t node) {
  check(node >= 0 && node < get<std::int32_t>(kNodeCount), kNodeRange);
  const std::uint32_t address = get<std::uint32_t>(get<std::uint32_t>(kNodeArray) + 4 * static_cast<std::uint32_t>(node));
  check(get<std::uint16_t>(address) == kItemNode, kNotAnItemNode);
  return get<std::uint8_t>(address + 3);
}

bool Career::got_money(std::int32_t node) {
  check(node >= 0 && node < get<std::int32_t>(kNodeCount), kNodeRange);
  const std::int32_t k = money_number(node);
  const std::uint32_t bit = 1u << (k % 32);
  // While a video plays, the answer comes from the replay's own words, so the career's present
  // state does not affect which money the replay shows as taken.
  if (bridge.services.query("video_playing", 0) != 0) {
    if (k >= kMoneyPerLevel) return false;  // the replay keeps the level's two words
    return (get<std::uint32_t>(kReplayMoneyWords + 4 * static_cast<std::uint32_t>(k / 32)) & bit) != 0;
  }
  const std::uint32_t c = get<std::uint32_t>(player() + kSkaterCharacter);
  check(level() <= 12, kMoneyLevelRange);
  // The bit is k % 32 of word k / 32: number 37 is bit 5 of the second word.
  return (money_word(career_record(c), k) & bit) != 0;
}

// Marks the pickup as taken and pays it out. It does not look at the old bit, so a second call for
// the same node pays again; got_money() is the test to make first.
void Career::give_money(std::int32_t node, std::int32_t amount) {
  if (bridge.services.query("video_playing", 0) != 0) return;
  check(node >= 0 && node < get<std::int32_t>(kNodeCount), kNodeRange);
  const std::int32_t k = money_number(node);
  const std::int32_t l = level();
  check(l <= 12, kMoneyLevelRange);
  // Past the thirteen levels the money words are other fields of the record.
  if (l < 0 || l >= kLevels) return;
  const std::uint32_t record = current_record();
  // A number beyond the per-level limit gets no bit, but its cash is still paid.
  if (k < kMoneyPerLevel) {
    // Each level has two words, eight bytes. Number 37 on level 2 lies 16 + 4 = 20 bytes in, at
    // bit 5.
    const std::uint32_t word = record + kRecordMoneyBits + 8 * static_cast<std::uint32_t>(l) + 4 * (k / 32);
    put<std::uint32_t>(word, get<std::uint32_t>(word) | 1u << (k % 32));
  }
  // Both cash totals grow here. Purchases lower only the spending cash, so shopping never closes a
  // level that career cash has opened.
  put<std::int32_t>(record + kRecordCareerCash, get<std::int32_t>(record + kRecordCareerCash) + amount);
  put<std::int32_t>(record + kRecordSpendingCash, get<std::int32_t>(record + kRecordSpendingCash) + amount);
  check_clear();
  // The message is for the pickup that completes the level's money; until then the call ends here.
  if (get<std::int32_t>(kMoneyPickups) != count_money()) return;
  if (!competition_level(static_cast<std::uint32_t>(l)) && got_goal_type(kLastGoalType)) return;
  message(get<std::uint32_t>(kAllCashText));
}

// The count goes up even on a level without a pickup goal, where goal_of_type() gives 0 and
// nothing is shown.
void Career::get_level_pickup() {
  const std::int32_t count = get<std::int32_t>(kLevelPickupsGot) + 1;
  put<std::int32_t>(kLevelPickupsGot, count);
  const std::uint32_t goal = goal_of_type(kPickupGoal);
  if (goal == 0) return;
  const std::int32_t total = get<std::int32_t>(kLevelPickups);
  // The last pickup gives the goal instead of a progress text: with five on the level, the first
  // four show progress and the fifth completes it.
  if (count == total) {
    give_goal_type(kPickupGoal);
    return;
  }
  format_progress(kPickupProgressText, count, total, get<std::uint32_t>(goal + kGoalNoun));
  bridge.services.note("message_prepare", {kPickupProgressText}, {});
  message(kPickupProgressText);
}

}  // namespace plankrun::runtime::career

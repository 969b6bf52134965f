// Goals, medals and the progress texts and messages every career rule shows.

#include <bit>
#include <string>

#include "runtime/bridge/faults.h"
#include "runtime/career/career.h"
#include "runtime/career/career_layout.h"

namespace plankrun::runtime::career {

namespace {

using namespace layout;

// Upper bound on how far a guest string is read in search of its zero byte.
constexpr std::uint64_t kTextLimit = 256;
constexpr std::uint32_t kGoalSound = 380;
constexpr std::uint32_t kGoalSoundVolume = 0x2000;
constexpr std::uint32_t kLastGoalType = 7;

// Retail assertion texts.
constexpr std::uint32_t kGoalRange = 0x525058;
constexpr std::uint32_t kNoRecord = 0x52506C;
constexpr std::uint32_t kMoneyLevelRange = 0x525084;
constexpr std::uint32_t kGivenTwice = 0x525094;
constexpr std::uint32_t kLevelRange = 0x5250B4;
constexpr std::uint32_t kGoalOutsideCareer = 0x5250CC;
constexpr std::uint32_t kNoGoalOfType = 0x5250F4;
constexpr std::uint32_t kMedalOutsideCareer = 0x525110;

bool level_in_range(std::int32_t level) { return level >= 0 && level < kLevels; }

// Writes the text, cut to fit a progress buffer with its zero byte.
void write_progress(pcplatform::PcKit& bridge, std::uint32_t dest, std::string text) {
  if (text.size() >= kProgressTextSize) text.resize(kProgressTextSize - 1);
  bridge.set_string(dest, text);
}

// Whether the guest byte at the address lies in the arena.
bool readable(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  // The lookup serves only as a probe: its result is dropped and a MemoryFault is the negative
  // answer. Just the first byte is tested.
  try {
    memory.resolve(address, 1, false);
    return true;
  } catch (const MemoryFault&) {
    return false;
  }
}

}  // namespace

std::int32_t Career::level() const { return get<std::int32_t>(kCurrentLevel); }
std::uint32_t Career::character() const { return static_cast<std::uint32_t>(skaters->current_character()); }
std::uint32_t Career::current_record() const { return career_record(character()); }
std::int32_t Career::game_mode() const { return get<std::int32_t>(kGameMode); }
std::uint32_t Career::player() const { return get<std::uint32_t>(kPlayerOne); }

// One 16-bit word per level. The address is not range checked here, so callers test the level
// first where it may lie outside the table.
std::uint32_t Career::goal_word_address(std::uint32_t record, std::uint32_t level) const {
  return record + kRecordGoalWords + 2 * level;
}
std::uint16_t Career::goal_word(std::uint32_t record, std::uint32_t level) const {
  return get<std::uint16_t>(goal_word_address(record, level));
}
bool Career::competition_level(std::uint32_t level) const {
  return get<std::uint8_t>(level_record(level) + kLevelCompetition) != 0;
}

// The set bits of `bits` in the goal words of the competition levels or of
// the others.
std::uint32_t Career::count_goal_bits(std::uint32_t record, std::uint16_t bits, bool competition) const {
  std::uint32_t count = 0;
  for (std::uint32_t l = 0; l < kLevels; ++l) {
    if (competition_level(l) != competition) continue;
    // The `&` promotes to int, while std::popcount takes only unsigned types, hence the cast back
    // to 16 bits.
    count += static_cast<std::uint32_t>(std::popcount(static_cast<std::uint16_t>(goal_word(record, l) & bits)));
  }
  return count;
}

// The address is what the note passes on; the string goes along with it. An unreadable text
// therefore still produces the message, with empty words.
void Career::message(std::uint32_t text) {
  std::string words;
  try {
    words = bridge.memory.cstring(text, kTextLimit);
  } catch (const MemoryFault&) {
    words.clear();  // the text only accompanies the call
  }
  bridge.services.note("message", {text, kMessageSteps, 1, 0, 0}, words);
}

// Builds texts such as "3 of 5 " plus the noun. A noun address of 0 prints "(null)", and an
// address that cannot be read prints nothing after the space.
void Career::format_progress(std::uint32_t dest, std::int32_t count, std::int32_t total, std::uint32_t noun) {
  std::string name = "(null)";
  if (noun != 0) name = readable(bridge.memory, noun) ? bridge.memory.cstring(noun, kTextLimit) : std::string();
  write_progress(bridge, dest, std::to_string(count) + " of " + std::to_string(total) + " " + name);
}

void Career::format_trick_progress(std::uint32_t dest, std::int32_t count, std::int32_t total) {
  write_progress(bridge, dest, std::to_string(count) + " of " + std::to_string(total) + " Trick Gaps");
}

// Tests the current character's goal word for the current level. Outside the goal levels there is
// no word to read, so the answer is false.
bool Career::got(std::uint32_t goal) {
  check(goal <= 9, kGoalRange);
  const std::int32_t l = level();
  if (goal > 15 || !level_in_range(l)) return false;
  return (goal_word(current_record(), static_cast<std::uint32_t>(l)) >> goal & 1) != 0;
}

bool Career::just_got(std::uint32_t goal) {
  check(goal <= 9, kGoalRange);
  // This word is shared by all levels and characters, unlike the goal words. The limit of 32 keeps
  // the shift defined.
  return goal < 32 && (get<std::uint32_t>(kJustGot) >> goal & 1) != 0;
}

std::int32_t Career::level_tapes(std::uint32_t record, std::int32_t level) {
  check(record != 0, kNoRecord);
  const std::uint16_t word = get<std::uint16_t>(goal_word_address(record, static_cast<std::uint32_t>(level)));
  // The mask leaves out the other marks kept in the same word, so only goals are counted.
  return std::popcount(static_cast<std::uint16_t>(word & kGoalBits));
}

std::int32_t Career::num_level_goals() { return level_tapes(current_record(), level()); }

// Returns the whole 32-bit word holding the ordinal's bit, and the caller picks the bit. Each
// level has 8 bytes: ordinal 40 on level 3 is read 24 + 4 bytes into the money bits, and its bit
// is 40 % 32 = 8. Out-of-range input yields 0, which reads as not collected.
std::uint32_t Career::money_word(std::uint32_t record, std::int32_t ordinal) const {
  const std::int32_t l = level();
  if (!level_in_range(l) || ordinal < 0 || ordinal >= kMoneyPerLevel) return 0;
  return get<std::uint32_t>(record + kRecordMoneyBits + 8 * static_cast<std::uint32_t>(l) +
                            4 * static_cast<std::uint32_t>(ordinal / 32));
}

std::int32_t Career::count_money() {
  const std::uint32_t record = current_record();
  std::int32_t count = 0;
  for (std::int32_t k = 0; k < kMoneyPerLevel; ++k) {
    check(level() <= 12, kMoneyLevelRange);
    if ((money_word(record, k) >> (k % 32) & 1) != 0) ++count;
  }
  return count;
}

// Gives every goal of type 0 whose threshold the score has reached. One call can give several: a
// score of 50000 meets thresholds of 10000 and 30000. The got test keeps later calls from giving
// them again.
void Career::check_score() {
  const std::int32_t score = get<std::int32_t>(player() + kSkaterScore);
  const std::int32_t l = level();
  for (std::uint32_t n = 0; n < kGoals; ++n) {
    const std::uint32_t goal = goal_record(static_cast<std::uint32_t>(l), n);
    if (get<std::uint32_t>(goal + kGoalType) == 0 && score >= get<std::int32_t>(goal + kGoalThreshold) && !got(n)) {
      give_goal(n);
    }
  }
}

// The one place a goal is handed out, reached directly from check_score and by type through
// give_goal_type. It announces the goal, marks it, updates the totals and cash, and finally checks
// whether the level is now cleared.
void Career::give_goal(std::uint32_t goal) {
  const std::int32_t l = level();
  const std::uint32_t c = character();
  check(game_mode() == kCareerMode, kGoalOutsideCareer);
  check(goal <= 9, kGoalRange);
  check(l < kLevels, kLevelRange);
  // Past the ten goals or the thirteen levels a goal bit would land in other
  // fields of the record: nothing is given.
  if (goal > 9 || !level_in_range(l)) return;
  const std::uint32_t level_index = static_cast<std::uint32_t>(l);
  const std::uint32_t record = career_record(c);
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << goal);
  // Has to run before the bit is set below, or it would trip on every goal.
  check((goal_word(record, level_index) & bit) == 0, kGivenTwice);
  const std::uint32_t goal_address = goal_record(level_index, goal);
  bridge.services.note("sfx", {kGoalSound, kGoalSoundVolume, 0}, {});
  message(get<std::uint32_t>(goal_address + kGoalMessage));
  put<std::uint32_t>(kJustGot, get<std::uint32_t>(kJustGot) | bit);
  put<std::uint16_t>(goal_word_address(record, level_index), goal_word(record, level_index) | bit);
  // The total is recounted from the goal words of the non-competition levels instead of being
  // raised by one, so it always agrees with the bits.
  put<std::uint8_t>(record + kRecordGoalTotal, static_cast<std::uint8_t>(count_goal_bits(record, kGoalBits, false)));
  const std::uint32_t skater = player();
  put<std::int32_t>(skater + kSkaterGoalsGiven, get<std::int32_t>(skater + kSkaterGoalsGiven) + 1);
  const std::int32_t reward = get<std::int32_t>(goal_address + kGoalReward);
  // The same reward goes to both sums: one for the whole career, one for spending.
  put<std::int32_t>(record + kRecordCareerCash, get<std::int32_t>(record + kRecordCareerCash) + reward);
  put<std::int32_t>(record + kRecordSpendingCash, get<std::int32_t>(record + kRecordSpendingCash) + reward);
  // Comes last because it reads the goal word updated above and may give a further goal through
  // this same method.
  check_clear();
}

// Nothing happens until the level's money pickups are all collected. A competition level then just
// gets its cleared mark. On other levels the goal of type 7 is given once the other nine are got.
void Career::check_clear() {
  if (count_money() < get<std::int32_t>(kMoneyPickups)) return;
  const std::int32_t l = level();
  if (!level_in_range(l)) return;  // no goal word to mark
  const std::uint32_t level_index = static_cast<std::uint32_t>(l);
  const std::uint32_t record = current_record();
  if (competition_level(level_index)) {
    put<std::uint16_t>(goal_word_address(record, level_index), goal_word(record, level_index) | kLevelCleared);
    return;
  }
  const std::int32_t last = goal_index(kLastGoalType);
  // Ends the recursion: giving that goal leads back here, where its bit is now set. An index of -1
  // skips the test, since cast to unsigned it would be a huge goal number.
  if (last >= 0 && got(static_cast<std::uint32_t>(last))) return;
  if (level_tapes(record, l) == 9) give_goal_type(kLastGoalType);
}

// Finds the goal's slot on the current level; if several share the type, the lowest slot wins. The
// slot number is also the goal's bit in the goal word.
std::int32_t Career::goal_index(std::uint32_t type) {
  const std::uint32_t l = static_cast<std::uint32_t>(level());
  for (std::uint32_t n = 0; n < kGoals; ++n) {
    if (get<std::uint32_t>(goal_record(l, n) + kGoalType) == type) return static_cast<std::int32_t>(n);
  }
  return -1;
}

// Returns 0 when the level has no such goal, so callers must test the address before reading
// fields from it.
std::uint32_t Career::goal_of_type(std::uint32_t type) {
  const std::int32_t n = goal_index(type);
  return n < 0 ? 0 : goal_record(static_cast<std::uint32_t>(level()), static_cast<std::uint32_t>(n));
}

void Career::give_goal_type(std::uint32_t type) {
  const std::int32_t n = goal_index(type);
  if (n < 0) {
    bridge.services.assert_failed(kNoGoalOfType);
    return;
  }
  give_goal(static_cast<std::uint32_t>(n));
}

// A type the level does not have counts as not got, and raises no assertion, unlike
// give_goal_type.
bool Career::got_goal_type(std::uint32_t type) {
  const std::int32_t n = goal_index(type);
  return n >= 0 && got(static_cast<std::uint32_t>(n));
}

// Medals share the goal word with the goals, so the bit is merged in and the other bits survive.
// Giving the same medal twice changes nothing.
void Career::give_medal(std::uint32_t level_index, std::uint32_t bit) {
  check(game_mode() == kCareerMode, kMedalOutsideCareer);
  check(level_index <= 12, kLevelRange);
  if (level_index > 12 || bit > 15) return;  // past the goal words
  const std::uint32_t record = current_record();
  put<std::uint16_t>(goal_word_address(record, level_index),
                     static_cast<std::uint16_t>(goal_word(record, level_index) | (1u << bit)));
  // Recounted over the competition levels after the write, whichever medal was given, so the
  // stored total follows the bits.
  put<std::uint8_t>(record + kRecordGoldTotal,
                    static_cast<std::uint8_t>(count_goal_bits(record, 1u << kGoldMedal, true)));
}

std::int32_t Career::count_gold_medals(std::uint32_t record) {
  check(record != 0, kNoRecord);
  return static_cast<std::int32_t>(count_goal_bits(record, 1u << kGoldMedal, true));
}

std::int32_t Career::count_medals(std::uint32_t record) {
  check(record != 0, kNoRecord);
  return num_levels_with_medals(record);
}

// Counts levels, not medals: a competition level with two medal bits set still adds one.
std::int32_t Career::num_levels_with_medals(std::uint32_t record) {
  std::int32_t count = 0;
  for (std::uint32_t l = 0; l < kLevels; ++l) {
    if (competition_level(l) && (goal_word(record, l) & kMedalBits) != 0) ++count;
  }
  return count;
}

}  // namespace plankrun::runtime::career

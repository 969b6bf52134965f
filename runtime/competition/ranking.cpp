// Medal checks, the heat order, the step to the next human competitor, the
// ranking and the tag game's stat penalty.

#include <algorithm>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/competition/competition.h"
#include "runtime/competition/competition_layout.h"

namespace plankrun::runtime::competition {

namespace {

using namespace layout;
using guest::read_scalar;
using guest::write_scalar;

// Retail assertion texts.
constexpr std::uint32_t kTooManyMedals = 0x525784;
constexpr std::uint32_t kNotTagGame = 0x540A74;

// Both medal checks compare for equality with this number, and a larger count is reported as an
// assertion failure.
constexpr std::uint32_t kCompetitionLevels = 3;
constexpr std::uint32_t kMedalShownFrames = 40;
constexpr std::int32_t kChaserScoreCap = 12000;
constexpr std::int32_t kChaserScoreStep = 100;
constexpr std::int32_t kDoublePenaltyKind = 3;

}  // namespace

// Counts levels, not medals: a level whose goal word has several of the mask's bits set adds one.
// The career record is that of the character player one's skater is using, so that pointer must be
// set before the call.
std::uint32_t Competition::count_medal_levels(std::uint32_t mask) {
  auto& memory = bridge.memory;
  const std::uint32_t skater = read_scalar<std::uint32_t>(memory, kPlayerOne);
  const std::uint32_t c = read_scalar<std::uint32_t>(memory, skater + kSkaterCharacter);
  std::uint32_t count = 0;
  for (std::uint32_t level = 0; level < kLevelCount; ++level) {
    // Levels whose record starts with a zero byte are left out, whatever their goal word holds.
    if (read_scalar<std::uint8_t>(memory, kLevelTable + kLevelRecordSize * level) == 0) continue;
    // Character 2 on level 3 is read 2 * 260 + 2 * 3 = 526 bytes into the career goal words.
    const auto word = read_scalar<std::uint16_t>(memory, kCareerGoalWords + kCareerRecordSize * c + 2 * level);
    if ((word & mask) != 0) ++count;
  }
  if (count > kCompetitionLevels) bridge.services.assert_failed(kTooManyMedals);
  return count;
}

bool Competition::all_medals_won() {
  // The mask is 0x1C00, and one of its three bits is enough for a level to count.
  return count_medal_levels((1u << kGoldBit) | (1u << kSilverBit) | (1u << kBronzeBit)) == kCompetitionLevels;
}

bool Competition::all_golds_won() { return count_medal_levels(1u << kGoldBit) == kCompetitionLevels; }

// Places are handed out from the back: with two humans, t runs from 6 to 1 and the computers
// receive places 5 to 0, while humans keep 255. The reset must come first because 255 is also how
// the draw recognises a computer without a place. The human count has to agree with the human
// flags, or t would not match the computers left.
void Competition::assign_heat_order() {
  auto& memory = bridge.memory;
  for (std::uint32_t k = 0; k < kParticipantCount; ++k) write_scalar<std::uint8_t>(memory, participant(k) + kPlace, kUnplaced);
  // Each round draws one of the computers still unplaced and gives it the
  // highest free place.
  for (std::uint32_t t = kParticipantCount - read_scalar<std::uint8_t>(memory, kHumanCount); t != 0; --t) {
    // r counts down over the unplaced computers. If records 2 to 7 are free and r is 2, records 2
    // and 3 are passed over and record 4 gets place 5.
    std::int32_t r = rand(static_cast<std::int32_t>(t));
    for (std::uint32_t k = 0; k < kParticipantCount; ++k) {
      const std::uint32_t record = participant(k);
      if (read_scalar<std::uint8_t>(memory, record + kHumanFlag) != 0) continue;
      if (read_scalar<std::uint8_t>(memory, record + kPlace) != kUnplaced) continue;
      if (r == 0) {
        write_scalar<std::uint8_t>(memory, record + kPlace, static_cast<std::uint8_t>(t - 1));
        break;
      }
      --r;
    }
  }
}

// Watches the first of the three medal objects. A zero pointer counts as done and is tested first,
// so the age is read only from an object that exists.
bool Competition::medal_display_done() {
  const std::uint32_t medal = read_scalar<std::uint32_t>(bridge.memory, kMedals);
  return medal == 0 || read_scalar<std::uint32_t>(bridge.memory, medal + kMedalAge) >= kMedalShownFrames;
}

// Searches upwards from the current competitor without wrapping round. When no human is left it
// returns false and makes participant 0 current, without looking at that record's human flag. The
// display state is reset in both cases.
bool Competition::next_human(std::uint32_t /*competition*/) {
  auto& memory = bridge.memory;
  const std::uint8_t previous = read_scalar<std::uint8_t>(memory, kCurrent);
  write_scalar<std::uint8_t>(memory, kPrevious, previous);
  std::uint8_t current = previous;
  bool found = false;
  do {
    ++current;
    // Tested before the read, so the search does not run past record 7.
    if (current > kParticipantCount - 1) break;
    found = read_scalar<std::uint8_t>(memory, participant(current) + kHumanFlag) != 0;
  } while (!found);
  write_scalar<std::uint8_t>(memory, kCurrent, current);

  // The judging, marquee and results state belongs to the competitor just shown and has to start
  // from zero for the next one.
  write_scalar<std::uint32_t>(memory, kResultsCounter, 0);
  write_scalar<std::uint32_t>(memory, kMarqueeCounter, 0);
  write_scalar<std::uint32_t>(memory, kJudgingCounter, 0);
  write_scalar<std::uint8_t>(memory, kResultsSound, 0);
  write_scalar<std::uint8_t>(memory, kHeatScoreShown, 0);
  write_scalar<std::uint8_t>(memory, kMarqueeFinished, 0);

  if (!found) {
    current = 0;
    write_scalar<std::uint8_t>(memory, kCurrent, current);
  }
  // With a single human at record 0 the search fails and current returns to 0, so no change is
  // signalled. The flag is raised here but not lowered.
  if (current != previous) write_scalar<std::uint8_t>(memory, kCompetitorChanged, 1);
  return found;
}

// Sorts the ranking bytes by total, highest first; the participant records do not move. The eight
// bytes must already hold valid participant indices, since total() looks each record up through
// them.
void Competition::sort_ranking() {
  auto& memory = bridge.memory;
  auto total = [&](std::uint32_t i) {
    return read_scalar<std::uint16_t>(memory, participant(read_scalar<std::uint8_t>(memory, kRanking + i)) + kTotal);
  };
  for (std::uint32_t i = 0; i + 1 < kParticipantCount; ++i) {
    for (std::uint32_t j = i; j < kParticipantCount; ++j) {
      // Equal totals are not exchanged with each other, yet their order can still change: totals
      // 5, 5, 9 for participants 0, 1, 2 end up as 2, 1, 0.
      if (total(i) < total(j)) {
        const std::uint8_t first = read_scalar<std::uint8_t>(memory, kRanking + i);
        write_scalar<std::uint8_t>(memory, kRanking + i, read_scalar<std::uint8_t>(memory, kRanking + j));
        write_scalar<std::uint8_t>(memory, kRanking + j, first);
      }
    }
  }
}

// Lowers a stat of the skater being chased as the chaser's score grows; the chaser's own value
// comes back unchanged.
std::int32_t Competition::tag_stat_modifier(std::uint32_t skater, std::int32_t kind, std::int32_t value) {
  auto& memory = bridge.memory;
  if (read_scalar<std::uint32_t>(memory, kGameMode) != kTagMode) bridge.services.assert_failed(kNotTagGame);
  const std::uint32_t chaser = read_scalar<std::uint32_t>(memory, kTagChaser);
  if (skater == chaser) return value;
  const std::int32_t t = read_scalar<std::int32_t>(memory, chaser + kRunScore);
  // One step per full 100 points: 4550 gives 45, and 12000 or more gives 120.
  const std::int32_t f = t < 0 ? 0 : std::min(t, kChaserScoreCap) / kChaserScoreStep;
  // This kind loses twice the steps and may go negative, while other kinds stop at 0. With f = 60,
  // a value of 100 becomes -20 here and 40 below.
  if (kind == kDoublePenaltyKind) return value - 2 * f;
  return value - f > 0 ? value - f : 0;
}

}  // namespace plankrun::runtime::competition

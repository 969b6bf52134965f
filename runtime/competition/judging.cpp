// The judges' points for a human run and the computer competitors' scores.

#include <stdexcept>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/competition/competition.h"
#include "runtime/competition/competition_layout.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::competition {

namespace {

using namespace layout;
using guest::read_scalar;
using guest::write_scalar;

// Bounds what bails can take from one judge's points: 25 bails at 14 points each make 350, of
// which 300 is deducted.
constexpr std::uint32_t kBailCap = 300;
constexpr std::uint32_t kScaleFloor = 300;  // the points of a run that scores nothing more
constexpr std::uint32_t kScaleTop = 1000;   // the points at five times T1
constexpr std::int16_t kMostPoints = 999;
constexpr std::int32_t kSpreadFrom = 9;
constexpr std::int32_t kSpread = 8;
constexpr std::int32_t kAiSpread = 15;
constexpr std::uint32_t kHardLevel = 2;  // its bails cost less but vary less

// Integer division by zero is undefined in C++, so scale_points calls this before it divides by T1
// or T3. Its other two divisors need no check, because the branch conditions already make them
// positive.
[[noreturn]] void divides_by_zero() { throw std::domain_error("retail divides by zero here"); }

struct Thresholds {
  std::uint32_t t1, t2, t3;
};

std::uint16_t scale_point(const flat_memory::RetailMemory& memory, std::uint32_t i) {
  return read_scalar<std::uint16_t>(memory, kScale + 2 * i);
}

// A run score on the judges' scale: straight lines through 300 at 0, P3 at
// T3, P2 at T2, P1 at T1, P0 at 2 x T1 and 1000 at 5 x T1, in the retail
// unsigned 32-bit arithmetic (the fixed-point products may wrap).
std::int16_t scale_points(std::uint32_t y, const Thresholds& t, const std::uint32_t p[4]) {
  // o is the part above the segment's lower end, with 12 fraction bits; base is the points at that
  // lower end.
  std::uint32_t o = 0, base = 0;
  if (2 * t.t1 < y) {
    if (t.t1 == 0) divides_by_zero();
    // With T1 = 10000, P0 = 900 and y = 35000, the fraction is (15000 << 12) / 30000 = 2048, or
    // one half, so half of the 100 points up to 1000 are added and the result is 950. The line
    // goes on past 1000 for higher scores; judge_score does the capping.
    o = ((y - 2 * t.t1) << 12) / (3 * t.t1) * (kScaleTop - p[0]);
    base = p[0];
  } else if (t.t1 < y) {
    o = ((y - t.t1) << 12) / t.t1 * (p[0] - p[1]);
    base = p[1];
  } else if (t.t2 < y) {
    // This branch has T2 < y <= T1, so T1 - T2 is at least 1. The next branch gives the same
    // guarantee for T2 - T3.
    o = ((y - t.t2) << 12) / (t.t1 - t.t2) * (p[1] - p[2]);
    base = p[2];
  } else if (t.t3 < y) {
    o = ((y - t.t3) << 12) / (t.t2 - t.t3) * (p[2] - p[3]);
    base = p[3];
  } else {
    if (t.t3 == 0) divides_by_zero();
    // With T3 = 8000, P3 = 500 and y = 2000, the fraction is 1024 (a quarter), which adds 50 to
    // the floor of 300. A score of 0 also comes out as 300 here, and judge_score turns that into 0
    // itself.
    o = (y << 12) / t.t3 * (p[3] - kScaleFloor);
    base = kScaleFloor;
  }
  return static_cast<std::int16_t>(base + (o >> 12));
}

}  // namespace

// The bound goes into the note and the result comes from value(). The services see each draw, so
// merging, skipping or reordering calls to this method changes what they record.
std::int32_t Competition::rand(std::int32_t n) {
  bridge.services.note("rand", {static_cast<std::uint32_t>(n)}, {});
  return static_cast<std::int32_t>(bridge.services.value("rand", 0));
}

// The run score and bail count come from player one's skater record whatever a is; a selects the
// judges' likes and dislikes and the participant whose heat score is written. The judges start
// from the same scaled score and differ through their random draws and their records.
void Competition::judge_score(std::int32_t a) {
  auto& memory = bridge.memory;
  const std::uint32_t skater = read_scalar<std::uint32_t>(memory, kPlayerOne);
  const std::uint32_t y = read_scalar<std::uint32_t>(memory, skater + kRunScore);
  const std::uint32_t bails = read_scalar<std::uint16_t>(memory, skater + kBailCount);
  // A negative option means the guest's current level is used. The chosen level also decides the
  // bail cost below, even when the thresholds come from the replay table.
  const std::int32_t option_level = host_options().judge_level;
  const std::uint32_t level = option_level >= 0 ? static_cast<std::uint32_t>(option_level)
                                                : read_scalar<std::uint32_t>(memory, kCurrentLevel);

  // Both sources hold T1, T2 and T3 as consecutive words, at the start of a replay record but 8
  // bytes into a level record, so the reads below serve either.
  const std::uint32_t source =
      read_scalar<std::uint8_t>(memory, kReplayByte) != 0
          ? kReplayTable + kReplayRecordSize * read_scalar<std::uint32_t>(memory, kReplayRecord)
          : kLevelTable + kLevelRecordSize * level + kLevelThresholds;
  const Thresholds t{read_scalar<std::uint32_t>(memory, source), read_scalar<std::uint32_t>(memory, source + 4),
                     read_scalar<std::uint32_t>(memory, source + 8)};
  const std::uint32_t p[4] = {scale_point(memory, 0), scale_point(memory, 1), scale_point(memory, 2),
                              scale_point(memory, 3)};
  const bool hard = level == kHardLevel;
  const std::uint8_t who = static_cast<std::uint8_t>(a);

  std::int16_t s[kJudgeCount];
  for (std::uint32_t j = 0; j < kJudgeCount; ++j) {
    std::int16_t points = scale_points(y, t, p);
    // Three bails with a draw of 4 cost 3 * 14 = 42 points; on the hard level, with a draw of 2,
    // they cost 3 * 7 = 21. The draw is made even without bails, which keeps the sequence of draws
    // the same.
    std::uint32_t penalty = bails * static_cast<std::uint32_t>(rand(hard ? 3 : 10) + (hard ? 5 : 10));
    if (penalty >= kBailCap) penalty = kBailCap;
    points = penalty < static_cast<std::uint32_t>(static_cast<std::int32_t>(points))
                 ? static_cast<std::int16_t>(points - static_cast<std::int16_t>(penalty))
                 : std::int16_t{0};
    // From 9 points up, a draw below 8 still leaves something. Lower points skip the draw, so the
    // number of rand calls depends on the result so far.
    if (points >= kSpreadFrom) points = static_cast<std::int16_t>(points - rand(kSpread));

    const std::uint32_t record = judge(j);
    if (read_scalar<std::uint8_t>(memory, record + kFavourite) == who) {
      points = static_cast<std::int16_t>(points + read_scalar<std::uint8_t>(memory, record + kFavourBonus));
    }
    const std::uint8_t dislike = read_scalar<std::uint8_t>(memory, record + kDislikePenalty);
    // The dislike applies in full or not at all: 21 points with a penalty of 20 become 1, while 20
    // points stay 20. The favour bonus has already been added and can tip this test.
    if (read_scalar<std::uint8_t>(memory, record + kDisliked) == who && dislike < points) {
      points = static_cast<std::int16_t>(points - dislike);
    }
    if (points < 0) points = 0;
    if (points >= 1000) points = kMostPoints;
    // Without this a run that scored nothing would keep points from the floor of 300 or from a
    // favour bonus.
    if (y == 0) points = 0;
    s[j] = points;
    write_scalar<std::int16_t>(memory, kJudgePoints + 2 * j, points);
  }

  // The lowest and the highest judge are left out; the first of equals wins.
  std::uint32_t lo = 0;
  for (std::uint32_t k = 0; k < kJudgeCount; ++k) {
    if (s[k] < s[lo]) lo = k;
  }
  write_scalar<std::uint8_t>(memory, kLowestJudge, static_cast<std::uint8_t>(lo));
  // Starting on a judge other than lo makes sure two different judges are dropped. With five equal
  // marks lo is 0 and hi is 1, and three marks remain for the average.
  std::uint32_t hi = lo == 0 ? 1 : 0;
  for (std::uint32_t k = 0; k < kJudgeCount; ++k) {
    if (k != lo && s[hi] < s[k]) hi = k;
  }
  write_scalar<std::uint8_t>(memory, kHighestJudge, static_cast<std::uint8_t>(hi));

  std::int32_t sum = 0;
  for (std::uint32_t k = 0; k < kJudgeCount; ++k) {
    if (k != lo && k != hi) sum += s[k];
  }
  const std::uint32_t heat = read_scalar<std::uint8_t>(memory, kHeat);
  // The three middle marks are averaged with truncation: 700, 701 and 703 give 701. The heat must
  // be 0..2 here, since index 3 would address the participant's total at +16.
  write_scalar<std::uint16_t>(memory, heat_score(who, heat), static_cast<std::uint16_t>(sum / 3));
}

// Gives a computer its score for the heat from the place that assign_heat_order drew; a human's
// record is left alone. Places 0, 1 and 2 start from P1, P2 and P3, and lower places from a random
// point between P4 and P3.
void Competition::ai_score(std::int32_t a) {
  auto& memory = bridge.memory;
  const std::uint8_t who = static_cast<std::uint8_t>(a);
  const std::uint32_t record = participant(who);
  if (read_scalar<std::uint8_t>(memory, record + kHumanFlag) != 0) return;

  std::uint16_t b = 0;
  switch (read_scalar<std::uint8_t>(memory, record + kPlace)) {
    case 0: b = scale_point(memory, 1); break;
    case 1: b = scale_point(memory, 2); break;
    case 2: b = scale_point(memory, 3); break;
    default: {
      const std::uint16_t low = scale_point(memory, 4);
      // With P4 = 400 and P3 = 500, a draw of 37 gives 437.
      b = static_cast<std::uint16_t>(low + rand(scale_point(memory, 3) - low));
    }
  }
  b = static_cast<std::uint16_t>(b - rand(kAiSpread));
  // One number stands for the whole panel, so a bonus or penalty counts in full for every matching
  // judge: two bonuses of 10 add 20. For a human the same bonus reaches one judge's mark and is
  // then averaged.
  for (std::uint32_t j = 0; j < kJudgeCount; ++j) {
    const std::uint32_t judge_record = judge(j);
    if (read_scalar<std::uint8_t>(memory, judge_record + kFavourite) == who) {
      b = static_cast<std::uint16_t>(b + read_scalar<std::uint8_t>(memory, judge_record + kFavourBonus));
    }
    if (read_scalar<std::uint8_t>(memory, judge_record + kDisliked) == who) {
      b = static_cast<std::uint16_t>(b - read_scalar<std::uint8_t>(memory, judge_record + kDislikePenalty));
    }
  }
  const std::uint32_t heat = read_scalar<std::uint8_t>(memory, kHeat);
  write_scalar<std::uint16_t>(memory, heat_score(who, heat), b);
}

}  // namespace plankrun::runtime::competition

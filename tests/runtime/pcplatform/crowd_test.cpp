/*
 * Checks the crowd's reactions: a looping background voice whose two channel levels drift towards
 * targets, cheers and roars for scores, tricks and bails, and a count of pending boos. The crowd
 * functions are called by address and share a short run of state words that starts with the voice.
 * Bails and weak tricks raise the boo count, scores and good tricks lower or clear it, and the
 * update plays the boos off one by one. Random draws are fed from a queue, so sounds and volumes
 * can be compared exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Entry addresses of the functions under test, which call runs inside the arena.
constexpr std::uint32_t kStart = 0x42F300, kStop = 0x42F370, kMove = 0x42F3E0, kUpdate = 0x42F430;
constexpr std::uint32_t kScore = 0x42F540, kBail = 0x42F680, kTrick = 0x42F700, kBoo = 0x42F800;
// The state is seven adjacent words from kVoice to kBoos, which lets one read of seven values
// cover all of it. A voice of -1 means that none is playing.
constexpr std::uint32_t kVoice = 0x560FA8, kLeft = 0x560FAC, kRight = 0x560FB0;
constexpr std::uint32_t kLeftTarget = 0x560FB4, kRightTarget = 0x560FB8, kBoos = 0x560FC0;
// Level records are 428 bytes each, so level 2 starts 856 bytes into the table.
constexpr std::uint32_t kLevel = 2, kLevelRecord = 0x53C240 + kLevel * 428;
constexpr char kPlay[] = "engine_004f2e20";

std::uint32_t w(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// A level with a crowd in game mode 1 with one player; every crowd sound has
// a record and the effect volume is unity, so each start's channel levels are
// the volumes asked for. The "rnd" draws answer from `draws` in order.
struct Crowd : KitsArena {
  // Sets the conditions the reactions depend on; tests then change single words, such as the crowd
  // flag at 0x3C of the level record or the player count at 0x533F3C.
  Crowd() {
    put_u32(0x52BE44, 0x4000);
    for (const std::uint32_t id : {44u, 46u, 47u, 48u, 49u, 50u, 222u, 223u, 285u}) {
      put_u32(0x29D7D20 + 4 * id, 0x600000 + 64 * id);
    }
    put_u32(0x56A898, kLevel);
    put_u32(kLevelRecord + 0x3C, 1);
    put_u32(0x533F38, 1);
    put_u32(0x533F3C, 1);
    put_u32(kVoice, w(-1));
    // Loads the answer for the draw being made and uses up one queue entry. With the queue empty
    // the draw gives 0, which counts as a hit in the one-in-n draws.
    a.host.during = [this](const SeenCall& seen) {
      if (seen.name != "rnd") return;
      a.host.answers["rnd"] = draws.empty() ? 0 : draws.front();
      if (!draws.empty()) draws.pop_front();
    };
  }
  // The starts made: {sound, left level, right level}.
  std::vector<Words> plays() const {
    // Keeps only the first three arguments of each start; the others are not compared.
    std::vector<Words> out;
    for (const Words& args : args_of(kPlay)) out.push_back({args[0], args[1], args[2]});
    return out;
  }
  // The ranges of the draws made, in order.
  Words draw_ranges() const {
    Words out;
    for (const Words& args : args_of("rnd")) out.push_back(args.at(0));
    return out;
  }

  std::deque<std::uint32_t> draws;
};

// The result tells whether the value changed, not whether it arrived. With target 1000 and step
// 100, 1150 moves to 1050, 1099 lands on 1000 instead of passing it, and 1000 itself gives 0.
TEST_F(Crowd, MoveTowardsStepsAndLandsOnTheTargetWithinAStep) {
  struct Case {
    std::int32_t from;
    std::int32_t to;
    std::uint32_t moved;
  };
  const Case cases[] = {{950, 1000, 1}, {900, 1000, 1}, {800, 900, 1}, {1000, 1000, 0}, {1150, 1050, 1}, {1099, 1000, 1}, {-5, 95, 1}};
  for (const Case& c : cases) {
    put_u32(0x500000, w(c.from));
    EXPECT_EQ(call(kMove, 0x500000, 1000, 100), c.moved) << c.from;
    EXPECT_EQ(u32(0x500000), w(c.to)) << c.from;
  }
  put_u32(kLevelRecord + 0x3C, 0);  // no crowd: still moves
  put_u32(0x500000, 0);
  EXPECT_EQ(call(kMove, 0x500000, 1000, 100), 1u);
}

// The boos and a target are set beforehand, so an update that ignored the crowd flag would have
// work to do.
TEST_F(Crowd, ALevelWithoutACrowdTouchesNothing) {
  put_u32(kLevelRecord + 0x3C, 0);
  put_u32(kBoos, 3);
  put_u32(kLeftTarget, 500);
  call(kStart);
  call(kUpdate);
  call(kScore, 5000);
  call(kBail, 50);
  call(kTrick, 5000);
  call(kBoo, 0x4000);
  call(kStop);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(u32(kVoice), w(-1));
  EXPECT_EQ(u32(kBoos), 3u);
}

// Old levels, targets and boos are planted to show that a start clears them. The second stop makes
// no call, because the first has put the voice back to -1.
TEST_F(Crowd, StartPlaysTheSilentLoopAndStopEndsIt) {
  a.host.answers[kPlay] = 17;
  put_u32(kBoos, 4);
  put_u32(kLeft, 9);
  put_u32(kRightTarget, 9);
  call(kStart);
  EXPECT_EQ(plays(), (std::vector<Words>{{44, 0, 0}}));
  EXPECT_EQ(args_of("engine_004f3720"), (std::vector<Words>{{17}}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x527CEC}}));
  EXPECT_EQ(u32(kVoice), 17u);
  EXPECT_EQ(a.i32s(kVoice, 7), (std::vector<int>{17, 0, 0, 0, 0, 0, 0}));
  call(kStop);
  EXPECT_EQ(args_of("engine_004f37c0"), (std::vector<Words>{{17}}));
  EXPECT_EQ(u32(kVoice), w(-1));
  call(kStop);
  EXPECT_EQ(args_of("engine_004f37c0").size(), 1u);
}

// The right level waits until the left has arrived. Levels move by up to 100 and are passed on at
// two thirds: left 100 gives 66 and 150 gives 100, then right 90 gives 60.
TEST_F(Crowd, UpdateMovesTheLeftLevelFirstThenTheRightThenDrawsNewTargets) {
  put_u32(kVoice, 5);
  put_u32(kLeftTarget, 150);
  put_u32(kRightTarget, 90);
  call(kUpdate);
  call(kUpdate);
  call(kUpdate);
  EXPECT_EQ(args_of("engine_004f34b0"),
            (std::vector<Words>{{5, 66, 0}, {5, 100, 0}, {5, 100, 60}}));
  EXPECT_TRUE(draw_ranges().empty());
  // Both settled: one draw in 30 picks the new left target, then the right.
  draws = {1};
  call(kUpdate);
  draws = {0, 4000, 7000};
  call(kUpdate);
  EXPECT_EQ(draw_ranges(), (Words{30, 30, 8192, 8192}));
  EXPECT_EQ(u32(kLeftTarget), 4000u);
  EXPECT_EQ(u32(kRightTarget), 7000u);
}

// A draw below 50 has to give 0 before a boo plays, so the 3 leaves the count alone. With two boos
// pending both channels start from 90 percent: left 90 + 19 = 109, right 90 + 5 = 95.
TEST_F(Crowd, PendingBoosDrainOneAtATimeLouderByEachBoo) {
  put_u32(kBoos, 2);  // no crowd voice: only the boos
  draws = {3};
  call(kUpdate);
  EXPECT_TRUE(plays().empty());
  draws = {0, 5, 19};  // the boo draw, then r1 = 5, r2 = 19
  call(kUpdate);
  EXPECT_EQ(draw_ranges(), (Words{50, 50, 20, 20}));
  EXPECT_EQ(plays(), (std::vector<Words>{{50, w(0x4000 * 109 / 100), w(0x4000 * 95 / 100)}}));
  EXPECT_TRUE(args_of("engine_004cb3f0").empty());  // the boo is never recorded
  EXPECT_EQ(u32(kBoos), 1u);
}

// The base volume is score * 2048 / 1250, rounded down and capped at 0x4000. Up to 1250 only sound
// 46 plays, at four times the base: 400 gives 655, then 2620. Above that the draw picks 48 or 285
// as the first sound, and 8000 also brings in 49. The draw is made even at 399, where nothing
// plays, but not at 0.
TEST_F(Crowd, LandedScoresCheerByTheirSize) {
  struct Case {
    std::int32_t score;
    std::uint32_t draw;
    std::vector<Words> plays;
  };
  const std::vector<Case> cases = {
      {399, 0, {}},
      {400, 0, {{46, 2620, 2620}}},
      {1250, 0, {{46, 8192, 8192}}},
      {1251, 0, {{48, 2049, 2049}, {46, 2049, 2049}}},
      {1251, 1, {{285, 2049, 2049}, {46, 2049, 2049}}},
      {8000, 1, {{285, 13107, 13107}, {46, 13107, 13107}, {49, 13107, 13107}}},
      {20000, 0, {{48, 0x4000, 0x4000}, {46, 0x4000, 0x4000}, {49, 0x4000, 0x4000}}},
  };
  for (const Case& c : cases) {
    forget_calls();
    draws = {c.draw};
    call(kScore, w(c.score));
    EXPECT_EQ(draw_ranges(), (Words{2})) << c.score;
    EXPECT_EQ(plays(), c.plays) << c.score;
  }
  forget_calls();
  call(kScore, 0);
  EXPECT_TRUE(call_names().empty());
}

// The volume is the value's share of 80, times 0x4000, kept between 0x800 and 0x4000: 40 gives
// 0x2000, and 100 would give 0x5000 but is capped. The four bails leave four boos, as nothing
// clears the count between them.
TEST_F(Crowd, BailsAddABooAndRoarAtLeastAt0x800) {
  const std::pair<std::int32_t, std::uint32_t> cases[] = {{0, 0x800}, {10, 0x800}, {40, 0x2000}, {100, 0x4000}};
  for (const auto& [value, volume] : cases) {
    forget_calls();
    call(kBail, w(value));
    EXPECT_EQ(plays(), (std::vector<Words>{{49, volume, volume}})) << value;
  }
  EXPECT_EQ(u32(kBoos), 4u);
}

// The draw picks 47 or 50 as the louder sound. At 1500 that one gets 1500 * 32768 / 10000 = 4915
// and sound 46 half as much, 2457; 5000 reaches both caps, so 6000 sounds the same. A score of 50
// plays one sound at the 0x1000 floor and raises the boos from 1 to 3.
TEST_F(Crowd, TricksCheerAndWeakOnesAddTwoBoos) {
  struct Case {
    std::int32_t score;
    std::uint32_t draw;
    std::vector<Words> plays;
    std::uint32_t boos;
  };
  const std::vector<Case> cases = {
      {50, 0, {{47, 0x1000, 0x1000}}, 3},
      {1500, 1, {{46, 2457, 2457}, {50, 4915, 4915}}, 0},
      {5000, 0, {{46, 0x2000, 0x2000}, {47, 0x4000, 0x4000}}, 0},
      {6000, 0, {{46, 0x2000, 0x2000}, {47, 0x4000, 0x4000}}, 0},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kBoos, 1);
    draws = {c.draw};
    call(kTrick, w(c.score));
    EXPECT_EQ(plays(), c.plays) << c.score;
    EXPECT_EQ(draw_ranges(), (Words{2})) << c.score;
    EXPECT_EQ(u32(kBoos), c.boos) << c.score;
  }
}

// A score of 50 takes away one boo and 100 clears them all. The last call shows that the count
// stops at zero and does not wrap to a huge unsigned number.
TEST_F(Crowd, ScoresWipeOrDrainTheBoos) {
  put_u32(kBoos, 3);
  call(kScore, 50);
  EXPECT_EQ(u32(kBoos), 2u);
  call(kScore, 100);
  EXPECT_EQ(u32(kBoos), 0u);
  call(kScore, 50);
  EXPECT_EQ(u32(kBoos), 0u);
}

TEST_F(Crowd, TwoPlayersGetNoReactionButABailStillBoos) {
  put_u32(0x533F3C, 2);
  call(kScore, 5000);
  call(kTrick, 5000);
  EXPECT_TRUE(call_names().empty());
  call(kBail, 40);
  EXPECT_EQ(plays(), (std::vector<Words>{{49, 0x2000, 0x2000}}));
  EXPECT_EQ(u32(kBoos), 1u);
}

// The first byte of the level record marks a competition, which replaces the game mode condition.
// The score plays 222 and the trick 223, both at 20000 * 2048 / 6250 = 6553, while 15000 is too
// small for a sound. These cheers are fixed, so no draw is made.
TEST_F(Crowd, ACompetitionLevelCheersBigScoresInAnyGameMode) {
  a.put<std::uint8_t>(kLevelRecord, 1);
  put_u32(0x533F38, 3);
  call(kScore, 20000);
  call(kTrick, 20000);
  call(kScore, 15000);
  const std::uint32_t v = std::min<std::uint32_t>((20000u << 11) / 6250, 0x4000);
  EXPECT_EQ(plays(), (std::vector<Words>{{222, v, v}, {223, v, v}}));
  EXPECT_TRUE(draw_ranges().empty());
}

// The word must end at -1, the value that Stop treats as nothing to end.
TEST_F(Crowd, ClearSoundEmptiesTheCrowdVoice) {
  put_u32(kVoice, 12);
  call(0x42F2E0);
  EXPECT_EQ(u32(kVoice), w(-1));
}

}  // namespace
}  // namespace plankrun::testing

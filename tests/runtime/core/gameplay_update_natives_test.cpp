// The gameplay update by retail address: the order of a frame's calls at
// each frame rate and frame count, the paused path, the HORSE and time-select
// menus, the pad handling, and the motion smoothing of the moving objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/core/motion_smoothing.h"
#include "runtime/options/frame_count.h"
#include "runtime/options/frame_pacing.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;
using Names = std::vector<std::string>;

// The skaters, cameras and objects sit at spare guest addresses chosen here, while the 0x56xxxx
// constants are fixed words the update itself reads or writes.
constexpr std::uint32_t kUpdate = 0x469DE0;
constexpr std::uint32_t kSkater1 = 0x40000000, kSkater2 = 0x40010000, kBuffer = 0x45000000;
constexpr std::uint32_t kCamera1 = 0x40100000, kCamera2 = 0x40110000;
constexpr std::uint32_t kTraffic = 0x42000000, kPlatform = 0x42001000, kPowerup = 0x42002000;
constexpr std::uint32_t kFrameCount = 0x56A940, kFrameSpeed = 0x56865C, kFrameTime = 0x56A93C;
constexpr std::uint32_t kRetailFrames = 0x56A8D4, kPause = 0x561C04;

// Each address is six hex digits, so "469a30" becomes "engine_00469a30", the eight-digit form in
// which calls are logged. The digits must be lower case to match.
Names engine(std::initializer_list<const char*> addresses) {
  Names names;
  for (const char* address : addresses) names.push_back(std::string("engine_00") + address);
  return names;
}

class Gameplay : public KitsArena {
 protected:
  // Defaults are mode 2 (0x533F38), two players (0x533F3C) and one step per update. Only the first
  // skater is linked, at 0x56A858; a test that needs the second writes 0x56A85C itself.
  void SetUp() override {
    put_u32(0x560FD4, kBuffer);
    put_u32(0x56A858, kSkater1);
    put_u32(0x533F3C, 2);
    put_u32(0x533F38, 2);
    put_u32(kFrameCount, 1);
    put_u32(kSkater1 + 0x29B0, kCamera1);
    put_u32(kSkater2 + 0x29B0, kCamera2);
    put_u32(kSkater1 + 0x30B8, 7);
    put_u32(kSkater2 + 0x30B8, 7);
    // The smoothing carries its records from one update to the next, so records left by an earlier
    // test for the same guest addresses would be taken for this test's objects.
    runtime::framepacing::MotionState& m = runtime::framepacing::motion_state();
    m.previous.clear();
    m.actual.clear();
    m.shown.clear();
    m.interval = 0;
    runtime::framepacing::gate_time() = {};
  }
  void TearDown() override { runtime::framepacing::pacing() = saved_; }
  // Gives a tick step of 2.0 at 30, 1.0 at 60 and 0.5 at 120. Only 30 turns the fine steps off,
  // which selects the retail path.
  static void rate(int fps) {
    runtime::framepacing::pacing().fine_steps = fps != 30;
    runtime::framepacing::pacing().tick_step = 60.0 / fps;
  }
  int count(const std::string& name) const { return static_cast<int>(args_of(name).size()); }
  // A moving object at the head of its list, at (x, y, z) with angles a, b, c.
  void object(std::uint32_t head, std::uint32_t address, std::uint32_t vtable, std::int32_t x, std::uint16_t a_angle,
              std::uint8_t flags = 0) {
    // The three coordinates differ on purpose: x = 1000 stores 1000, 2000 and -1000, so a mixed-up
    // axis would show.
    put_u32(address, vtable);
    a.put<std::uint8_t>(address + 4, flags);
    a.put<std::int32_t>(address + 8, x);
    a.put<std::int32_t>(address + 12, 2 * x);
    a.put<std::int32_t>(address + 16, -x);
    a.put<std::uint16_t>(address + 20, a_angle);
    a.put<std::uint16_t>(address + 22, a_angle);
    a.put<std::uint16_t>(address + 24, a_angle);
    // The old head goes into the link at +32 before the head is overwritten. New objects therefore
    // come first in the list, and the first one ever added ends it with 0.
    put_u32(address + 32, u32(head));
    put_u32(head, address);
  }
  // Live mode: the AI of the list moves each of its objects to x + dx with the angle `to`.
  void ai_moves(std::uint32_t head, std::int32_t dx, std::uint16_t to) {
    // Moves add up, so a test can call this once for each list. They stay in force, and every
    // later AI step of that list moves its objects by dx again.
    moves_.push_back({head, dx, to});
    a.host.during = [this](const SeenCall& c) {
      if (c.name != "engine_00480ff0") return;
      for (const Move& m : moves_) {
        if (c.args.at(0) != m.head) continue;
        // Changes only x and the first angle; the other coordinates and angles keep the values
        // object() gave them.
        for (std::uint32_t o = u32(m.head); o != 0; o = u32(o + 32)) {
          a.put<std::int32_t>(o + 8, a.get<std::int32_t>(o + 8) + m.dx);
          a.put<std::uint16_t>(o + 20, m.to);
        }
      }
    };
  }
  std::int32_t x_of(std::uint32_t o) const { return a.get<std::int32_t>(o + 8); }
  std::uint16_t angle_of(std::uint32_t o) const { return a.get<std::uint16_t>(o + 20); }
  // One update with the frame count and frame speed the animation clock left.
  void frame(std::uint32_t count, std::uint32_t speed) {
    // Count and speed are set apart because they do different work: the count decides how many
    // steps are due, and the speed is the progress the smoothing makes. A count of 0 with speed
    // 128 draws without stepping.
    put_u32(kFrameCount, count);
    put_u32(kFrameSpeed, speed);
    put_u32(kFrameTime, speed * 8);
    call(kUpdate);
  }

 private:
  struct Move {
    std::uint32_t head;
    std::int32_t dx;
    std::uint16_t to;
  };
  std::vector<Move> moves_;
  // Copied when the fixture is constructed, before a test can call rate(), so TearDown can put
  // back the settings that were in force.
  runtime::framepacing::PacingRecord saved_ = runtime::framepacing::pacing();
};

// Expected call lists are built from a fixed head, a middle that depends on the case, and a tail.
// The head and tail also run while paused.
const Names kHead = engine({"469a30", "42f430", "4cdab0"});
// 480ff0 appears three times because it runs once for each of three lists; the argument checks
// tell those calls apart.
const Names kTickAi = engine({"4498f0", "480fd0", "480fd0", "480ff0", "407270", "480ff0", "4bdd00", "481110",
                              "481110", "481150", "480ff0", "403bd0"});
const Names kTail = engine({"4af630", "48b2b0", "4c4620", "473760", "4b39b0", "4494b0", "4805f0"});

Names join(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(Gameplay, At30EveryUpdateRunsTheFullSequenceOnce) {
  rate(30);
  put_u32(kFrameCount, 5);  // ignored at the retail rate
  put_u32(kRetailFrames, 10);
  call(kUpdate);
  // The whole log is compared, so an extra, missing or reordered call fails. A count of 5 that was
  // honoured would show up here and as more than one added to the retail frame counter.
  EXPECT_EQ(call_names(), join({kHead, kTickAi, kTail}));
  EXPECT_EQ(args_of("engine_00480ff0"), (Calls{{0x56A960}, {0x56B830}, {0x55F6BC}}));
  EXPECT_EQ(args_of("engine_00481110"), (Calls{{0x56AF40}, {0x55F6B0}}));
  EXPECT_EQ(u32(kRetailFrames), 11u);
  EXPECT_TRUE(runtime::framepacing::motion_state().previous.empty());
}

// With no step due, the list at 0x56A960 still runs through 480ff0, but the other lists, 4bdd00
// and 473760 do not. The retail frame counter stays at 10.
TEST_F(Gameplay, AtHighRatesAFrameCountOfZeroRunsOnlyThePlayersList) {
  for (int fps : {60, 120}) {
    rate(fps);
    forget_calls();
    put_u32(kRetailFrames, 10);
    frame(0, 128);
    EXPECT_EQ(call_names(), join({kHead, engine({"4498f0", "480ff0", "403bd0", "4af630", "48b2b0", "4c4620",
                                                 "4b39b0", "4494b0", "4805f0"})}))
        << fps;
    EXPECT_EQ(args_of("engine_00480ff0"), (Calls{{0x56A960}}));
    EXPECT_EQ(u32(kRetailFrames), 10u);
  }
}

TEST_F(Gameplay, AFrameCountOfTwoStepsOnceButCountsAndTurnsTwice) {
  rate(60);
  put_u32(0x568658, 1);  // the run is over, the countdown in its last 40 values
  put_u32(0x568818, 39);
  put_u32(0x568610, 64);
  put_u32(0x56A85C, kSkater2);
  put_u32(kCamera1 + 0x5B4, 100);
  put_u32(kCamera2 + 0x5B4, 0xFFFFFFFF);
  frame(2, 512);
  // Two frames in one update call 473760 twice and add 2 to the retail frame counter, but the AI
  // step around 4bdd00 is not repeated.
  EXPECT_EQ(count("engine_00473760"), 2);
  EXPECT_EQ(count("engine_004bdd00"), 1);
  EXPECT_EQ(u32(kRetailFrames), 2u);
  // Each counted frame adds the 64 from 0x568610, so 100 + 2 * 64 = 228. The second camera starts
  // at 0xFFFFFFFF and wraps: -1 + 128 = 127.
  EXPECT_EQ(u32(kCamera1 + 0x5B4), 228u);
  EXPECT_EQ(u32(kCamera2 + 0x5B4), 127u);

  // A moving second skater, HORSE, or a countdown of 40 turns no camera.
  for (int variant = 0; variant < 3; ++variant) {
    // Each variant breaks one condition and sets the other two to values under which the cameras
    // did turn, so a failure names its cause. The countdown limit is exclusive: 39 turns, 40 does
    // not.
    put_u32(kCamera1 + 0x5B4, 0);
    put_u32(kSkater2 + 0x30B8, variant == 0 ? 3 : 7);
    put_u32(0x533F38, variant == 1 ? 7 : 2);
    put_u32(0x568818, variant == 2 ? 40 : 39);
    frame(1, 256);
    EXPECT_EQ(u32(kCamera1 + 0x5B4), 0u) << variant;
  }
}

// The move of 0x200000 is the largest still smoothed; one unit more is shown at once, as the next
// test checks.
TEST_F(Gameplay, MovingObjectsAreDrawnBetweenTheirStatesBeforeAndAfterTheirStep) {
  rate(60);
  object(0x55F6BC, kTraffic, 0x5184E0, 1000, 0xFF0);
  ai_moves(0x55F6BC, 0x200000, 0x010);
  frame(1, 256);  // the AI step: shown at the state before it
  EXPECT_EQ(x_of(kTraffic), 1000);
  EXPECT_EQ(angle_of(kTraffic), 0xFF0);
  EXPECT_EQ(args_of("engine_00461bf0"), (Calls{{kTraffic}}));
  // The speed of the stepping frame becomes the interval, and the speeds of later frames are
  // measured against it.
  EXPECT_EQ(runtime::framepacing::motion_state().interval, 256);

  // Progress is 128 of 256, so x gains half of 0x200000. The angle goes the short way round a turn
  // of 0x1000: from 0xFF0 to 0x010 is 0x20 forward, and half of that reaches 0x1000, which wraps
  // to 0.
  frame(0, 128);  // half the interval later: halfway, turning forward through 0
  EXPECT_EQ(x_of(kTraffic), 1000 + 0x100000);
  EXPECT_EQ(angle_of(kTraffic), 0x000);
  EXPECT_EQ(a.get<std::int32_t>(kTraffic + 12), 2000) << "unmoved coordinates stay";
  frame(0, 128);  // the whole interval: the true state
  EXPECT_EQ(x_of(kTraffic), 1000 + 0x200000);
  EXPECT_EQ(angle_of(kTraffic), 0x010);
  // The speeds now add up to 384 against an interval of 256; without the limit x would run past
  // the true state.
  frame(0, 128);  // progress is held at the interval
  EXPECT_EQ(x_of(kTraffic), 1000 + 0x200000);
}

TEST_F(Gameplay, AJumpOfMoreThan0x200000IsShownAtOnce) {
  rate(120);
  object(0x55F6BC, kTraffic, 0x5184E0, 0, 0);
  ai_moves(0x55F6BC, 0x200001, 0);
  frame(1, 256);
  EXPECT_EQ(x_of(kTraffic), 0x200001);
}

// With a speed of 0 there is no span to blend over, so x is 64 right after the step and 461bf0 is
// not called for the object.
TEST_F(Gameplay, AnIntervalOfZeroLeavesObjectsAtTheirTrueState) {
  rate(60);
  object(0x55F6BC, kTraffic, 0x5184E0, 0, 0);
  ai_moves(0x55F6BC, 64, 0);
  frame(1, 0);
  EXPECT_EQ(x_of(kTraffic), 64);
  EXPECT_TRUE(args_of("engine_00461bf0").empty());
}

// The car and the platform both carry flag 0x02, so the class table at +0 has to tell them apart.
// It also separates the two objects that share the powerup list.
TEST_F(Gameplay, ASuspendedPlatformIsNotSmoothedButASuspendedCarIs) {
  rate(60);
  object(0x55F6BC, kTraffic, 0x5184E0, 0, 0, 0x02);
  object(0x56AF40, kPlatform, 0x5194F8, 0, 0, 0x02);
  object(0x56B830, kPowerup, 0x519684, 0, 0);
  object(0x56B830, kPowerup + 0x100, 0x519000, 0, 0);  // another class in the powerup list
  ai_moves(0x55F6BC, 64, 0);
  ai_moves(0x56B830, 64, 0);
  // The platforms move through their quick AI.
  const auto during = a.host.during;
  // The hook from ai_moves is captured by value, because this assignment replaces it; calling
  // through a.host.during instead would recurse.
  a.host.during = [&, during](const SeenCall& c) {
    during(c);
    if (c.name == "engine_00481110" && c.args.at(0) == 0x56AF40) a.put<std::int32_t>(kPlatform + 8, 64);
  };
  frame(1, 256);
  EXPECT_EQ(x_of(kTraffic), 0);
  EXPECT_EQ(x_of(kPowerup), 0);
  EXPECT_EQ(x_of(kPlatform), 64);
  EXPECT_EQ(x_of(kPowerup + 0x100), 64);
  // A speed of 256 covers the whole interval with no new step, so the smoothed objects arrive at
  // 64 rather than moving on to 128.
  frame(0, 256);
  EXPECT_EQ(x_of(kTraffic), 64);
  EXPECT_EQ(x_of(kPowerup), 64);
}

// After the first frame the object is shown at 0 while its true x is 256. The 5000 differs from
// what was shown, so putting the true state back must not overwrite it.
TEST_F(Gameplay, AnObjectMovedSinceItWasShownKeepsItsState) {
  rate(60);
  object(0x55F6BC, kTraffic, 0x5184E0, 0, 0);
  ai_moves(0x55F6BC, 256, 0);
  frame(1, 256);
  a.put<std::int32_t>(kTraffic + 8, 5000);  // a trigger moves it
  put_u32(kPause, 1);                        // the restore runs, no AI
  frame(0, 128);
  EXPECT_EQ(x_of(kTraffic), 5000);
}

TEST_F(Gameplay, WhilePausedOnlyTheEndCameraListAndActivePowerupsRun) {
  rate(30);
  put_u32(kPause, 1);
  put_u32(0x568658, 1);
  object(0x56B830, kPowerup, 0x519684, 0, 0);
  object(0x56B830, kPowerup + 0x100, 0x519000, 0, 0);
  // Only kPowerup has the halfword at +0xF6 set. Its table is 0x519684, whose entry at +12 gives
  // the expected call to 4b0000; the other object's entry, 0x4A0000, must not be called.
  a.put<std::uint16_t>(kPowerup + 0xF6, 1);
  put_u32(kPowerup + 0x100, 0x43000000);  // the active one's class table
  put_u32(0x43000000 + 12, 0x4A0000);
  put_u32(0x519684 + 12, 0x4B0000);
  replay();
  call(kUpdate);
  EXPECT_EQ(call_names(), join({kHead, engine({"480ff0", "4b0000"}), kTail}));
  EXPECT_EQ(args_of("engine_00480ff0"), (Calls{{0x55FA38}}));
  // The retail frame counter still advances by one while paused.
  EXPECT_EQ(u32(kRetailFrames), 1u);
}

TEST_F(Gameplay, AScriptedPauseAfterThePlayersAiSkipsTheRest) {
  rate(30);
  replay();
  // In replay this value stands for what the call leaves in the pause word. The update has to read
  // that word again after the call: the remaining eight calls of the AI sequence drop out, but the
  // tail still runs.
  a.services.scripted["engine_00480ff0"] = {1};
  call(kUpdate);
  EXPECT_EQ(call_names(), join({kHead, engine({"4498f0", "480fd0", "480fd0", "480ff0"}), kTail}));
  EXPECT_EQ(u32(kPause), 1u);
}

TEST_F(Gameplay, HorseLettersThenTheEndLevelMenuOnceAndNoTimeSelect) {
  rate(30);
  put_u32(0x533F38, 7);
  call(kUpdate);
  EXPECT_EQ(count("engine_0044e7e0"), 1);
  EXPECT_EQ(u32(0x56A8C0), 1u);
  EXPECT_EQ(u32(0x568630), 1u);
  call(kUpdate);
  EXPECT_EQ(count("engine_0044e540"), 0);
  // The word at 0x568630 holds the end-level menu back while it is 1. Once it is cleared, the next
  // update calls 44e540 and the one after does not call it again.
  put_u32(0x568630, 0);
  call(kUpdate);
  call(kUpdate);
  EXPECT_EQ(count("engine_0044e540"), 1);
  EXPECT_EQ(count("engine_0044e7e0"), 1);
  EXPECT_EQ(count("engine_0044e5c0"), 0);

  // Two updates in each mode show that 44e5c0 runs only once. Clearing 0x568618 first makes the
  // menu due again after the previous mode used it up.
  for (std::uint32_t mode : {5u, 8u, 9u}) {
    forget_calls();
    put_u32(0x533F38, mode);
    put_u32(0x568618, 0);
    call(kUpdate);
    call(kUpdate);
    EXPECT_EQ(count("engine_0044e5c0"), 1) << mode;
  }
  // Not while a replay plays or the front end shows something.
  forget_calls();
  put_u32(0x568618, 0);
  // The mode is still 9 and 0x568618 is clear, so only this answer keeps the menu away.
  a.host.answers["engine_004cde70"] = 0x101;
  call(kUpdate);
  EXPECT_EQ(count("engine_0044e5c0"), 0);
}

// The byte kept is at 0x56B164 + 0xF0 = 0x56B254, inside the second pad's record.
TEST_F(Gameplay, OnePlayerClearsTheSecondPadKeepingItsByteF0) {
  rate(30);
  put_u32(0x533F3C, 1);
  a.put<std::uint8_t>(0x56B254, 0x5A);
  // The host's clear wipes the byte too, so 0x5A survives only if the update saves it before the
  // call and writes it back afterwards.
  a.host.during = [this](const SeenCall& c) {
    if (c.name == "engine_004895c0") a.put<std::uint8_t>(0x56B254, 0);
  };
  call(kUpdate);
  EXPECT_EQ(args_of("engine_004895c0"), (Calls{{1}}));
  EXPECT_EQ(a.get<std::uint8_t>(0x56B254), 0x5A);
  forget_calls();
  // A nonzero word here keeps the second pad from being cleared, even with one player.
  put_u32(0x56A900, 1);
  call(kUpdate);
  EXPECT_EQ(count("engine_004895c0"), 0);
}

TEST_F(Gameplay, TheHorsePadExchangeEndsWithThePadsAsTheyWere) {
  rate(30);
  put_u32(0x533F38, 7);
  put_u32(0x56A854, 1);
  // The two pad records are 364 bytes each and adjacent: 0x56AFF8 + 364 = 0x56B164. Different
  // patterns in each word expose a partial or shifted copy.
  for (std::uint32_t i = 0; i < 364; i += 4) {
    put_u32(0x56AFF8 + i, 0x1000 + i);
    put_u32(0x56B164 + i, 0x2000 + i);
  }
  call(kUpdate);
  for (std::uint32_t i = 0; i < 364; i += 4) {
    ASSERT_EQ(u32(0x56AFF8 + i), 0x1000 + i);
    ASSERT_EQ(u32(0x56B164 + i), 0x2000 + i);
    // The copy at 0x568698 shows that the exchange took place; the first two checks alone would
    // also pass if nothing had been moved.
    ASSERT_EQ(u32(0x568698 + i), 0x2000 + i);
  }
}

// The object passed to 4805f0 is the head of the list at 0x56A960. A nonzero answer writes 2 to
// the level exit word at 0x56A8D0.
TEST_F(Gameplay, ADyingPlayerEndsTheLevel) {
  rate(30);
  put_u32(0x56A960, 0x46000000);
  a.host.answers["engine_004805f0"] = 1;
  call(kUpdate);
  EXPECT_EQ(args_of("engine_004805f0"), (Calls{{0x46000000}}));
  EXPECT_EQ(u32(0x56A8D0), 2u);
}

}  // namespace
}  // namespace plankrun::testing

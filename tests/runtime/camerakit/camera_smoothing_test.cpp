// The camera smoothing and its line validation, called by retail address on
// a guest camera that tracks a synthetic skater.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSmooth = 0x40E090;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000;
constexpr std::uint32_t kFrameStep = 0x56865C, kDistanceWord = 0x524A98, kLookOffsetY = 0x55F94C;
constexpr std::uint32_t kScratchOut = 0x7FF01700;

using V = std::vector<int>;

struct CameraSmoothing : KitsArena {
  CameraSmoothing() {
    a.put(kCamera + 0x3A4, kSkater);
    a.put(kCamera + 0x510, 100u);
    a.put(kFrameStep, 256);
    a.put(kSkater + 0x30B8, 1);  // in the air: the speed history stays
    a.put(kCamera + 0x5E8, 1000);
    a.put_i32s(kCamera + 0x444, {0x5184D8, 0, 0, 0, 4096});
    a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 1000, 0, 3972});
    a.put_i32s(kCamera + 0x3C0, {1 << 12, 2 << 12, 3 << 12});
  }
  void smooth(std::uint32_t rate = 311) { method(kSmooth, kCamera, rate); }
  // The shown orientation a slerp from the identity toward the follow
  // orientation at `t` gives.
  V blended_at(std::uint32_t t) {
    kits->camera_kit.slerp({0x5184D8, 0, 0, 0, 4096}, kits->camera_kit.copy_quaternion(kCamera + 0x458), t,
                           kScratchOut);
    return a.i32s(kScratchOut + 4, 4);
  }
  V shown() const { return a.i32s(kCamera + 0x448, 4); }
};

TEST_F(CameraSmoothing, TheSpeedHistoryGivesTheSpeedTermOnTheGround) {
  a.put(kSkater + 0x30B8, 0);
  a.put_i32s(kSkater + 0x4C, {101 << 12, 0, 0});  // capped at 100 units
  a.put_i32s(kCamera + 0x620, {409600, 409600, 409600, 409600, 409600, 0});  // the oldest drops out
  smooth();
  EXPECT_EQ(a.i32s(kCamera + 0x620, 6), (V{409600, 409600, 409600, 409600, 409600, 409600}));
  EXPECT_EQ(a.i32(kCamera + 0x61C), 60);
  EXPECT_EQ(a.i32(kCamera + 0x5D0), 120);  // half-way from 0 toward 4 x 60

  a.put(kSkater + 0x30B8, 1);  // airborne: no shift
  a.put_i32s(kCamera + 0x620, {1, 2, 3, 4, 5, 6});
  smooth();
  EXPECT_EQ(a.i32s(kCamera + 0x620, 6), (V{1, 2, 3, 4, 5, 6}));
}

TEST_F(CameraSmoothing, TheRateFollowsTheFrameAndTheCounters) {
  struct Case {
    int frame_step, counter, settle;
    std::uint32_t t;
  } cases[] = {
      {256, 1000, 0, 311}, {128, 1000, 0, 155}, {256, 2, 0, 711}, {256, 19, 0, 711},
      {256, 1, 0, 311},    {256, 20, 0, 311},   {256, 1000, 20, (260 * 1 / 20 + 51)},
  };
  for (const Case& c : cases) {
    a.put_i32s(kCamera + 0x444, {0x5184D8, 0, 0, 0, 4096});
    a.put(kFrameStep, c.frame_step);
    a.put(kCamera + 0x5E8, c.counter);
    a.put(kCamera + 0x670, c.settle);
    smooth();
    EXPECT_EQ(shown(), blended_at(c.t)) << c.frame_step << " " << c.counter;
  }
}

// From the fourth locked tick the follow orientation is pitched by -450,
// kept only over a clear line unless the cheat word skips the query.
TEST_F(CameraSmoothing, TheLockPitchIsKeptOverAClearLine) {
  a.put(kDistanceWord, 100);
  a.put(kCamera + 0x510, 5u);  // the shown orientation takes the follow one at once
  struct Case {
    int counter;
    std::uint32_t cheat, hit;
    bool pitched;
    std::size_t queries;
  } cases[] = {{3, 0, 0, false, 0}, {4, 0, 0, true, 1}, {4, 0, 0x1234, false, 1}, {4, 1, 0x1234, true, 0}};
  V start_at_query;
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_00466090") start_at_query = a.i32s(0x7FF01540, 3);
  };
  for (const Case& c : cases) {
    forget_calls();
    start_at_query.clear();
    a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 0, 0, 4096});
    a.put(kCamera + 0x60C, c.counter);
    a.put(0x56A86C, c.cheat);
    a.host.answers["engine_00466090"] = c.hit;
    a.put(0x567C74, 7u);
    smooth();
    EXPECT_EQ(a.i32(kCamera + 0x45C) < 0, c.pitched) << c.counter << c.cheat;
    EXPECT_EQ(args_of("engine_00466090").size(), c.queries);
    EXPECT_EQ(u32(0x567C74), c.queries == 0 ? 7u : 0u);
    if (c.queries != 0) {
      EXPECT_EQ(u32(0x7FF01540 + 104), c.hit);
      EXPECT_EQ(start_at_query, (V{1 << 12, 2 << 12, 3 << 12}));
    }
  }
}

// The full dip (timer above 6, strength 30) adds 392000 to the look
// offset's y word and 882000 to the camera offset's z.
TEST_F(CameraSmoothing, TheFullDipPullsTheCameraInAndTheLookDown) {
  a.put(kCamera + 0x510, 5u);
  a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 0, 0, 4096});
  a.put(kCamera + 0x5D4, std::uint8_t{1});
  a.put(kSkater + 0x2C68, 1u);
  a.put(kCamera + 0x5D8, 7);
  a.put(kCamera + 0x5E0, 45);
  smooth();
  EXPECT_EQ(a.i32(kCamera + 0x5E0), 30);
  EXPECT_EQ(a.i32(kLookOffsetY), 392000);
  EXPECT_EQ(a.i32s(kCamera + 0x08, 3), (V{1 << 12, 2 << 12, (3 << 12) + 882000}));
  EXPECT_EQ(a.i32s(kCamera + 0x63C, 3), (V{0, 392000, 0}));
  EXPECT_EQ(a.i32(kCamera + 0x5D8), 8);
  EXPECT_EQ(a.i32(kCamera + 0x5E4), 1);
  EXPECT_EQ(args_of("engine_0040c370"), (std::vector<std::vector<std::uint32_t>>{{kCamera}}));
}

TEST_F(CameraSmoothing, PlacementPutsTheEyeBehindTheTrackedPointAndKeepsItsMovement) {
  a.put(kCamera + 0x510, 5u);
  a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 0, 0, 4096});
  a.put(kDistanceWord, 200);
  a.put_i32s(kCamera + 0x08, {0, 0, 0});
  smooth();
  EXPECT_EQ(a.i32s(kCamera + 0x08, 3), (V{1 << 12, 2 << 12, (3 << 12) - (100 << 12)}));
  EXPECT_EQ(a.i32s(kCamera + 0x4C, 3), (V{1 << 12, 2 << 12, (3 << 12) - (100 << 12)}));
  EXPECT_EQ(a.i32s(kCamera + 0x470, 4), (V{0, 0, 0, 4096}));
}

// Without a tracked object the eye goes to the tracked point and turns
// half-way toward the look-at point; an almost vertical view (|F.y| above
// 4063) builds its basis on the x axis.
TEST_F(CameraSmoothing, WithoutATargetTheCameraTurnsTowardTheLookAtPoint) {
  a.put(kCamera + 0x3A4, 0u);
  a.put_i32s(kCamera + 0x4C, {9, 9, 9});
  // Find look directions whose unit vector has y = 4063 and 4064.
  for (const int wanted : {4063, 4064}) {
    int found_x = -1;
    for (int x = 1; x < 2000 && found_x < 0; ++x) {
      a.put_i32s(0x7FF01800, {x << 12, 4000 << 12, 0});
      kits->camera_kit.core.unit_vector(0x7FF01810, 0x7FF01800);
      if (a.i32(0x7FF01814) == wanted) found_x = x;
    }
    ASSERT_GE(found_x, 0) << wanted;
    a.put_i32s(kCamera + 0x3F0, {(1 + found_x) << 12, (2 + 4000) << 12, 3 << 12});
    a.put(kCamera + 0x3BC, std::uint8_t{1});
    smooth();
    EXPECT_EQ(a.i16(0x55F95A) == 0, wanted > 4063) << wanted;  // U.x is 0 only on the x-axis basis
    EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x3BC), 0);
    EXPECT_EQ(a.i32s(kCamera + 0x08, 3), (V{1 << 12, 2 << 12, 3 << 12}));
    EXPECT_EQ(a.i32s(kCamera + 0x4C, 3), (V{9, 9, 9}));
    EXPECT_EQ(shown(), a.i32s(0x7FF01404, 4));  // the raw flag lands on the target
  }
  a.put_i32s(kCamera + 0x444, {0x5184D8, 0, 0, 0, 4096});
  smooth();
  const V target = a.i32s(0x7FF01404, 4);
  kits->camera_kit.slerp({0x5184D8, 0, 0, 0, 4096}, {0x5184D8, static_cast<std::uint32_t>(target[0]),
                                                      static_cast<std::uint32_t>(target[1]),
                                                      static_cast<std::uint32_t>(target[2]),
                                                      static_cast<std::uint32_t>(target[3])},
                         2047, kScratchOut);
  EXPECT_EQ(shown(), a.i32s(kScratchOut + 4, 4));
}

}  // namespace
}  // namespace plankrun::testing

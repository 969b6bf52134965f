// The camera effects, called by retail address with the level's line
// queries scripted (no live host): each probe takes the hit body, the line
// length and the hit distance in that order.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kEffects = 0x40C370;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000;
constexpr std::uint32_t kScratchOut = 0x7FF01900;

using V = std::vector<int>;

struct CameraEffects : KitsArena {
  CameraEffects() {
    replay();
    a.put(kCamera + 0x3A4, kSkater);
    a.put(kCamera + 0x510, 100u);
    a.put(0x56865C, 256);
    a.put(0x524A98, 100);
    for (const std::uint32_t q : {0x444u, 0x458u, 0x494u}) a.put_i32s(kCamera + q, {0x5184D8, 0, 0, 0, 4096});
    a.put(kCamera + 0x558, -1);  // no ground seen: no capture
    a.put(kCamera + 0x550, std::uint8_t{0});
  }
  void effects() { method(kEffects, kCamera); }
  V follow() const { return a.i32s(kCamera + 0x45C, 4); }
  V slerped(V to, std::uint32_t t) {
    kits->camera_kit.slerp({0x5184D8, 0, 0, 0, 4096},
                           {0x5184D8, static_cast<std::uint32_t>(to[0]), static_cast<std::uint32_t>(to[1]),
                            static_cast<std::uint32_t>(to[2]), static_cast<std::uint32_t>(to[3])},
                           t, kScratchOut);
    return a.i32s(kScratchOut + 4, 4);
  }
};

TEST_F(CameraEffects, NothingHappensBeforeTick13OrWithoutASkater) {
  for (const std::uint32_t tracked : {kSkater, 0u}) {
    a.put(kCamera + 0x3A4, tracked);
    a.put(kCamera + 0x510, tracked == 0 ? 100u : 12u);
    effects();
    EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x550), 0);
    EXPECT_TRUE(call_names().empty());
  }
}

// The ground probe on phase 2: a hit at 0 gives 512, at 119 gives 0.
TEST_F(CameraEffects, TheGroundSampleGrowsAsTheGroundNears) {
  struct Case {
    int distance, sample;
  } cases[] = {{0, 512}, {60, 128}, {119, 0}, {120, 0}};
  a.put(kCamera + 0x4E0, std::int16_t{0});  // no rear probes
  for (const Case& c : cases) {
    forget_calls();
    a.put(kCamera + 0x550, std::uint8_t{1});
    a.put(kCamera + 0x534, std::int16_t{77});
    a.services.scripted["engine_00466090"] = {0x1234, 3000 << 12, c.distance};
    effects();
    EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x550), 2);
    EXPECT_EQ(a.i16(kCamera + 0x534), c.sample) << c.distance;
    EXPECT_EQ(a.i16(kCamera + 0x544), 77);
    EXPECT_EQ(a.i32(kCamera + 0x558), c.distance);
    EXPECT_EQ(u32(0x568638), 590u);
  }
  // A miss with the skater in the air leaves the ground sample at 512 and the distance at -1.
  a.put(kSkater + 0x30B8, 1);
  a.put(kCamera + 0x550, std::uint8_t{1});
  a.services.scripted["engine_00466090"] = {0, 0, 0};
  effects();
  EXPECT_EQ(a.i16(kCamera + 0x534), 512);
  EXPECT_EQ(a.i32(kCamera + 0x558), -1);
}

// A pair adding to 1 does not turn Q; a pair adding to -1 turns it by -1.
TEST_F(CameraEffects, OnlyActivePairsTurnTheFollowOrientation) {
  a.put(kCamera + 0x4D4, 0);                // no side probes
  a.put(kCamera + 0x4E0, std::int16_t{0});  // no rear probes
  kits->camera_kit.about_x(kScratchOut, 0xFFFFFFFFu);
  const V turned = a.i32s(kScratchOut + 4, 4);
  struct Case {
    int sample, before;
    bool turns;
  } cases[] = {{1, 0, false}, {0, 1, false}, {0, -1, true}, {-1, 0, true}};
  for (const Case& c : cases) {
    a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 0, 0, 4096});
    a.put(kCamera + 0x550, std::uint8_t{0});
    a.put_i16s(kCamera + 0x534, {c.sample});
    a.put_i16s(kCamera + 0x544, {c.before});
    effects();
    EXPECT_EQ(follow(), c.turns ? turned : (V{0, 0, 0, 4096})) << c.sample << " " << c.before;
  }
}

// With F = 256 the capture blends at 1536 and the follow step at 1511.
TEST_F(CameraEffects, TheCaptureAndFollowBlendsScaleWithTheFrame) {
  a.put(kCamera + 0x4D4, 0);
  a.put(kCamera + 0x4E0, std::int16_t{0});
  const V target{0, 1567, 0, 3784};
  for (const bool park : {true, false}) {
    a.put(kCamera + 0x4A8, std::uint8_t{0});
    a.put(kCamera + 0x558, 0);
    a.put(kCamera + 0x550, std::uint8_t{0});
    a.put(0x5614C4, static_cast<std::uint8_t>(park ? 1 : 0));
    a.put_i32s(kCamera + 0x45C, {target[0], target[1], target[2], target[3]});
    effects();
    EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x4A8), 1);
    EXPECT_EQ(follow(), slerped(target, park ? 1536 : 1511)) << park;
    EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x4A9), 1);  // the snap-behind request, not bailing
  }
}

}  // namespace
}  // namespace plankrun::testing

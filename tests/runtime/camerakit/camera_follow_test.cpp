// Follow mode and mode 2, called by retail address on a guest camera that
// tracks a synthetic skater record.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "runtime/options/free_look.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kFollow = 0x410610, kMode2 = 0x4113F0;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000;
constexpr std::uint32_t kFirstSkater = 0x56A858;
constexpr int kUnit = 1 << 24;
constexpr int kAlongX = 4095 * 4096;  // the direction of a motion along +x

using V = std::vector<int>;
namespace freelook = runtime::freelook;
namespace framepacing = runtime::framepacing;

struct CameraFollow : KitsArena {
  CameraFollow() {
    a.put(kCamera + 0x3A4, kSkater);
    a.put(kCamera + 0x504, 1u);
    a.put(kCamera + 0x510, 100u);
    a.put_i32s(kCamera + 0x458, {0x5184D8, 0, 0, 0, 4096});
    a.put(kCamera + 0x5E8, 1000);
    moving_along_x(100);
    up(0, -4096, 0);
  }
  ~CameraFollow() override {
    freelook::state() = freelook::FreeLookState{};
    framepacing::pacing() = framepacing::PacingRecord{};
  }
  // The tracked point moved `units` whole units along +x this frame.
  void moving_along_x(int units) {
    a.put_i32s(kCamera + 0x3B0, {0, 0, 0});
    a.put_i32s(kCamera + 0x3C0, {units << 12, 0, 0});
  }
  void up(int x, int y, int z) { a.put_i32s(kSkater + 0x310C, {x, y, z}); }
  void state(int physics) { a.put(kSkater + 0x30B8, physics); }
  // All three behind vectors.
  void behind(V v) {
    for (const std::uint32_t at : {0x5B8u, 0x5C4u, 0x610u}) a.put_i32s(kCamera + at, {v[0], v[1], v[2]});
  }
  V current() const { return a.i32s(kCamera + 0x5B8, 3); }
  bool locked() const { return a.get<std::uint8_t>(kCamera + 0x5D4) != 0; }
  void follow() { method(kFollow, kCamera); }
};

TEST_F(CameraFollow, ANoTargetCameraIsLeftUntouched) {
  a.put(kCamera + 0x3A4, 0u);
  behind({1, 2, 3});
  follow();
  EXPECT_EQ(current(), (V{1, 2, 3}));
  EXPECT_EQ(a.i32s(kCamera + 0x458, 5), (V{0x5184D8, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i32(kCamera + 0x5E8), 1000);
}

// A tilted skater in physics state 2 locks; |up.y| 3571 is tilted, 3572 not.
TEST_F(CameraFollow, TheTiltLimitDecidesTheLock) {
  struct Case {
    int up_y;
    std::uint32_t mode;
    bool lock;
  } cases[] = {{3571, 1, true}, {-3571, 1, true}, {3572, 1, false}, {-3572, 1, false}, {0, 25, false}};
  for (const Case& c : cases) {
    a.put(kCamera + 0x5D4, std::uint8_t{0});
    a.put(kCamera + 0x60C, 0);
    a.put(kCamera + 0x504, c.mode);
    state(2);
    up(1000, c.up_y, 0);
    follow();
    EXPECT_EQ(locked(), c.lock) << c.up_y;
    EXPECT_EQ(a.i32(kCamera + 0x60C), c.lock ? 1 : 0) << c.up_y;
  }
}

// The lock aims along the motion for its first three ticks, then straight
// down; only its first tick counts on the skater, and only with +0x2DDC set.
TEST_F(CameraFollow, LockedTicksAimAlongTheMotionThenDown) {
  a.put(kSkater + 0x2DDC, 1u);
  state(2);
  up(0, -3000, 0);
  behind({kAlongX, 0, 0});
  for (int tick = 1; tick <= 4; ++tick) {
    follow();
    EXPECT_EQ(a.i32(kCamera + 0x60C), tick);
    EXPECT_EQ(a.i32(kSkater + 0x3058), 1) << tick;
    EXPECT_EQ(a.i32(kCamera + 0x5E8), 0);
    EXPECT_EQ(current(), tick < 4 ? (V{kAlongX, 0, 0}) : (V{kAlongX / 2, kUnit / 2, 0})) << tick;
  }
  a.put(kCamera + 0x5D4, std::uint8_t{0});
  a.put(kCamera + 0x60C, 0);
  a.put(kSkater + 0x2DDC, 0u);
  follow();
  EXPECT_TRUE(locked());
  EXPECT_EQ(a.i32(kSkater + 0x3058), 1);
}

TEST_F(CameraFollow, AtTheHighFrameRateTheLockCountsTheFramesTicks) {
  framepacing::pacing().fine_steps = true;
  a.put(0x56A940, 2u);
  state(2);
  up(0, -3000, 0);
  behind({kAlongX, 0, 0});
  follow();
  EXPECT_EQ(current(), (V{kAlongX, 0, 0}));
  follow();  // the counter reaches 4
  EXPECT_EQ(current(), (V{kAlongX / 2, kUnit / 2, 0}));
}

// Outside a lock the motion direction (here +x) is taken unless
// |g| with its low 12 bits cleared is above 2000 x 4096, or the motion is
// shorter than 5 units.
TEST_F(CameraFollow, SteepAndShortMotionsKeepTheBehindDirection) {
  state(0);
  follow();
  const V f = a.i32s(0x7FF01270, 3);
  ASSERT_EQ(f, (V{kAlongX, 0, 0}));
  struct Case {
    int up_x, units;
    bool taken;
  } cases[] = {{2001, 100, true}, {2002, 100, false}, {-2002, 100, false}, {-2001, 100, true}, {0, 4, false},
               {0, 5, true}};
  for (const Case& c : cases) {
    behind({0, 0, kUnit});
    moving_along_x(c.units);
    up(c.up_x, -3000, 0);
    follow();
    EXPECT_EQ(current(), c.taken ? (V{kAlongX / 2, 0, kUnit / 2}) : (V{0, 0, kUnit})) << c.up_x << " " << c.units;
  }
}

// |g| = 2001 x 4096 - 1 still counts as not steep: only its whole 4096ths do.
TEST_F(CameraFollow, TheSteepTestIgnoresTheLow12Bits) {
  state(0);
  a.put_i32s(kCamera + 0x3C0, {100 << 12, 0, 37 << 12});
  follow();
  const V f = a.i32s(0x7FF01270, 3);
  ASSERT_EQ(f[0] % 4096, 0);
  ASSERT_EQ(f[2] % 4096, 0);
  const int fx = f[0] / 4096, fz = f[2] / 4096;
  for (const int g : {2001 * 4096 - 1, 2001 * 4096}) {
    // An up vector with fx * ux + fz * uz = g.
    int ux = 0, uz = 0;
    bool found = false;
    for (ux = -4096; ux <= 4096 && !found; ++ux) {
      const long long rest = static_cast<long long>(g) - static_cast<long long>(fx) * ux;
      if (fz != 0 && rest % fz == 0) {
        uz = static_cast<int>(rest / fz);
        found = true;
      }
    }
    --ux;
    ASSERT_TRUE(found);
    behind({0, kUnit, 0});
    up(ux, -3000, uz);
    follow();
    ASSERT_EQ(kits->camera_kit.math.dot_q12(0x7FF01270, 0x7FF01230), g);
    EXPECT_EQ(current() != (V{0, kUnit, 0}), g < 2001 * 4096) << g;
  }
}

TEST_F(CameraFollow, TheStartSnapIsOnlyForPlayerSkatersEarlyOn) {
  a.put_i32s(kSkater + 0x30F4, {0, 0, 4096});
  struct Case {
    std::uint32_t tick, first_player;
    bool snapped;
  } cases[] = {{11, kSkater, true}, {12, kSkater, false}, {0, 0x1234, false}};
  for (const Case& c : cases) {
    a.put(kCamera + 0x510, c.tick);
    a.put(kFirstSkater, c.first_player);
    a.put(kCamera + 0x4A9, std::uint8_t{1});  // the smoothing holds, the snap does not
    behind({kUnit, 0, 0});
    follow();
    const V expected = c.snapped ? V{0, 0, -kUnit} : V{kUnit, 0, 0};
    for (const std::uint32_t at : {0x5B8u, 0x5C4u, 0x610u}) EXPECT_EQ(a.i32s(kCamera + at, 3), expected) << c.tick;
  }
}

// The behind direction (+z) level against world up gives the identity; the
// yaw offset and free look's yaw turn it about y.
TEST_F(CameraFollow, ModeTwoSteersWithoutATargetAndTurnsByTheYaw) {
  struct Case {
    int yaw_offset, free_look_yaw;
    V orientation;
  } cases[] = {{0, 0, {0, 0, 0, 4096}}, {1024, 0, {0, 2896, 0, 2896}}, {0x10400, 0, {0, 2896, 0, 2896}},
               {512, 512, {0, 2896, 0, 2896}}};
  a.put(kCamera + 0x3A4, 0u);
  for (const Case& c : cases) {
    freelook::state().active = c.free_look_yaw != 0;
    freelook::state().look[0].yaw = c.free_look_yaw;
    a.put(kCamera + 0x5B4, c.yaw_offset);
    a.put(kCamera + 0x5D4, std::uint8_t{1});
    behind({0, 0, kUnit});
    moving_along_x(4);  // too short to take
    method(kMode2, kCamera);
    EXPECT_FALSE(locked());
    EXPECT_EQ(a.i32s(kCamera + 0x45C, 4), c.orientation) << c.yaw_offset;
    EXPECT_EQ(a.i32s(kCamera + 0x610, 3), (V{0, 0, kUnit}));
  }
}

}  // namespace
}  // namespace plankrun::testing

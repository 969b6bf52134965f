// Camera resets, the tripod rotation and death mode, called by retail
// address on a guest camera and skater.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/free_look.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Runs the camera's reset, its reset with settling, the tripod rotation and death mode against one
// prepared camera and skater. A reset picks the skater, derives a view direction and an
// orientation, and copies that orientation to the other orientations the camera holds; settling
// then steps the camera through its virtual update. Death mode keeps its own frame counter at
// camera + 0x570 and blends position and orientation from call to call. Most expectations are read
// back from the camera by offset, with hooks where a value matters during a call.
constexpr std::uint32_t kReset = 0x40C1A0, kResetAndSettle = 0x410C40, kTripod = 0x4103E0, kDeath = 0x410C90;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000, kCameraVtable = 0x5184B8;
constexpr std::uint32_t kCurrentSkater = 0x56A954, kFirstSkater = 0x56A858;

using V = std::vector<int>;
namespace freelook = runtime::freelook;

// The camera needs a vtable in guest memory, because settling calls its update through slot 3. It
// tracks the skater from the start and belongs to player 1; tests that need no skater, or another
// player, overwrite those words.
struct CameraResets : KitsArena {
  CameraResets() {
    a.put(kCamera, kCameraVtable);
    a.put(kCameraVtable + 12, 0x40F850u);  // slot 3: the camera update
    a.put(kCamera + 0x3A4, kSkater);
    a.put<std::uint16_t>(kCamera + 0xC8, 1);
    a.put(kCamera + 0x504, 24u);
    a.put(kCamera + 0x510, 100u);
    // Each orientation is five words: a vtable address, then x, y, z and w, with w = 4096 for the
    // identity.
    for (const std::uint32_t q : {0x444u, 0x458u, 0x46Cu, 0x494u, 0x580u, 0x5A0u}) {
      a.put_i32s(kCamera + q, {0x5184D8, 0, 0, 0, 4096});
    }
    a.put_i32s(kSkater + 0x08, {10 << 12, 20 << 12, 30 << 12});
    a.put_i32s(kSkater + 0x4C, {1, 2, 3});
    a.put_i16s(kSkater + 0x2E58, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put_i32s(kSkater + 0x310C, {0, -4096, 0});
    a.put(kFirstSkater, kSkater);
  }
  // Free look state is shared by the whole process, so it is put back to its defaults after each
  // test.
  ~CameraResets() override { freelook::state() = freelook::FreeLookState{}; }
  // Skips the vtable word and returns x, y, z and w.
  V components(std::uint32_t q) const { return a.i32s(kCamera + q + 4, 4); }
};

TEST_F(CameraResets, ResetAimsBehindTheSkaterAndCommits) {
  method(kReset, kCamera);
  // A unit direction of -4096 along z multiplied by 4096 again gives -(1 << 24).
  EXPECT_EQ(a.i32s(kCamera + 0x5B8, 3), (V{0, 0, -(1 << 24)}));
  EXPECT_EQ(a.i32s(kCamera + 0x5C4, 3), (V{0, 0, -(1 << 24)}));
  EXPECT_EQ(a.i32s(kCamera + 0x3C0, 3), (V{10 << 12, 20 << 12, 30 << 12}));
  EXPECT_EQ(a.i32s(kCamera + 0x3B0, 3), (V{10 << 12, 20 << 12, 30 << 12}));
  EXPECT_EQ(u32(0x55FA3C), 1u);
  const V follow = components(0x458);
  EXPECT_NE(follow, (V{0, 0, 0, 4096}));  // turned to face -z
  // The orientation that was just computed must reach the other three at once; the identity they
  // started with would show a missed copy.
  for (const std::uint32_t q : {0x444u, 0x46Cu, 0x494u}) EXPECT_EQ(components(q), follow) << q;
  EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x4A8), 1);
  EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x4A9), 0);
  EXPECT_EQ(a.i32s(0x55F7CC + 164, 3), (V{0, 0, 0}));  // the eye of player 1's viewport: the camera position
}

// Neither a tracked object nor a current skater: straight back along -z,
// and a settle makes no virtual call.
TEST_F(CameraResets, WithoutAnySkaterTheResetLooksDownMinusZ) {
  a.put(kCamera + 0x3A4, 0u);
  a.put(kCurrentSkater, 0u);
  // With no skater to supply a vector, the sevens would turn up in the direction if the routine
  // read this scratch area without filling it first.
  a.put_i32s(0x7FF01240, {7, 7, 7});  // stale scratch is not taken
  method(kResetAndSettle, kCamera);
  EXPECT_EQ(a.i32s(kCamera + 0x610, 3), (V{0, 0, -4096}));
  EXPECT_EQ(a.i32s(kCamera + 0x5B8, 3), (V{0, 0, -(1 << 24)}));
  EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x3AC), 1);
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
  EXPECT_TRUE(args_of("vcall_0040f850").empty());
}

// The camera stores the current skater as its tracked object, so the later position copies come
// from that skater.
TEST_F(CameraResets, ResetAdoptsTheCurrentSkaterWhenItTracksNone) {
  a.put(kCamera + 0x3A4, 0u);
  a.put(kCurrentSkater, kSkater);
  method(kReset, kCamera);
  EXPECT_EQ(u32(kCamera + 0x3A4), kSkater);
  EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x3AC), 1);
  EXPECT_EQ(a.i32s(kCamera + 0x3C0, 3), (V{10 << 12, 20 << 12, 30 << 12}));
}

TEST_F(CameraResets, SettlingStepsTheCameraTenTimesWithTheSkaterHeld) {
  std::vector<V> velocities;
  // The skater starts with velocity (1, 2, 3). Sampling inside the virtual call proves it is zero
  // during all ten steps, which a check after the return could not show.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "vcall_0040f850") velocities.push_back(a.i32s(kSkater + 0x4C, 3));
  };
  method(kResetAndSettle, kCamera);
  EXPECT_EQ(args_of("vcall_0040f850"), (std::vector<std::vector<std::uint32_t>>(10, {kCamera})));
  EXPECT_EQ(velocities, (std::vector<V>(10, V{0, 0, 0})));
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
}

TEST_F(CameraResets, FreeLookIsResetOnlyWhenOnAndForPlayersZeroAndOne) {
  struct Case {
    bool enabled;
    std::uint16_t player;
    int yaw_after;
  } cases[] = {{true, 1, 0}, {false, 1, 30}, {true, 2, 30}};
  // Every case looks at the yaw of player 1, whatever the camera's player number is. With player 2
  // the test therefore shows that the reset leaves that entry alone.
  for (const Case& c : cases) {
    freelook::state() = freelook::FreeLookState{};
    freelook::state().enabled = c.enabled;
    freelook::state().look[1].yaw = 30;
    a.put(kCamera + 0xC8, c.player);
    method(kReset, kCamera);
    EXPECT_EQ(freelook::state().look[1].yaw, c.yaw_after) << c.enabled << c.player;
  }
}

TEST_F(CameraResets, TheTripodTakesTheSkatersBasis) {
  a.put_i32s(kSkater + 0x30F4, {0, 0, 4096});
  a.put_i16s(kSkater + 0x118, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  method(kTripod, kCamera);
  for (const std::uint32_t at : {0x5B8u, 0x5C4u, 0x610u}) EXPECT_EQ(a.i32s(kCamera + at, 3), (V{0, 0, 4096}));
  // Columns: side, down, ahead, from the forward vector shifted down by 12.
  EXPECT_EQ(a.i16s(0x55F958, 9), (V{1, 0, 0, 0, 4096, 0, 0, 0, 1}));
  EXPECT_EQ(components(0x458), (V{0, 0, 0, 4096}));
}

// The camera starts 30/130 of the way from the end toward the start and
// arrives at frame 30; frame 31 returns to mode 1 at fraction 4232.
TEST_F(CameraResets, DeathModeMovesOntoTheSkaterInThirtyOneFrames) {
  a.put_i32s(kCamera + 0x574, {1300 << 12, 0, -(1300 << 12)});
  a.put_i32s(kCamera + 0x5A4, {0, 2896, 0, 2896});
  method(kDeath, kCamera);
  // The step truncates: (5324800 - 40960) / 130 = 40644. Thirty steps from the end give x = 40960
  // + 1219320 = 1260280 on the first frame.
  const int end_x = 10 << 12, step = ((1300 << 12) - end_x) / 130;
  EXPECT_EQ(a.i32s(kCamera + 0x594, 3), (V{10 << 12, 20 << 12, 30 << 12}));
  EXPECT_EQ(a.i32(kCamera + 0x08), end_x + 30 * step);
  EXPECT_EQ(components(0x444), (V{0, 0, 0, 4096}));
  EXPECT_EQ(u32(kCamera + 0x570), 1u);
  EXPECT_TRUE(assertions().empty());

  // Skips to the last regular frame, where position and orientation must equal their end values
  // exactly while the mode is still 24.
  a.put(kCamera + 0x570, 30u);
  method(kDeath, kCamera);
  EXPECT_EQ(a.i32s(kCamera + 0x08, 3), (V{10 << 12, 20 << 12, 30 << 12}));
  EXPECT_EQ(components(0x444), (V{0, 2896, 0, 2896}));
  EXPECT_EQ(u32(kCamera + 0x504), 24u);

  // The counter is now 31, and 4096 * 31 / 30 = 4232, a fraction past the full 4096. The position
  // stays on the end, but the orientation is blended with that larger fraction.
  method(kDeath, kCamera);
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
  EXPECT_EQ(u32(kCamera + 0x570), 31u);
  EXPECT_EQ(a.i32s(kCamera + 0x08, 3), (V{10 << 12, 20 << 12, 30 << 12}));
  // The same blend by the slerp at 4232 directly.
  const V at_31 = components(0x444);
  kits->camera_kit.slerp({0x5184D8, 0, 0, 0, 4096}, {0x5184D8, 0, 2896, 0, 2896}, 4232, 0x7FF01600);
  EXPECT_EQ(at_31, a.i32s(0x7FF01604, 4));
}

// The first call has no first skater and raises one assertion. The second has a skater in both
// slots but a null tracked pointer, which matches neither, and raises two.
TEST_F(CameraResets, DeathModeReportsAMissingOrForeignSkater) {
  a.put(kFirstSkater, 0u);
  method(kDeath, kCamera);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524C50}));
  EXPECT_EQ(u32(0x568638), 3889u);
  EXPECT_EQ(a.bytes(0x56881C, 7), std::string("camera\0", 7));

  forget_calls();
  a.put(kFirstSkater, kSkater);
  a.put(0x56A85C, kSkater + 0x4000);
  a.put(kCamera + 0x570, 0u);
  a.put(kCamera + 0x3A4, 0u);
  a.put_i32s(kCamera + 0x08, {5, 6, 7});
  // Covers the low 64 KiB, where offsets from the null tracked pointer would fall.
  a.refuse(0, 0x10000);
  method(kDeath, kCamera);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524C74, 0x524C50}));
  // This end was written by the first call, while the camera still tracked the skater; the second
  // call leaves it as it was.
  EXPECT_EQ(a.i32s(kCamera + 0x594, 3), (V{10 << 12, 20 << 12, 30 << 12}));  // the last end stays
}

}  // namespace
}  // namespace plankrun::testing

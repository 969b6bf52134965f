// The viewport commit, called by retail address on a guest camera object.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kCommit = 0x40BE70;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000, kCameraPlayer = 0x55FA3C;
constexpr std::uint32_t kView1 = 0x55F7CC + 164;

using V = std::vector<int>;

struct ViewportCommit : KitsArena {
  ViewportCommit() {
    a.put(kCameraPlayer, 1u);
    a.put(kCamera + 0x3A4, kSkater);
    a.put_i32s(kCamera + 0x08, {10 << 12, 20 << 12, 30 << 12});  // position
    a.put_i32s(kCamera + 0x63C, {1 << 12, 0, 0});                // look offset
    a.put_i32s(kCamera + 0x3C0, {8 << 12, 8 << 12, 8 << 12});    // tracked position
    a.put_i32s(kCamera + 0x3F0, {5 << 12, 6 << 12, 7 << 12});    // look-at point
    a.put_i32s(0x55F948, {0, 1 << 12, 0});                       // look-offset vector
    a.put_i32s(kCamera + 0x448, {0, 0, 0, 4096});                // orientation
  }
  void state(int physics) { a.put(kSkater + 0x30B8, physics); }
};

TEST_F(ViewportCommit, TheEyeLookAtAndMatrixGoToTheCurrentPlayersRecord) {
  state(0);
  method(kCommit, kCamera);
  EXPECT_EQ(a.i32s(kView1, 3), (V{11, 20, 30}));
  EXPECT_EQ(a.i32s(kView1 + 0x10, 3), (V{5, 7, 7}));
  EXPECT_EQ(a.i16s(kView1 + 0x30, 9), (V{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i32s(kView1 + 0x44, 3), (V{11, 20, 30}));
  EXPECT_EQ(a.i32s(kCamera + 0x650, 4), (V{0, 0, 0, 4096}));
  EXPECT_EQ(a.i32s(kCamera + 0x660, 3), (V{3 << 12, 12 << 12, 22 << 12}));
}

// In physics state 5 the eye keeps its last offset from the tracked position
// and the orientation its last value.
TEST_F(ViewportCommit, PhysicsStateFiveHoldsTheViewpoint) {
  state(0);
  method(kCommit, kCamera);
  state(5);
  a.put_i32s(kCamera + 0x3C0, {100 << 12, 8 << 12, 8 << 12});
  a.put_i32s(kCamera + 0x08, {0, 0, 0});
  a.put_i32s(kCamera + 0x448, {0, 2896, 0, 2896});
  method(kCommit, kCamera);
  EXPECT_EQ(a.i32s(kView1, 3), (V{103, 20, 30}));
  EXPECT_EQ(a.i32s(kCamera + 0x448, 4), (V{0, 0, 0, 4096}));
  a.put(kCamera + 0x3A4, 0u);  // without a target the camera always refreshes
  a.put_i32s(kCamera + 0x448, {0, 2896, 0, 2896});
  method(kCommit, kCamera);
  EXPECT_EQ(a.i32s(kView1, 3), (V{1, 0, 0}));
  EXPECT_EQ(a.i32s(kCamera + 0x650, 4), (V{0, 2896, 0, 2896}));
}

TEST_F(ViewportCommit, TheEyeIsInWholeUnitsRoundedDown) {
  state(0);
  a.put_i32s(kCamera + 0x63C, {0, 0, 0});
  a.put_i32s(kCamera + 0x08, {4095, -1, -4097});
  method(kCommit, kCamera);
  EXPECT_EQ(a.i32s(kView1, 3), (V{0, -1, -2}));
}

}  // namespace
}  // namespace plankrun::testing

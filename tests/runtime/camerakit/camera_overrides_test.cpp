// The camera's override words, window size and their one save slot, the
// blend value, the flag clear and the competition-intro query, called by
// retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kCamera = 0x20000000;
constexpr std::uint32_t kSetBoth = 0x40BCE0, kSetA = 0x40BD00, kSetB = 0x40BD10, kWidth = 0x40BD20;
constexpr std::uint32_t kHeight = 0x40BD30, kPush = 0x40C070, kPop = 0x40C0E0, kPushB = 0x40C130, kPopB = 0x40C170;

using V = std::vector<int>;

struct CameraOverrides : KitsArena {
  CameraOverrides() {
    method(kSetBoth, kCamera, 0xFFFFFFFFu);
    method(kWidth, kCamera, 0x10200u);  // only the low 16 bits are kept
    method(kHeight, kCamera, 784u);
    a.put(kCamera + 0x4E0, std::int16_t{1384});
  }
  // Override A, override B, then width, height and rear switch.
  V live() const {
    return {a.i32s(kCamera + 0x4D4, 1)[0], a.i32s(kCamera + 0x4D8, 1)[0], a.i16(kCamera + 0x4DC),
            a.i16(kCamera + 0x4DE), a.i16(kCamera + 0x4E0)};
  }
};

TEST_F(CameraOverrides, OneSaveSlotThatASecondPushOverwrites) {
  EXPECT_EQ(live(), (V{-1, -1, 512, 784, 1384}));
  method(kPush, kCamera);
  EXPECT_EQ(live(), (V{0, 0, 0, 0, 0}));
  method(kPop, kCamera);
  EXPECT_EQ(live(), (V{-1, -1, 512, 784, 1384}));
  method(kPush, kCamera);
  method(kPush, kCamera);  // saves the cleared values over the first
  method(kPop, kCamera);
  EXPECT_EQ(live(), (V{0, 0, 0, 0, 0}));
  method(kPop, kCamera);  // a pop leaves the slot as it was
  EXPECT_EQ(live(), (V{0, 0, 0, 0, 0}));
}

TEST_F(CameraOverrides, TheBGroupLeavesOverrideAAndTheWidth) {
  method(kSetA, kCamera, 7u);
  method(kSetB, kCamera, 9u);
  method(kPushB, kCamera);
  EXPECT_EQ(live(), (V{7, 0, 512, 0, 0}));
  method(kSetA, kCamera, 8u);
  method(kPopB, kCamera);
  EXPECT_EQ(live(), (V{8, 9, 512, 784, 1384}));
}

TEST_F(CameraOverrides, BlendValueFlagAndIntroQuery) {
  a.put(kCamera + 0x40C, 12u);
  EXPECT_EQ(method(0x40F1F0, kCamera), 12u);
  a.put(kCamera + 0x418, 0xFFFFFFFFu);
  method(0x40F130, kCamera);
  EXPECT_EQ(u32(kCamera + 0x418), 0xFFFF00FFu);
  for (const std::uint32_t mode : {23u, 22u, 0x117u}) {
    a.put(kCamera + 0x504, mode);
    EXPECT_EQ(method(0x4113E0, kCamera), mode == 23 ? 1u : 0u) << mode;
  }
}

}  // namespace
}  // namespace plankrun::testing

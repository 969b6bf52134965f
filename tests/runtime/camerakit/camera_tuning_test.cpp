// The camera tuning block's initialisers and the camera-point clears, called
// by retail address.

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

// Runs constant-writing routines and two clear routines by address in a KitsArena, then compares
// guest memory with expected values. The first test fills the block with a marker before each
// pass, so values left by one entry style cannot satisfy the other. The second runs the routines
// once, snapshots the block and checks that the clears leave it unchanged.
struct CameraTuning : KitsArena {
  // Every initialiser, by its entry and again by itself.
  void run_all(bool by_entry) {
    // Bodies sit 0x30 apart, each entry 0x10 before its body, so the first pair is 0x40ED70 and
    // 0x40ED80.
    for (std::uint32_t at = 0x40ED80; at <= 0x40F0B0; at += 0x30) call(by_entry ? at - 0x10 : at);
  }
};

TEST_F(CameraTuning, StartUpLaysTheConstantTriples) {
  for (const bool by_entry : {true, false}) {
    for (std::uint32_t at = 0x55F750; at < 0x55FA14; at += 4) put_u32(at, 0xDDDDDDDDu);
    run_all(by_entry);
    EXPECT_EQ(a.i16(0x55F750), 600);
    EXPECT_EQ(a.i16(0x55F752), 0);
    EXPECT_EQ(a.i16(0x55F754), 600);
    EXPECT_EQ(a.get<std::uint8_t>(0x55F9BC), 3);
    EXPECT_EQ(a.get<std::uint8_t>(0x55F9BD), 0);
    EXPECT_EQ(a.get<std::uint8_t>(0x55F9BE), 3);
    EXPECT_EQ(a.get<std::uint8_t>(0x55F9BF), 0xDD);  // the byte after the decays is not written
    EXPECT_EQ(a.i16s(0x55F788, 3), (std::vector<int>{0, 0, 30}));
    EXPECT_EQ(a.i16s(0x55F792, 3), (std::vector<int>{25, 0, 50}));
    EXPECT_EQ(a.i16s(0x55F990, 3), (std::vector<int>{0, 0, 25}));
    // Read as signed, this word is -28000 << 12.
    EXPECT_EQ(u32(0x55F760), 0xF92A0000u);
    EXPECT_EQ(a.i32s(0x55F7A8, 3), (std::vector<int>{0, -400 << 12, 0}));
    EXPECT_EQ(a.i32s(0x55F798, 3), (std::vector<int>{0, -160 << 12, -950 << 12}));
    EXPECT_EQ(a.i32s(0x55F9D0, 3), (std::vector<int>{0, -110 << 12, 0}));
    EXPECT_EQ(a.i32s(0x55F9B0, 3), (std::vector<int>{0, -2250 << 12, 400 << 12}));
  }
}

TEST_F(CameraTuning, LevelClearsResetThePointsAndTheSettingsOnly) {
  run_all(false);
  const std::vector<int> block = a.i32s(0x55F750, (0x55FA14 - 0x55F750) / 4);
  put_u32(0x55FAE4, 7);
  call(0x411EF0);
  EXPECT_EQ(u32(0x55FAE4), 0u);
  // The word is set again because the first clear already zeroed it.
  put_u32(0x55FAE4, 7);
  call(0x411F00);
  EXPECT_EQ(u32(0x55FAE4), 0u);
  EXPECT_EQ(a.i32s(0x524A40, 3), (std::vector<int>{290, 150, -108}));
  EXPECT_EQ(a.i32s(0x55F750, (0x55FA14 - 0x55F750) / 4), block);
}

}  // namespace
}  // namespace plankrun::testing

/*
 * Tests the start-up routine that fills a table of signed 16-bit depth offsets, one for each pair
 * of level and model. One test samples known entries. The other fills the table and a guard word
 * on either side with junk, runs the routine, and checks the guards, the number of nonzero entries
 * and their sum.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kStartup = 0x4D2DA0;
constexpr std::uint32_t kTable = 0x5808AC, kTableEnd = 0x58F30C;

struct ModelDepthOffsets : RenderNatives {
  // A row is 2000 halfwords long: level 4, model 792 is halfword 8792, at kTable + 17584. A model
  // of 2000 or more would read from the next level.
  int offset(std::uint32_t level, std::uint32_t model) const { return a.i16(kTable + 2 * (2000 * level + model)); }
};

TEST_F(ModelDepthOffsets, StartUpStoresTheDefaultsOfEachLevel) {
  native(kStartup).thunk.words0();
  struct Case {
    std::uint32_t level, model;
    int value;
  };
  const Case cases[] = {
      {0, 420, 4096}, {0, 400, -16},  {0, 135, 128},  {1, 425, 3840},  {1, 1127, 256}, {2, 689, 16},
      {3, 15, 8192},  {3, 724, -32},  {4, 792, 96},   {4, 791, 80},    {4, 690, -24},  {4, 781, -8},
      {5, 644, 32},   {5, 811, 256},  {6, 459, 128},  {7, 516, -64},   {9, 297, 1},    {11, 26, -48},
      {11, 39, 256},  {12, 94, -64},  {12, 162, 128}, {4, 793, 0},     {0, 0, 0},      {1, 1999, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(offset(c.level, c.model), c.value) << c.level << " " << c.model;
}

TEST_F(ModelDepthOffsets, StartUpClearsEverythingElseAndNothingBeyond) {
  // An entry that start-up failed to write would read as -1, which upsets both the count and the
  // sum below.
  for (std::uint32_t address = kTable - 4; address < kTableEnd + 4; address += 4) a.put(address, std::uint32_t{0xFFFFFFFF});
  native(kStartup).thunk.words0();
  EXPECT_EQ(u32(kTable - 4), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kTableEnd), 0xFFFFFFFFu);
  int set = 0;
  long long sum = 0;
  for (std::uint32_t level = 0; level < 15; ++level) {
    for (std::uint32_t model = 0; model < 2000; ++model) {
      const int value = offset(level, model);
      if (value != 0) ++set;
      sum += value;
      // These levels hold no offsets; checking them entry by entry names the level and model of a
      // misplaced one.
      if (level == 8 || level == 10 || level == 13 || level == 14) {
        EXPECT_EQ(value, 0) << level << " " << model;
      }
    }
  }
  EXPECT_EQ(set, 126);
  // The sums of levels 0, 1, 2, 3, 4, 5, 6, 7, 9, 11 and 12.
  EXPECT_EQ(sum, 12768 + 11456 + 240 + 8512 + 192 + 5408 + 2944 - 64 + 7 + 544 + 128);
}

}  // namespace
}  // namespace plankrun::testing

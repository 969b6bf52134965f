#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kUpdate = 0x462170;
constexpr std::uint32_t kPulsedPalette = 0x563A58, kFacePalette = 0x563A84;
constexpr std::uint32_t kNewestColour = MathArena::kGte + 0x74;
constexpr std::uint32_t kPalette = 0x620000, kList = 0x621008;

using Bytes = std::vector<int>;

struct ColourPulses : RenderNatives {
  ColourPulses() {
    a.put(region_record(2) + 40, kPalette);
    a.put(region_record(2) + 48, kList);
    a.put(kList - 8, std::uint32_t{7});
    put_u8(kNewestColour + 3, 0x2C);  // the code byte the palette words keep
  }
  void length(std::uint32_t bytes) { a.put(kList - 4, bytes); }
  void record(std::uint32_t at, const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) put_u8(at + static_cast<std::uint32_t>(i), bytes[i]);
  }
  void frames(std::uint32_t now, std::uint32_t before) {
    a.put(kViewFrame, now);
    a.put(kPreviousViewFrame, before);
  }
  static std::uint32_t word(int r, int g, int b) {
    return static_cast<std::uint32_t>(r | g << 8 | b << 16 | 0x2C << 24);
  }
  void expect_failure(const std::string& what) {
    try {
      kits->render_kit.update_colour_pulse(2);
      ADD_FAILURE() << "no runtime error";
    } catch (const runtime::RetailFailure& failure) {
      const std::string text = failure.what();
      EXPECT_NE(text.find(what), std::string::npos) << text;
      EXPECT_NE(text.find("M3D_UpdateColourPulse"), std::string::npos) << text;
    }
  }
};

TEST_F(ColourPulses, KeysAdvanceByTheElapsedFramesAndThePaletteTakesTheBlend) {
  // Palette 1: keys of 3 and 2 frames, in key 0 with 2 frames spent. Palette 3:
  // one key of 5 frames, blending towards itself.
  record(kList, {1, 2, 0, 2, 0, 100, 200, 3, 255, 40, 200, 2});
  record(kList + 12, {3, 1, 0, 0, 10, 20, 30, 5});
  length(20);
  frames(104, 100);
  call(kUpdate, 2);

  // 6 >= 3: key 1 with 3 left; 3 >= 2: key 0 with 1 left; t = 4096 / 3 = 1365.
  EXPECT_EQ(u8(kList + 2), 0);
  EXPECT_EQ(u8(kList + 3), 1);
  EXPECT_EQ(u32(kPalette + 4), word(84, 80, 200));
  EXPECT_EQ(u8(kList + 12 + 2), 0);
  EXPECT_EQ(u8(kList + 12 + 3), 4);
  EXPECT_EQ(u32(kPalette + 12), word(10, 20, 30));
  EXPECT_EQ(u32(kPulsedPalette), kPalette);
  EXPECT_EQ(u32(kFacePalette), kPalette);
  EXPECT_TRUE(a.host.seen.empty());

  // A second view in the same frame leaves the keys but rewrites the words.
  a.put(kPalette + 4, std::uint32_t{0});
  frames(104, 104);
  call(kUpdate, 2);
  EXPECT_EQ(u8(kList + 3), 1);
  EXPECT_EQ(u32(kPalette + 4), word(84, 80, 200));

  // A frame counter behind the previous one counts as one frame.
  frames(3, 104);
  call(kUpdate, 2);
  EXPECT_EQ(u8(kList + 3), 2);
}

TEST_F(ColourPulses, ManyElapsedFramesSkipWholeCycles) {
  record(kList, {0, 2, 1, 0, 0, 0, 0, 3, 0, 0, 0, 2});
  length(12);
  frames(1000003, 0);  // 200000 cycles of 5, then 3 frames from key 1: 2 into key 0, then 1 into key 0
  call(kUpdate, 2);
  EXPECT_EQ(u8(kList + 2), 0);
  EXPECT_EQ(u8(kList + 3), 1);
}

TEST_F(ColourPulses, ReportsAndEdgeStates) {
  // Not a pulse list, a next key of 0 frames: reported, the update goes on.
  a.put(kList - 8, std::uint32_t{6});
  record(kList, {0, 2, 0, 0, 0, 0, 0, 4, 8, 8, 8, 0});
  length(12);
  frames(1, 0);
  call(kUpdate, 2);
  EXPECT_EQ(u8(kList + 3), 1);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x533A80}, ""}, {"assert", {0x533A38}, ""}}));

  // A list of length 0 only publishes its palette table.
  a.host.seen.clear();
  a.put(kList - 8, std::uint32_t{7});
  length(0);
  a.put(kPulsedPalette, std::uint32_t{0});
  call(kUpdate, 2);
  EXPECT_EQ(u32(kPulsedPalette), kPalette);
  EXPECT_EQ(u8(kList + 3), 1);

  // A null palette table is published, reported, and no record runs.
  length(12);
  a.put(region_record(2) + 40, std::uint32_t{0});
  call(kUpdate, 2);
  EXPECT_EQ(u32(kFacePalette), 0u);
  EXPECT_EQ(u8(kList + 3), 1);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x533A5C}, ""}}));

  // No region or no list: nothing at all.
  a.host.seen.clear();
  a.put(region_record(1) + 48, std::uint32_t{0});
  for (std::uint32_t region : {0xFFFFFFFFu, 255u, 1u}) call(kUpdate, region);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(ColourPulses, PulsesWithoutADefinedKeyAreRuntimeErrors) {
  length(8);
  frames(1, 0);
  record(kList, {0, 0, 0, 0, 1, 1, 1, 1});
  expect_failure("has no keys");
  record(kList, {0, 2, 0, 0, 1, 1, 1, 0, 2, 2, 2, 0});
  length(12);
  expect_failure("only keys of 0 frames");
}

}  // namespace
}  // namespace plankrun::testing

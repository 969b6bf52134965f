/*
 * Calls the retail model submission at 0x4D14D0 on one small model and reads back the globals it
 * leaves behind. The fixture lays out view, camera and model; a test then fills in matrices,
 * offsets, a colour level or the renderer word, calls the native with a flag word and compares the
 * stored values exactly. Flags 0x44 take the camera transform, 0x01 and 0x03 the object transform.
 * Tests that loop submit into the same memory again, so words left by one pass are reset before
 * the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSubmit = 0x4D14D0;
constexpr std::uint32_t kModel = 0x700000, kView = 0x710000, kCamera = 0x720000;
constexpr std::uint32_t kSavePointer = 0x59D330;

struct ModelState : RenderNatives {
  ModelState() {
    a.put(0x563A38, kView);
    a.put(0x5620E0, kCamera);
    a.put_i16s(kView + 8, {100, 200, 0, 256, 320, 240});  // near, far, -, projection, centre x, centre y
    a.put(0x549D98, 1.5f);
    // Three vertices, two normals, one face. Vertices and normals take 8 bytes each after the
    // 28-byte header, so the face starts at 28 + 24 + 16.
    a.put_i16s(kModel + 2, {3, 2, 1});
    a.put(0x29DA3A0, std::uint32_t{0});
    a.put_i16s(kModel + 28 + 24 + 16, {0, 28});  // one face, not drawn
    a.put_i16s(kModel + 28 + 6, {0x20});          // vertex 0's flags, carried into its cache record
  }
  float f(std::uint32_t address) const { return a.get<float>(address); }
  // Whether the vertices were transformed (vertex 0's flags in the cache) and the faces walked.
  void expect_submitted(bool faces) {
    EXPECT_EQ(u32(0x570878 + 16), 0x20u);
    EXPECT_EQ(u32(0x59D338), faces ? 1u : 0u);
    EXPECT_TRUE(a.host.seen.empty());
    // Cleared so that the next submission in a loop has to write the flags again to pass.
    a.put(0x570878 + 16, std::uint32_t{0});
  }
};

TEST_F(ModelState, TheCameraPathStoresTheViewConstantsTheTransformAndTheArrays) {
  a.put_i16s(0x563A18, {4096, 0, 0, 0, 2048, 0, 0, 0, -4096});
  a.put_i16s(kCamera + 116, {4096, 1, 0, 0, 4096, 0, 0, 0, 4096});
  a.put(0x563AF8, std::int32_t{16777217});
  a.put(0x563AFC, std::int32_t{4096});
  a.put(0x563B00, std::int32_t{-3});
  // Moved off its start so that the reset to 0x58F328 can be seen.
  a.put(kSavePointer, std::uint32_t{0x58F400});
  native(kSubmit).thunk.words2(kModel, 0x44);
  EXPECT_EQ(u32(0x57E884), 0x44u);
  EXPECT_EQ(f(0x5808A8), 256.0f);
  EXPECT_EQ(f(0x5808A0), 320.0f);
  EXPECT_EQ(f(0x5808A4), 240.0f);
  EXPECT_EQ(f(0x58089C), 100.0f);
  // 100 + 200: the view's far value is counted from the near one.
  EXPECT_EQ(f(0x59D33C), 300.0f);
  EXPECT_EQ(f(0x580898), 100.0f / 300.0f);
  EXPECT_EQ(f(0x56E84C + 16), 0.5f);
  EXPECT_EQ(f(0x56E84C + 32), -1.0f);
  // 16777217 rounds to 16777216 as a float; 1/4096 x 4096 adds 1.
  EXPECT_EQ(f(0x58F318), 16777216.0f);
  // The offset is turned by the camera's matrix, not by the one at 0x563A18, which would give 2048
  // here and +3 in the next row.
  EXPECT_EQ(f(0x58F31C), 4096.0f);
  EXPECT_EQ(f(0x58F320), -3.0f);
  // Column 1 of the camera matrix with its sign changed: 1 / 4096 and 4096 / 4096.
  EXPECT_EQ(f(0x57E878), -1.0f / 4096);
  EXPECT_EQ(f(0x57E87C), -1.0f);
  EXPECT_EQ(u32(kSavePointer), 0x58F328u);
  EXPECT_EQ(u32(0x56E870), kModel);
  EXPECT_EQ(u32(0x59D334), kModel + 28);
  EXPECT_EQ(u32(0x59D328), kModel + 28 + 24);
  EXPECT_EQ(u32(0x58F310), kModel + 28 + 24 + 16);
  expect_submitted(false);
}

TEST_F(ModelState, TheObjectPathKeepsTheSavePointerWithoutFlag2) {
  a.put_i16s(0x563B10, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  a.put_i16s(0x564340, {16384, 0, 0, 0, 16384, 0, 0, 0, -32768});
  a.put_i16s(0x564352, {16, -32, 8});
  a.put(0x563B24, std::int32_t{10});
  a.put(0x563B28, std::int32_t{20});
  a.put(0x563B2C, std::int32_t{30});
  for (std::uint32_t flags : {0x01u, 0x03u}) {
    a.put(kSavePointer, std::uint32_t{0x58F400});
    a.host.seen.clear();
    native(kSubmit).thunk.words2(kModel, flags);
    // 16384 / 65536: entries here are divided by 16 times the camera path's 4096.
    EXPECT_EQ(f(0x56E84C), 0.25f);
    EXPECT_EQ(f(0x56E84C + 16), 0.25f);
    EXPECT_EQ(f(0x56E84C + 32), -0.5f);
    // The vector at 0x564352 is in sixteenths: 10 + 16/16, 20 - 32/16, 30 + 8/16.
    EXPECT_EQ(f(0x58F318), 11.0f);
    EXPECT_EQ(f(0x58F31C), 18.0f);
    EXPECT_EQ(f(0x58F320), 30.5f);
    EXPECT_EQ(u32(kSavePointer), flags == 0x01 ? 0x58F400u : 0x58F328u);
    expect_submitted(true);
  }
}

TEST_F(ModelState, TheObjectTranslationAddsTheIntegerInDoubleForRows0And2AndAsAFloatForRow1) {
  a.put_i16s(0x563B10, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  a.put_i16s(0x564340, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  a.put_i16s(0x564352, {8, 8, 8});  // 0.5 each
  // 2^24 + 1 is the first integer a float cannot hold, so the result tells at which step the
  // rounding took place.
  for (std::uint32_t row = 0; row < 3; ++row) a.put(0x563B24 + 4 * row, std::int32_t{16777217});
  native(kSubmit).thunk.words2(kModel, 0x03);
  // 16777217.5 rounds up to 16777218; 16777216 + 0.5 rounds back to 16777216.
  EXPECT_EQ(f(0x58F318), 16777218.0f);
  EXPECT_EQ(f(0x58F31C), 16777216.0f);
  EXPECT_EQ(f(0x58F320), 16777218.0f);
  EXPECT_EQ(f(0x56E84C), 0.0f);
}

TEST_F(ModelState, ABackgroundModelUnderTheSoftwareRendererStopsAfterTheViewConstants) {
  struct Case {
    std::int32_t renderer;
    bool stops;
  };
  // Odd values stop and even ones go on, as a test of the lowest bit would have it; -1 rules out a
  // plain comparison with 1.
  for (const Case& c : {Case{1, true}, Case{-1, true}, Case{2, false}, Case{0, false}}) {
    a.put(0x29DA3A0, c.renderer);
    a.put(0x56E870, std::uint32_t{0});
    // Neither 0 nor 1, so a stopped submission is seen to clear the word itself.
    a.put(0x59D338, std::uint32_t{7});
    a.host.seen.clear();
    native(kSubmit).thunk.words2(kModel, 0x10);
    EXPECT_EQ(f(0x59D33C), 300.0f);
    EXPECT_EQ(u32(0x56E870), c.stops ? 0u : kModel) << c.renderer;
    if (c.stops) {
      EXPECT_EQ(u32(0x59D338), 0u);
      EXPECT_EQ(u32(0x570878 + 16), 0u);
    } else {
      expect_submitted(true);
    }
  }
}

TEST_F(ModelState, TheFlatColourIsTheLevelTimes10Point2) {
  struct Case {
    float level;
    std::uint32_t colour;
  };
  // 10 x 10.2 is 102, or 0x66, in three channels under a full top byte. 25 reaches 255, and -0.05
  // gives -0.51, which truncates to 0 where rounding would give -1.
  for (const Case& c : {Case{10.0f, 0xFF666666}, Case{25.0f, 0xFFFFFFFF}, Case{-0.05f, 0xFF000000}}) {
    a.put(0x563A5C, c.level);
    native(kSubmit).thunk.words2(kModel, 0x08);
    EXPECT_EQ(u32(0x59D32C), c.colour) << c.level;
  }
}

}  // namespace
}  // namespace plankrun::testing

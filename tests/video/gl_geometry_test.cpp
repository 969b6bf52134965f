// The OpenGL table's arithmetic: target sizes, scissor boxes, downsample
// taps, vertex conversions, index stores and coverage-keeping mip levels.
#include "video/gl_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace plankrun::video::glgeo {
namespace {

TargetRequest window_request(int window_w, int window_h) {
  TargetRequest r;
  r.mode_width = 640;
  r.mode_height = 480;
  r.follow_window = true;
  r.window_width = window_w;
  r.window_height = window_h;
  return r;
}

TEST(TargetSize, FollowsTheWindowLetterboxedUnlessStretched) {
  TargetRequest r = window_request(1920, 1080);
  TargetSize size = wanted_target(r);
  EXPECT_EQ(size.width, 1440);
  EXPECT_EQ(size.height, 1080);
  EXPECT_EQ(size.supersample, 100);
  r.stretch = true;
  size = wanted_target(r);
  EXPECT_EQ(size.width, 1920);
  EXPECT_EQ(size.height, 1080);
  // A window of no size leaves the mode's size, even with supersampling.
  r = window_request(0, 0);
  r.supersample = 200;
  size = wanted_target(r);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 480);
  EXPECT_EQ(size.supersample, 100);
}

TEST(TargetSize, IsScaledDownToTheRenderbufferLimitKeepingEvenSides) {
  TargetRequest r;
  r.mode_width = 640;
  r.mode_height = 480;
  r.internal_width = 8000;
  r.internal_height = 4500;
  r.renderbuffer_limit = 4096;
  const TargetSize size = wanted_target(r);
  EXPECT_EQ(size.width, 4096);
  EXPECT_EQ(size.height, 2304);
}

TEST(TargetSize, SupersamplingBacksOffInStepsOfFiveUntilTheTargetFitsItsBytes) {
  // 2560 x 1440 at 8 samples with occlusion: 70 bytes a pixel.
  TargetRequest r = window_request(2560, 1440);
  r.stretch = true;
  r.supersample = 400;
  r.samples_asked = 8;
  r.max_samples = 8;
  r.ambient_occlusion = true;
  TargetSize size = wanted_target(r);
  // 145 %: 3712 x 2088 x 70 = 542,535,... too many; the first that fits is 120 %.
  int expected = 400;
  for (; expected >= 105; expected -= 5) {
    const std::uint64_t w = (2560ull * expected / 100 + 1) & ~1ull;
    const std::uint64_t h = (1440ull * expected / 100 + 1) & ~1ull;
    if (w * h * 70 <= 400000000ull) break;
  }
  EXPECT_EQ(size.supersample, expected);
  EXPECT_EQ(size.width, static_cast<int>((2560 * expected / 100 + 1) & ~1));
  EXPECT_LE(static_cast<std::uint64_t>(size.width) * size.height * 70, 400000000ull);
  // Both sides within a limit of 4096 stop the back-off sooner (fewer samples, no occlusion).
  r.samples_asked = 0;
  r.ambient_occlusion = false;
  r.renderbuffer_limit = 4096;
  size = wanted_target(r);
  EXPECT_EQ(size.supersample, 160);
  EXPECT_EQ(size.width, 4096);
  EXPECT_EQ(size.height, 2304);
  // Nothing fits: unscaled.
  r.renderbuffer_limit = 2600;
  size = wanted_target(r);
  EXPECT_EQ(size.supersample, 100);
  EXPECT_EQ(size.width, 2560);
}

TEST(ScissorBox, MapsLogicalEdgesToTheTargetFromTheBottom) {
  const Box scaled = scissor_box(PnHalRect{10, 10, 100, 50}, 640, 480, 1280, 960);
  EXPECT_EQ(scaled.x, 20);
  EXPECT_EQ(scaled.y, 840);
  EXPECT_EQ(scaled.width, 200);
  EXPECT_EQ(scaled.height, 100);
  const Box same = scissor_box(PnHalRect{10, 10, 100, 50}, 640, 480, 640, 480);
  EXPECT_EQ(same.y, 420);
  EXPECT_EQ(same.width, 100);
  // 1.5 times: edges at halves round away from zero.
  const Box half = scissor_box(PnHalRect{1, 1, 1, 1}, 640, 480, 960, 720);
  EXPECT_EQ(half.x, 2);      // 1.5 -> 2
  EXPECT_EQ(half.width, 1);  // 3 - 2
}

TEST(DownsampleTaps, AreTheRatioRoundedUpWithinOneToSix) {
  const std::pair<double, int> cases[] = {{1.0, 1}, {1.0005, 1}, {2.0, 2}, {3.125, 4}, {9.0, 6}, {0.5, 1}};
  for (const auto& [ratio, taps] : cases) EXPECT_EQ(downsample_taps(ratio), taps) << ratio;
}

TEST(LodBias, FollowsTheSupersamplingDownToMinusTwo) {
  EXPECT_FLOAT_EQ(lod_bias(0.0f, 100), 0.0f);
  EXPECT_FLOAT_EQ(lod_bias(0.0f, 200), -1.0f);
  EXPECT_NEAR(lod_bias(0.0f, 150), -0.585f, 0.001f);
  EXPECT_FLOAT_EQ(lod_bias(0.0f, 400), -2.0f);
  EXPECT_FLOAT_EQ(lod_bias(0.5f, 100), 0.5f);
}

PnHalVertex at(float x, float y, std::uint32_t colour = 0) { return PnHalVertex{x, y, 0.25f, 0.5f, colour, 7, 0.1f, 0.2f}; }

TEST(VertexConversion, FansBecomeListsKeepingEachTrianglesFirstVertex) {
  const PnHalVertex fan[4] = {at(0, 0, 0), at(1, 0, 1), at(1, 1, 2), at(0, 1, 3)};
  std::vector<PnHalVertex> out;
  append_fan_as_list(fan, 4, out);
  std::vector<std::uint32_t> order;
  for (const PnHalVertex& v : out) order.push_back(v.color);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1, 2, 0, 2, 3, 0}));
  out.clear();
  append_fan_as_list(fan, 2, out);
  EXPECT_TRUE(out.empty());
}

TEST(VertexConversion, WideLinesAreTwoTrianglesASegmentKeepingTheirAttributes) {
  const PnHalVertex strip[4] = {at(0, 0, 1), at(10, 0, 2), at(10, 10, 3), at(10, 10, 4)};
  std::vector<PnHalVertex> out;
  widen_lines(strip, 4, true, out);
  ASSERT_EQ(out.size(), 18u);
  // The first segment runs right: half a pixel up and down, half a pixel past each end.
  EXPECT_FLOAT_EQ(out[0].x, -0.5f);
  EXPECT_FLOAT_EQ(out[0].y, 0.5f);
  EXPECT_FLOAT_EQ(out[1].y, -0.5f);
  EXPECT_FLOAT_EQ(out[2].x, 10.5f);
  EXPECT_EQ(out[2].color, 2u);
  EXPECT_FLOAT_EQ(out[0].z, 0.25f);
  EXPECT_FLOAT_EQ(out[0].rhw, 0.5f);
  // A segment of one point takes the direction (1, 0).
  EXPECT_FLOAT_EQ(out[12].x, 9.5f);
  EXPECT_FLOAT_EQ(out[12].y, 10.5f);
  out.clear();
  widen_lines(strip, 3, false, out);
  EXPECT_EQ(out.size(), 6u);
}

TEST(IndexStore, ClipsUpdatesToTheTextureAndReadsInfourBitLowNibbleFirst) {
  PnHalRect clipped{};
  int skip_x = -1;
  int skip_y = -1;
  ASSERT_TRUE(clip_to_texture(PnHalRect{-1, -2, 4, 4}, 2, 2, &clipped, &skip_x, &skip_y));
  EXPECT_EQ(clipped.x, 0);
  EXPECT_EQ(clipped.y, 0);
  EXPECT_EQ(clipped.width, 2);
  EXPECT_EQ(clipped.height, 2);
  EXPECT_EQ(skip_x, 1);
  EXPECT_EQ(skip_y, 2);
  EXPECT_FALSE(clip_to_texture(PnHalRect{2, 0, 5, 5}, 2, 2, &clipped, &skip_x, &skip_y));
  EXPECT_FALSE(clip_to_texture(PnHalRect{0x7FFFFFF0, 0, 0x7FFFFFF0, 1}, 2, 2, &clipped, &skip_x, &skip_y));

  std::vector<std::uint8_t> buffer(4 * 2, 0xEE);
  const std::uint8_t rows[2][2] = {{0x21, 0x43}, {0x65, 0x87}};
  store_indices(buffer.data(), 4, PnHalRect{0, 0, 4, 2}, &rows[0][0], 2, true, 0);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Starting at an odd source texel reads its high nibble first.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  store_indices(buffer.data(), 4, PnHalRect{1, 1, 3, 1}, &rows[0][0], 2, true, 1);
  EXPECT_EQ(buffer, (std::vector<std::uint8_t>{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 2, 3, 4}));
}

TEST(CoverageMips, KeepTheOpaqueShareOfACutOutAtEveryLevel) {
  // 4 x 4 with 4 opaque texels, one in every 2 x 2 block.
  std::vector<std::uint32_t> texels(16, 0x00000000u);
  for (int i : {0, 2, 8, 10}) texels[i] = 0xFFFF0000u;
  const std::vector<MipLevel> levels = coverage_mips(texels.data(), 4, 4, 4);
  ASSERT_EQ(levels.size(), 2u);
  ASSERT_EQ(levels[0].width, 2);
  const auto above_half = std::count_if(levels[0].texels.begin(), levels[0].texels.end(),
                                        [](std::uint32_t t) { return (t >> 24) / 255.0 > 0.5; });
  EXPECT_GE(above_half, 1);
  // The colour is the alpha-weighted mean: pure red, not darkened by the clear texels.
  EXPECT_EQ(levels[0].texels[0] & 0x00FFFFFFu, 0x00FF0000u);
  EXPECT_EQ(levels[1].width, 1);
  EXPECT_EQ(levels[1].height, 1);
  // Without the scaling a quarter-covered texel would stay at alpha 64.
  EXPECT_GT((levels[1].texels[0] >> 24) / 255.0, 0.5);
}

}  // namespace
}  // namespace plankrun::video::glgeo

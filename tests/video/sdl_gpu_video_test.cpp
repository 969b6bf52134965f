// The "sdl-gpu" table's conversions and its answers without a GPU device
// (SDL2 has no GPU interface, so no device can be made).
#include "video/sdl_gpu_video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "video/sdl_api.h"

namespace plankrun::video {
namespace {

// Checks the texture, index and clear conversions as plain functions over the caller's arrays,
// then walks the video table through a whole session that has no device. The conversion cases need
// no SDL at all. The last case must load the SDL table first, because the probe and its error text
// come through it, and then calls init, begin_frame, draw, clear, present and shutdown in that
// order. Return values and the counters show which entries still work without a device.
TEST(SdlGpuConversions, ChannelsExpandToTheNearestByte) {
  const struct {
    std::uint8_t (*expand)(std::uint32_t);
    std::uint32_t in;
    std::uint8_t out;
  } cases[] = {{pn_gpu_expand5, 0, 0},   {pn_gpu_expand5, 1, 8},   {pn_gpu_expand5, 16, 132}, {pn_gpu_expand5, 31, 255},
               {pn_gpu_expand6, 1, 4},   {pn_gpu_expand6, 63, 255}, {pn_gpu_expand4, 15, 255}, {pn_gpu_expand4, 1, 17},
               {pn_gpu_expand1, 2, 255}, {pn_gpu_expand1, 0, 0}};
  // Expansion scales to 255 and rounds: 16 of 31 is 131.6 and becomes 132, 1 of 31 is 8.2 and
  // becomes 8. For one bit, any set bit counts, so 2 gives 255.
  for (const auto& c : cases) EXPECT_EQ(c.expand(c.in), c.out) << c.in;
}

TEST(SdlGpuConversions, RowsOfEveryFormatBecomeRgbaRedFirst) {
  std::array<std::uint8_t, 8> out{};
  // Read from the top byte down, the word is alpha, red, green, blue; the output bytes are red,
  // green, blue, alpha.
  const std::uint32_t bgra[1] = {0x80112233u};
  ASSERT_TRUE(pn_gpu_convert_row(PN_TEXTURE_BGRA8888, bgra, 1, nullptr, out.data()));
  EXPECT_EQ((std::array<std::uint8_t, 4>{out[0], out[1], out[2], out[3]}), (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x80}));
  // The top bit is alpha, the next five are full red, and the last five hold blue 1, which expands
  // to 8.
  const std::uint16_t w1555[1] = {0x8000 | (31 << 10) | 1};
  ASSERT_TRUE(pn_gpu_convert_row(PN_TEXTURE_ARGB1555, w1555, 1, nullptr, out.data()));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 8);
  EXPECT_EQ(out[3], 255);
  // The top nibble 1 is alpha and becomes 17; the next nibble F is red and becomes 255.
  const std::uint16_t w4444[1] = {0x1F00};
  ASSERT_TRUE(pn_gpu_convert_row(PN_TEXTURE_ARGB4444, w4444, 1, nullptr, out.data()));
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[3], 17);
  // All six green bits are set. The format has no alpha, so the output is opaque.
  const std::uint16_t w565[1] = {0x07E0};
  ASSERT_TRUE(pn_gpu_convert_row(PN_TEXTURE_RGB565, w565, 1, nullptr, out.data()));
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(out[3], 255);
  std::array<std::uint32_t, 256> palette{};
  palette[1] = 0xFF0000FFu;
  palette[2] = 0x7F00FF00u;
  // Pixel 0 takes entry 1, which is blue and lands in out[2]. Pixel 1 takes entry 2, green with
  // alpha 0x7F, and lands in out[5] and out[7].
  const std::uint8_t nibbles[1] = {0x21};  // the even pixel in the low nibble
  ASSERT_TRUE(pn_gpu_convert_row(PN_TEXTURE_INDEX4, nibbles, 2, palette.data(), out.data()));
  EXPECT_EQ(out[2], 255);
  EXPECT_EQ(out[5], 255);
  EXPECT_EQ(out[7], 0x7F);
  out.fill(9);
  ASSERT_TRUE(pn_gpu_convert_row(PN_TEXTURE_INDEX8, nibbles, 1, nullptr, out.data()));
  EXPECT_EQ(out[0] | out[1] | out[2] | out[3], 0) << "no palette gives zeros";
  out.fill(9);
  EXPECT_FALSE(pn_gpu_convert_row(7, bgra, 1, nullptr, out.data()));
  EXPECT_EQ(out[0], 9) << "an unknown format writes nothing";
  // With zero pixels the null pointers are accepted, but the format is still checked, so format 0
  // fails even then.
  EXPECT_TRUE(pn_gpu_convert_row(PN_TEXTURE_INDEX4, nullptr, 0, nullptr, nullptr));
  EXPECT_FALSE(pn_gpu_convert_row(0, nullptr, 0, nullptr, nullptr));
}

TEST(SdlGpuConversions, FansBecomeListsAndAClearCoversTheTarget) {
  std::array<std::uint32_t, 9> indices{};
  EXPECT_EQ(pn_gpu_fan_to_list_indices(3, indices.data()), 1u);
  // The shared vertex 0 comes last in each triangle. Five vertices give three triangles, the third
  // being 3, 4, 0, which fills all nine entries.
  EXPECT_EQ((std::array<std::uint32_t, 3>{indices[0], indices[1], indices[2]}), (std::array<std::uint32_t, 3>{1, 2, 0}));
  EXPECT_EQ(pn_gpu_fan_to_list_indices(2, indices.data()), 0u);
  EXPECT_EQ(pn_gpu_fan_to_list_indices(5, indices.data()), 3u);
  EXPECT_EQ((std::array<std::uint32_t, 3>{indices[6], indices[7], indices[8]}), (std::array<std::uint32_t, 3>{3, 4, 0}));

  PnHalVertex quad[4];
  pn_gpu_clear_quad(640, 480, 0.25f, 0xFF102030u, quad);
  // The quad is moved by half a pixel, so a width of 640 runs from -0.5 to 639.5 and whole
  // coordinates fall on pixel centres.
  EXPECT_FLOAT_EQ(quad[0].x, -0.5f);
  EXPECT_FLOAT_EQ(quad[2].x, 639.5f);
  EXPECT_FLOAT_EQ(quad[2].y, 479.5f);
  EXPECT_FLOAT_EQ(quad[3].x, -0.5f);
  for (const PnHalVertex& v : quad) {
    EXPECT_FLOAT_EQ(v.z, 0.25f);
    EXPECT_FLOAT_EQ(v.rhw, 1.0f);
    EXPECT_EQ(v.color, 0xFF102030u);
    EXPECT_EQ(v.specular, 0xFF000000u);
  }
}

TEST(SdlGpuTable, WithoutAGpuInterfaceTheProbeFailsAndTheTableDrawsNothing) {
  ASSERT_EQ(pn_sdl_load(nullptr, nullptr), 1);
  const PnHalVideo& gpu = pn_hal_sdl_video_gpu;
  EXPECT_STREQ(gpu.name, "sdl-gpu");
  EXPECT_FALSE(pn_hal_sdl_video_gpu_probe());
  EXPECT_STREQ(pn_hal_sdl_video_gpu_error(), "SDL2 has no GPU interface");
  EXPECT_STREQ(pn_hal_sdl_video_gpu_driver(), "");
  const PnHalVideoMode mode{640, 480, 32, 0, 1};
  EXPECT_EQ(gpu.init(&mode), 0);
  EXPECT_EQ(gpu.set_mode(&mode), 0);
  PnHalVideoMode modes[5] = {};
  EXPECT_EQ(gpu.enumerate_modes(modes, 5), 5u);
  EXPECT_EQ(modes[4].width, 1280);
  const PnHalTextureDesc desc{8, 8, PN_TEXTURE_BGRA8888, 0};
  EXPECT_EQ(gpu.texture_create(&desc), 0u);
  // Palettes need no device: handles count up from 1, and a destroyed one is handed out again.
  EXPECT_EQ(gpu.palette_create(16), 1u);
  EXPECT_EQ(gpu.palette_create(16), 2u);
  gpu.palette_destroy(1);
  EXPECT_EQ(gpu.palette_create(16), 1u);
  gpu.begin_frame();
  const PnHalDrawState state{};
  PnHalVertex quad[4];
  pn_gpu_clear_quad(8, 8, 0, 0, quad);
  gpu.draw(&state, PN_PRIM_FAN, quad, 4);
  gpu.clear(PN_CLEAR_COLOR, 0, 0, nullptr);
  gpu.present();
  PnHalImage image{};
  EXPECT_EQ(gpu.read_back(&image), 0);
  const PnGpuVideoStats& stats = *pn_hal_sdl_video_gpu_stats();
  // The frame is counted although nothing was drawn, while the draw call is dropped without being
  // counted.
  EXPECT_EQ(stats.frames, 1u);
  EXPECT_EQ(stats.draws, 0u);
  EXPECT_EQ(stats.flushes, 0u);
  gpu.shutdown();
}

}  // namespace
}  // namespace plankrun::video

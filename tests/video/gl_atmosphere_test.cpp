// The OpenGL table's atmosphere: the program and its haze, the lamp table
// found in lamp-texture draws, the sky band and the cover map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/hal/texture_key_text.h"
#include "tests/video/gl_window_fixture.h"

namespace plankrun::video::testing {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
// World draws carry no layer bits and so are layer 0; sky draws are layer 1 and lack the
// perspective flag.
constexpr std::uint32_t kWorld = PN_DRAW_ATMOSPHERE | PN_DRAW_PERSPECTIVE;
constexpr std::uint32_t kSky = PN_DRAW_ATMOSPHERE | (1u << PN_DRAW_LAYER_SHIFT);

// Neutral grading, a camera at the origin looking down +z.
PnHalAtmosphere record(std::int32_t level, float focal = 100.0f) {
  // Everything not set below is zero, so haze, sky band and wet ground stay off until a test turns
  // them on, and a colour drawn comes back unchanged.
  PnHalAtmosphere a{};
  for (int layer = 0; layer < 3; ++layer) {
    for (int i = 0; i < 4; ++i) a.grade[layer][i] = 1.0f;
    a.tone[layer][0] = 1.0f;
  }
  a.lit[3] = 1.0f;
  a.view_inv[0][0] = a.view_inv[1][1] = a.view_inv[2][2] = 1.0f;
  a.proj[0] = focal;
  a.proj[1] = 320.0f;
  a.proj[2] = 240.0f;
  a.proj[3] = 1.0f;
  a.level = level;
  return a;
}

class GlAtmosphere : public GlWindow {};

// The three quads differ only in their layer, so the missing haze on the second one comes from the
// layer alone.
TEST_F(GlAtmosphere, TheProgramIsBuiltOnceAndTheSkyLayerGetsNoHaze) {
  start();
  draw_quad(state(0, kWorld), 0, 0, 10, 10, kGreen, 0.5f);
  EXPECT_EQ(stats().atmosphere_draws, 0u) << "without a record the main program draws";

  PnHalAtmosphere a = record(1);
  a.fog[0] = 1.0f;  // red haze at full amount
  a.fog[3] = 1.0f;
  a.distance = 1.0f;
  ::testing::internal::CaptureStdout();
  pn_hal_sdl_video_gl_atmosphere(&a);
  pn_hal_sdl_video_gl_atmosphere(&a);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // First and last match being the same place means the line was printed at most once. Both
  // searches also agree when nothing is found, so the next check has to rule that out.
  EXPECT_EQ(out.find("video: atmosphere program built\n"), out.rfind("video: atmosphere program built\n"));
  ASSERT_NE(out.find("video: atmosphere program built\n"), std::string::npos);

  draw_quad(state(0, kWorld), 100, 100, 20, 20, kGreen, 0.5f);
  draw_quad(state(0, kWorld | (1u << PN_DRAW_LAYER_SHIFT)), 200, 100, 20, 20, kGreen, 0.5f);
  draw_quad(state(0, kWorld | (2u << PN_DRAW_LAYER_SHIFT)), 300, 100, 20, 20, kGreen, 0.5f);
  EXPECT_EQ(pixel(110, 110), kRed) << "layer 0 is hazed";
  EXPECT_EQ(pixel(210, 110), kGreen) << "layer 1 gets fog amount 0";
  EXPECT_EQ(pixel(310, 110), kRed) << "layer 2 is hazed";
  EXPECT_EQ(stats().atmosphere_draws, 3u);
  EXPECT_GE(stats().program_switches, 1u);
}

// Follows a lamp from its texture to the screen. The key list marks the texture at its upload,
// draws with it add lamps to the level's table, and the next atmosphere record picks from the
// table the lamps that light the scene.
TEST_F(GlAtmosphere, LampDrawsFillTheLevelsLampTableAndTheNearestLampsAreShown) {
  start();
  const std::uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  // The key must be made from the same size, format and pixels as the upload below, and be listed
  // before it, or the texture is not taken for a lamp.
  const std::string key = hal::texture_key_text(pn_hal_texture_key(2, 2, PN_TEXTURE_BGRA8888, white, sizeof white));
  pn_hal_sdl_video_gl_lit_textures(("# lamps\n+" + key + "\n").c_str());
  const PnHalTextureDesc desc{2, 2, PN_TEXTURE_BGRA8888, 0};
  const std::uint32_t lamp = video.texture_create(&desc);
  const PnHalRect whole{0, 0, 2, 2};
  video.texture_update(lamp, &whole, white, 8);

  PnHalAtmosphere a = record(1);
  pn_hal_sdl_video_gl_atmosphere(&a);
  // At rhw 0.5 a pixel is two world units: quads of 40 units whose centres
  // lie 100 units (50 pixels) and 200 units (100 pixels) from the first.
  ::testing::internal::CaptureStdout();
  draw_quad(state(lamp, kWorld), 100, 100, 20, 20, kGreen, 0.5f);
  draw_quad(state(lamp, kWorld), 150, 100, 20, 20, kGreen, 0.5f);
  EXPECT_EQ(stats().lamps_found, 1u) << "100 units apart: one lamp";
  // The draw 100 units away was merged and left no lamp of its own, so only the distance of 200
  // units to the first lamp counts, which is over the merge limit of 140.
  draw_quad(state(lamp, kWorld), 200, 100, 20, 20, kGreen, 0.5f);
  EXPECT_EQ(stats().lamps_found, 2u) << "200 units apart: two";
  // The line appears with the first lamp only; the second adds no output.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "video: lit lamps 1 (level 1)\n");
  EXPECT_EQ(stats().lamp_searches, 3u);

  // Found lamps are not lit until a record arrives, so the same record is sent again.
  pn_hal_sdl_video_gl_atmosphere(&a);
  EXPECT_EQ(stats().lamps_lit, 2u);
  a.lit[3] = 0.0f;
  pn_hal_sdl_video_gl_atmosphere(&a);
  EXPECT_EQ(stats().lamps_lit, 0u) << "lamp strength 0 shows none";
  EXPECT_EQ(stats().lamps_found, 2u) << "but keeps the table";
  draw_quad(state(lamp, kWorld), 400, 100, 20, 20, kGreen, 0.5f);
  EXPECT_EQ(stats().lamps_found, 2u) << "and searches no further";
  a.lit[3] = 1.0f;
  pn_hal_sdl_video_gl_atmosphere(&a);
  EXPECT_EQ(stats().lamps_lit, 2u);
  // A grey surface around the first lamp is lit by it; without lamps it keeps its colour.
  constexpr std::uint32_t kGrey = 0xFF404040u;
  draw_quad(state(0, kWorld), 100, 100, 20, 20, kGrey, 0.5f);
  const std::uint32_t lit = pixel(110, 110);
  EXPECT_GT((lit >> 16) & 0xFF, 0x40u + 8) << std::hex << lit;
  EXPECT_GE(stats().atmosphere_lit_calls, 1u);
  a.lit[3] = 0.0f;
  pn_hal_sdl_video_gl_atmosphere(&a);
  // With the lamps off, no haze and neutral grading, the grey must come back exactly, which shows
  // that the lamps alone brightened it before.
  draw_quad(state(0, kWorld), 100, 100, 20, 20, kGrey, 0.5f);
  EXPECT_EQ(pixel(110, 110), kGrey);
  a.lit[3] = 1.0f;
  pn_hal_sdl_video_gl_atmosphere(&a);

  PnHalAtmosphere next = record(2);
  pn_hal_sdl_video_gl_atmosphere(&next);
  EXPECT_EQ(stats().lamps_found, 0u) << "a level change empties the table";
  EXPECT_EQ(stats().lamps_lit, 0u);

  // A list that takes the key back makes the next upload no lamp.
  pn_hal_sdl_video_gl_lit_textures(("-" + key).c_str());
  // The mark is set at upload, so the changed list has no effect on this texture until its pixels
  // are sent again. The level 2 record has lamp strength 1, so lamps being off cannot explain the
  // missing search.
  video.texture_update(lamp, &whole, white, 8);
  const std::uint32_t searches = stats().lamp_searches;
  draw_quad(state(lamp, kWorld), 100, 100, 20, 20, kGreen, 0.5f);
  EXPECT_EQ(stats().lamp_searches, searches);
}

// A sky draw in the band's primitives widens the band of elevations the game's sky covers. Sky
// pixels inside it keep the game's colour, those outside take the record's blue.
TEST_F(GlAtmosphere, TheSkyBandShowsTheSkyOutsideTheGamesSkyUntilTheLevelChanges) {
  start();
  PnHalAtmosphere a = record(1, 320.0f);
  a.sky_h[2] = 1.0f;  // blue at the horizon, band on
  a.sky_h[3] = 1.0f;
  a.sky_z[2] = 1.0f;
  pn_hal_sdl_video_gl_atmosphere(&a);
  // The game's sky: the top hundred lines, across the whole view.
  draw_quad(state(0, kSky), 0, 0, 640, 100, kGreen);
  // Below the horizon, in the same directions: a strip, which is not harvested.
  const auto probe = [] {
    const std::vector<PnHalVertex> q = quad(300, 380, 40, 20, kGreen);
    // The quad's corners run round its edge, while a strip goes in a zigzag, so the last two are
    // swapped. A fan here would be harvested, and the probe would then widen the very band it
    // measures.
    const PnHalVertex strip[4] = {q[0], q[1], q[3], q[2]};
    const PnHalDrawState sky = state(0, kSky);
    video.draw(&sky, PN_PRIM_STRIP, strip, 4);
    return pixel(320, 390);
  };
  EXPECT_EQ(probe(), kBlue);
  EXPECT_EQ(pixel(320, 50), kGreen) << "inside the band the game's sky stays";
  EXPECT_GE(stats().atmosphere_sky_calls, 2u);

  // Sky draws queue and merge like world draws: no flush of their own.
  const auto draw_calls_of_two = [](std::uint32_t flags) {
    // Flushes what is queued, so that earlier draws are not counted; the second read below sends
    // out the two quads before the count is taken.
    pixel(0, 0);
    const std::uint32_t before = stats().gl_draw_calls;
    draw_quad(state(0, flags), 0, 0, 320, 100, kGreen);
    draw_quad(state(0, flags), 320, 0, 320, 100, kGreen);
    pixel(0, 0);
    return stats().gl_draw_calls - before;
  };
  EXPECT_EQ(draw_calls_of_two(kSky), draw_calls_of_two(kWorld));
  EXPECT_EQ(pixel(320, 50), kGreen);
  EXPECT_EQ(probe(), kBlue);

  // Only the level differs, the blue sky stays switched on. The probe turns green because an empty
  // band has nothing to set the game's sky apart from.
  PnHalAtmosphere other = a;
  other.level = 2;
  pn_hal_sdl_video_gl_atmosphere(&other);
  frame();
  EXPECT_EQ(probe(), kGreen) << "a level change empties the band";
}

// Wet ground needs a wet surface in the record and a cover map of the record's level. Counting wet
// draw calls therefore tells which map is in force.
TEST_F(GlAtmosphere, ACoverMapTooLargeForTheDriverIsRefusedAndThePreviousOneKept) {
  start();
  const std::vector<std::int16_t> open(16, 0x7FFF);
  const PnHalCoverMap small{3, 4, 4, 0.0f, 0.0f, 100.0f, open.data()};
  ::testing::internal::CaptureStdout();
  pn_hal_sdl_video_gl_cover(&small);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "video: cover map of level 3, 4x4 cells of 100\n");

  PnHalAtmosphere a = record(3);
  a.surface[0] = 0.5f;  // wet
  pn_hal_sdl_video_gl_atmosphere(&a);
  const auto wet_draw = [] {
    const std::uint32_t before = stats().atmosphere_wet_calls;
    draw_quad(state(0, kWorld), 100, 100, 20, 20, kGreen, 0.5f);
    pixel(0, 0);  // flushes
    return stats().atmosphere_wet_calls - before;
  };
  EXPECT_EQ(wet_draw(), 1u);

  // One cell high, so the map passes the driver's width limit with only 2 MB of heights.
  const std::vector<std::int16_t> row(1u << 20, 0x7FFF);
  const PnHalCoverMap huge{4, 1 << 20, 1, 0.0f, 0.0f, 100.0f, row.data()};
  ::testing::internal::CaptureStderr();
  pn_hal_sdl_video_gl_cover(&huge);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("video: cover map 1048576x1 is larger than the textures can be (", 0), 0u) << err;
  EXPECT_NE(err.find("): no wet ground or snow\n"), std::string::npos) << err;
  EXPECT_EQ(wet_draw(), 1u) << "the cover of level 3 stays";
  // Level 4 is the level of the refused map, so a count of 0 shows that nothing of it was taken
  // over.
  a.level = 4;
  pn_hal_sdl_video_gl_atmosphere(&a);
  EXPECT_EQ(wet_draw(), 0u) << "level 4 has no cover";

  // A map without heights, one with cells of size 0 and a null map are each passed over without a
  // message.
  const PnHalCoverMap no_heights{5, 4, 4, 0.0f, 0.0f, 100.0f, nullptr};
  const PnHalCoverMap flat_cells{5, 4, 4, 0.0f, 0.0f, 0.0f, open.data()};
  ::testing::internal::CaptureStdout();
  pn_hal_sdl_video_gl_cover(&no_heights);
  pn_hal_sdl_video_gl_cover(&flat_cells);
  pn_hal_sdl_video_gl_cover(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
}  // namespace plankrun::video::testing

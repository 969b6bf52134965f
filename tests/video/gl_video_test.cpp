// The OpenGL table end to end on a hidden window of a virtual X display
// (Mesa's software renderer): exact pixels through read_back.
#include "video/gl_video.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "video/gl_api.h"
#include "video/gl_driver_messages.h"
#include "video/sdl_api.h"
#include "video/sdl_window.h"
#include "tests/video/gl_window_fixture.h"

namespace plankrun::video {
namespace {

// Each test drives the table through its public calls: start() sets options, opens a mode, begins
// a frame and clears it, the test uploads and draws, and read() or a capture hands back pixels to
// compare. Where pixels cannot tell, counters from pn_hal_sdl_video_stats() are compared, often
// with a value taken before the draws. Draws may wait in a batch, so GL draw counts are checked
// only after read(). Tests that open the table for several rounds shut it down between them, and
// those that resize the window put its size back.
const PnHalVideo& video = pn_hal_sdl_video_gl;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

// start() here takes options, mode size and a cleared first frame in one step. TearDown shuts the
// table down whether or not a test opened it or had already shut it down, so shutdown() has to
// bear both.
class GlVideo : public testing::GlWindow {
 protected:
  void TearDown() override {
    video.shutdown();
    unsetenv("PN_GL_BATCH");
  }

  void start(const PnHalGlOptions& options = {}, int width = 640, int height = 480) {
    // Options are handed over before init so that the mode is opened with them. The clear to black
    // and depth 0 gives the tests one background, and depth 0 is what a greater-or-equal test
    // compares with first.
    pn_hal_sdl_video_gl_options(&options);
    const PnHalVideoMode mode{width, height, 32, 0, 1};
    ASSERT_EQ(video.init(&mode), 1) << pn_hal_sdl_video_error();
    video.begin_frame();
    video.clear(PN_CLEAR_COLOR | PN_CLEAR_DEPTH, kBlack, 0.0f, nullptr);
  }

  // A fan covering logical pixels x..x+w-1, y..y+h-1 (as a sprite does).
  static std::vector<PnHalVertex> quad(float x, float y, float w, float h, std::uint32_t colour, float z = 0.0f) {
    // Logical pixel n has its centre at coordinate n, so each edge is moved by half: x 5 and w 1
    // run from 4.5 to 5.5 and cover pixel 5 alone. The reciprocal w of 1 makes the vertices count
    // as 2-D.
    return {{x - 0.5f, y - 0.5f, z, 1.0f, colour, 0xFF000000u, 0.0f, 0.0f},
            {x + w - 0.5f, y - 0.5f, z, 1.0f, colour, 0xFF000000u, 1.0f, 0.0f},
            {x + w - 0.5f, y + h - 0.5f, z, 1.0f, colour, 0xFF000000u, 1.0f, 1.0f},
            {x - 0.5f, y + h - 0.5f, z, 1.0f, colour, 0xFF000000u, 0.0f, 1.0f}};
  }
  static void draw_quad(const PnHalDrawState& state, float x, float y, float w, float h, std::uint32_t colour,
                        float z = 0.0f) {
    const std::vector<PnHalVertex> fan = quad(x, y, w, h, colour, z);
    video.draw(&state, PN_PRIM_FAN, fan.data(), 4);
  }

  PnHalImage read() {
    PnHalImage image{};
    EXPECT_EQ(video.read_back(&image), 1);
    return image;
  }
  static std::uint32_t pixel(const PnHalImage& image, int x, int y) {
    return static_cast<const std::uint32_t*>(image.pixels)[static_cast<std::size_t>(y) * (image.pitch / 4) + x];
  }
  static std::uint32_t calls() { return pn_hal_sdl_video_stats()->gl_draw_calls; }
};

TEST_F(GlVideo, ListsItsFiveModesAndReadsBackItsTargetTopRowFirst) {
  EXPECT_EQ(video.enumerate_modes(nullptr, 0), 5u);
  PnHalVideoMode modes[2] = {};
  EXPECT_EQ(video.enumerate_modes(modes, 2), 5u);
  EXPECT_EQ(modes[0].width, 512);
  EXPECT_EQ(modes[1].height, 480);
  EXPECT_EQ(modes[1].spare1, 1);
  EXPECT_STREQ(video.name, "sdl-gl33");
  start();
  draw_quad(PnHalDrawState{}, 0, 0, 640, 1, kRed);
  const PnHalImage image = read();
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.pitch, 640 * 4);
  EXPECT_EQ(image.format, static_cast<std::uint32_t>(PN_TEXTURE_BGRA8888));
  EXPECT_EQ(pixel(image, 5, 0), kRed);
  EXPECT_EQ(pixel(image, 5, 1), kBlack);
}

TEST_F(GlVideo, AScissorIsScaledOntoALargerTarget) {
  PnHalGlOptions options{};
  options.internal_width = 1280;
  options.internal_height = 960;
  start(options);
  int w = 0, h = 0, samples = -1;
  pn_hal_sdl_video_gl_target(&w, &h, &samples);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  EXPECT_EQ(samples, 0);
  // Twice the mode's size turns the box into columns 20 to 219 and rows 20 to 119. The points
  // below lie just inside and just outside its edges.
  const PnHalRect scissor{10, 10, 100, 50};
  video.set_scissor(&scissor);
  draw_quad(PnHalDrawState{}, 0, 0, 640, 480, kRed);
  const PnHalImage image = read();
  ASSERT_EQ(image.width, 1280);
  for (const auto& [x, y, inside] : {std::tuple{20, 20, true}, {219, 119, true}, {19, 20, false}, {220, 20, false},
                                     {20, 19, false}, {20, 120, false}}) {
    EXPECT_EQ(pixel(image, x, y), inside ? kRed : kBlack) << x << "," << y;
  }
}

TEST_F(GlVideo, EqualDrawsMergeIntoOneGlDrawAndShortOnesQueueWholeTriangles) {
  start();
  const std::uint32_t before = calls();
  draw_quad(PnHalDrawState{}, 0, 0, 10, 10, kRed);
  draw_quad(PnHalDrawState{}, 20, 0, 10, 10, kRed);
  // A list of 5 queues its first triangle only: the two left over would
  // otherwise pair with the next list's first vertex.
  const std::vector<PnHalVertex> q = quad(100, 100, 50, 50, kGreen);
  const PnHalVertex list5[5] = {q[0], q[1], q[2], {300, 300, 0, 1, kBlue, 0, 0, 0}, {400, 300, 0, 1, kBlue, 0, 0, 0}};
  const PnHalDrawState plain{};
  video.draw(&plain, PN_PRIM_TRIANGLES, list5, 5);
  const std::vector<PnHalVertex> second = quad(200, 100, 50, 50, kGreen);
  video.draw(&plain, PN_PRIM_TRIANGLES, second.data(), 3);
  video.draw(&plain, PN_PRIM_FAN, second.data(), 2);  // nothing
  const PnHalImage image = read();
  // Fans are turned into triangle lists, so the two fans and the two lists share a single GL draw
  // and the two-vertex fan adds none.
  EXPECT_EQ(calls() - before, 1u);
  EXPECT_EQ(pixel(image, 25, 5), kRed);
  EXPECT_EQ(pixel(image, 140, 101), kGreen);
  EXPECT_EQ(pixel(image, 240, 101), kGreen);
  EXPECT_EQ(pixel(image, 390, 301), kBlack);
  // This point is inside the triangle that the two left-over vertices would make with the next
  // list's first, (199.5, 99.5), so anything but black would mean they were queued.
  EXPECT_EQ(pixel(image, 320, 299), kBlack);
  // An unknown primitive code is drawn as a triangle list, unmerged.
  const std::vector<PnHalVertex> odd = quad(500, 10, 20, 20, kBlue);
  const std::uint32_t before_odd = calls();
  video.draw(&plain, 7, odd.data(), 3);
  const PnHalImage odd_image = read();
  EXPECT_EQ(calls() - before_odd, 1u);
  EXPECT_EQ(pixel(odd_image, 518, 11), kBlue);
  EXPECT_EQ(pixel(odd_image, 502, 28), kBlack);  // the other half of the quad
  // A different batch key is never merged.
  PnHalDrawState keyed{};
  keyed.batch_key = 9;
  const std::uint32_t again = calls();
  draw_quad(PnHalDrawState{}, 0, 0, 10, 10, kRed);
  draw_quad(keyed, 0, 0, 10, 10, kRed);
  read();
  EXPECT_EQ(calls() - again, 2u);
}

TEST_F(GlVideo, BatchingIsOffOnlyForTheExactTextZero) {
  for (const auto& [text, expected] : {std::pair{"0", 2u}, {"00", 1u}, {"1", 1u}}) {
    // Set before start() and followed by shutdown(), so every round opens the table with its own
    // value. Merged, the two quads are one GL draw; unmerged they are two.
    setenv("PN_GL_BATCH", text, 1);
    start();
    const std::uint32_t before = calls();
    draw_quad(PnHalDrawState{}, 0, 0, 10, 10, kRed);
    draw_quad(PnHalDrawState{}, 20, 0, 10, 10, kRed);
    read();
    EXPECT_EQ(calls() - before, expected) << text;
    video.shutdown();
  }
}

// The texels are in memory order, low byte first, so 00 FC is the 16-bit texel 0xFC00. first and
// second are the colours the two must show, as 0xAARRGGBB.
struct FormatCase {
  std::uint32_t format;
  std::vector<std::uint8_t> texels;  // two texels
  std::uint32_t first, second;
};

TEST_F(GlVideo, EveryTextureFormatUploadsToItsColours) {
  start();
  // In 0xFC00 the top bit is alpha and the next five are red, all set, so it widens to 0xFFFF0000.
  // RGB565 has no alpha and has to read back opaque. Full or empty channels keep the widening free
  // of rounding.
  const FormatCase cases[] = {
      {PN_TEXTURE_BGRA8888, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}, kRed, kBlue},
      {PN_TEXTURE_ARGB1555, {0x00, 0xFC, 0xE0, 0x83}, kRed, kGreen},       // 0xFC00, 0x83E0
      {PN_TEXTURE_ARGB4444, {0x00, 0xFF, 0x0F, 0xF0}, kRed, kBlue},        // 0xFF00, 0xF00F
      {PN_TEXTURE_RGB565, {0x00, 0xF8, 0x1F, 0x00}, kRed, kBlue},          // 0xF800, 0x001F
  };
  // Every format is drawn on a row of its own, so row i belongs to cases[i] and the two paletted
  // textures follow on rows 4 and 5.
  int row = 0;
  for (const FormatCase& c : cases) {
    const PnHalTextureDesc desc{2, 1, c.format, 0};
    const std::uint32_t id = video.texture_create(&desc);
    ASSERT_NE(id, 0u);
    const PnHalRect all{0, 0, 2, 1};
    video.texture_update(id, &all, c.texels.data(), static_cast<std::int32_t>(c.texels.size()));
    PnHalDrawState state{};
    state.texture = id;
    const PnHalRect source{0, 0, 2, 1};
    const PnHalRect destination{0, row, 2, 1};
    video.draw_sprite(&state, &source, &destination, 0xFFFFFFFFu);
    ++row;
  }
  // Paletted: INDEX8 and INDEX4 (the even texel in the low nibble).
  const std::uint32_t palette = video.palette_create(256);
  ASSERT_NE(palette, 0u);
  const std::uint32_t colours[5] = {kBlack, kRed, kGreen, kBlue, 0xFFFFFFFFu};
  video.palette_update(palette, 0, 5, colours);
  const PnHalTextureDesc index8{2, 1, PN_TEXTURE_INDEX8, palette};
  const PnHalTextureDesc index4{4, 1, PN_TEXTURE_INDEX4, palette};
  const std::uint32_t t8 = video.texture_create(&index8);
  const std::uint32_t t4 = video.texture_create(&index4);
  const std::uint8_t bytes8[2] = {2, 3};
  // These bytes hold indices 1, 2, 3, 4 with the low nibble first, which gives red, green, blue,
  // white. The pitch of two bytes covers four texels.
  const std::uint8_t bytes4[2] = {0x21, 0x43};
  const PnHalRect two{0, 0, 2, 1};
  const PnHalRect four{0, 0, 4, 1};
  video.texture_update(t8, &two, bytes8, 2);
  video.texture_update(t4, &four, bytes4, 2);
  PnHalDrawState state{};
  state.texture = t8;
  PnHalRect destination{0, row, 2, 1};
  video.draw_sprite(&state, &two, &destination, 0xFFFFFFFFu);
  state.texture = t4;
  destination = PnHalRect{0, row + 1, 4, 1};
  video.draw_sprite(&state, &four, &destination, 0xFFFFFFFFu);

  const PnHalImage image = read();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pixel(image, 0, i), cases[i].first) << "format " << cases[i].format;
    EXPECT_EQ(pixel(image, 1, i), cases[i].second) << "format " << cases[i].format;
  }
  EXPECT_EQ(pixel(image, 0, row), kGreen);
  EXPECT_EQ(pixel(image, 1, row), kBlue);
  const std::uint32_t nibbles[4] = {kRed, kGreen, kBlue, 0xFFFFFFFFu};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(image, x, row + 1), nibbles[x]) << x;
}

TEST_F(GlVideo, AnUpdateOutsideAPalettedTextureIsClippedToIt) {
  start();
  const std::uint32_t palette = video.palette_create(4);
  const std::uint32_t colours[4] = {kBlack, kRed, kGreen, kBlue};
  video.palette_update(palette, 0, 4, colours);
  const PnHalTextureDesc desc{2, 2, PN_TEXTURE_INDEX8, palette};
  const std::uint32_t id = video.texture_create(&desc);
  // 4 x 4 source placed at (-1, -1): its texels (1, 1)..(2, 2) land on the texture.
  const std::uint8_t source[16] = {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 1, 0, 0, 0, 0, 0};
  // Only the middle 2 x 2 block falls on the texture: source row 1 gives 1, 2 and row 2 gives 3,
  // 1. Taking the source from its first texel would show black at the top left.
  const PnHalRect rect{-1, -1, 4, 4};
  video.texture_update(id, &rect, source, 4);
  // Here x plus width passes the range of a 32-bit int, so clipping has to work without that sum
  // wrapping round. The source's first texel, index 0, lands on (1, 1) and turns the red put there
  // before to black.
  const PnHalRect huge{1, 1, 0x7FFFFFFF, 0x7FFFFFFF};
  video.texture_update(id, &huge, source, 4);  // (1, 1) only: index 0
  PnHalDrawState state{};
  state.texture = id;
  const PnHalRect all{0, 0, 2, 2};
  video.draw_sprite(&state, &all, &all, 0xFFFFFFFFu);
  const PnHalImage image = read();
  EXPECT_EQ(pixel(image, 0, 0), kRed);
  EXPECT_EQ(pixel(image, 1, 0), kGreen);
  EXPECT_EQ(pixel(image, 0, 1), kBlue);
  EXPECT_EQ(pixel(image, 1, 1), kBlack);
}

TEST_F(GlVideo, APaletteChangeReexpandsItsTextureOnceAtTheNextDraw) {
  start();
  const std::uint32_t palette = video.palette_create(256);
  std::vector<std::uint32_t> colours(256, kRed);
  video.palette_update(palette, 0, 256, colours.data());
  const PnHalTextureDesc desc{2, 1, PN_TEXTURE_INDEX8, palette};
  const std::uint32_t id = video.texture_create(&desc);
  const std::uint8_t indices[2] = {250, 255};
  const PnHalRect all{0, 0, 2, 1};
  video.texture_update(id, &all, indices, 2);
  // From 250 with 10 entries: 250..255 change, the rest is dropped.
  const std::uint32_t update[10] = {kGreen, kBlue, kBlue, kBlue, kBlue, kBlue, kRed, kRed, kRed, kRed};
  // 250 plus 10 would end at 260, past the palette's 256 entries, so the first six are taken: 250
  // becomes green and 255 blue.
  video.palette_update(palette, 250, 10, update);
  const std::uint32_t before = pn_hal_sdl_video_stats()->palette_reuploads;
  PnHalDrawState state{};
  state.texture = id;
  video.draw_sprite(&state, &all, &all, 0xFFFFFFFFu);
  video.draw_sprite(&state, &all, &all, 0xFFFFFFFFu);
  // Both draws use the changed palette, yet the indices are expanded again once: the first draw
  // does it and the second finds the texture up to date.
  EXPECT_EQ(pn_hal_sdl_video_stats()->palette_reuploads - before, 1u);
  const PnHalImage image = read();
  EXPECT_EQ(pixel(image, 0, 0), kGreen);
  EXPECT_EQ(pixel(image, 1, 0), kBlue);
  // A count of 0 writes nothing but is a change all the same.
  video.palette_update(palette, 0, 0, update);
  video.draw_sprite(&state, &all, &all, 0xFFFFFFFFu);
  read();
  EXPECT_EQ(pn_hal_sdl_video_stats()->palette_reuploads - before, 2u);
}

TEST_F(GlVideo, ModulateBlendAlphaTestDepthAndFlatShading) {
  start();
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_BGRA8888, 0};
  const std::uint32_t grey = video.texture_create(&desc);
  const std::uint32_t texel = 0x80808080u;  // alpha 128
  const PnHalRect one{0, 0, 1, 1};
  video.texture_update(grey, &one, &texel, 4);
  PnHalDrawState textured{};
  textured.texture = grey;
  // Texture alone, times the colour, times the colour doubled.
  draw_quad(textured, 0, 0, 1, 1, 0xFF0000FFu);
  // 128 times 255 / 255 stays 0x80 and times zero gives 0, hence 0x80808000 below. Doubled, 256
  // clamps to 0xFF, while alpha stays at 0x80.
  textured.flags = PN_DRAW_MODULATE;
  draw_quad(textured, 1, 0, 1, 1, 0xFFFFFF00u);
  textured.flags = PN_DRAW_MODULATE | PN_DRAW_MODULATE2X;
  draw_quad(textured, 2, 0, 1, 1, 0xFFFFFF00u);
  // Alpha test: alpha 128 is at most 128 / 255 and goes; against 127 it stays.
  textured.flags = PN_DRAW_ALPHA_TEST;
  textured.alpha_ref = 128;
  draw_quad(textured, 3, 0, 1, 1, 0);
  textured.alpha_ref = 127;
  draw_quad(textured, 4, 0, 1, 1, 0);
  // Blend code 12 acts as one: one x source + zero x destination.
  draw_quad(PnHalDrawState{}, 5, 0, 1, 1, kBlue);
  PnHalDrawState blend{};
  blend.flags = PN_DRAW_BLEND;
  blend.src_blend = 12;
  blend.dst_blend = PN_BLEND_ONE;
  draw_quad(blend, 5, 0, 1, 1, kRed);
  // Depth: greater or equal passes over the clear's 0.
  PnHalDrawState depth{};
  // Each first quad writes its depth, 0.5, and the second is compared with that: 0.3 fails and
  // leaves red, 0.7 passes and shows blue. Without the write flag both would be compared with the
  // cleared 0 and pass.
  depth.flags = PN_DRAW_DEPTH_TEST | PN_DRAW_DEPTH_WRITE | PN_DRAW_DEPTH_GEQUAL;
  draw_quad(depth, 6, 0, 1, 1, kRed, 0.5f);
  draw_quad(depth, 6, 0, 1, 1, kGreen, 0.3f);
  draw_quad(depth, 7, 0, 1, 1, kRed, 0.5f);
  draw_quad(depth, 7, 0, 1, 1, kBlue, 0.7f);
  // Flat: a triangle list takes each triangle's first vertex's colour.
  PnHalDrawState flat{};
  // OpenGL by default takes the last vertex's colour for flat shading, which would be blue here,
  // so green shows that the first vertex is the one used.
  flat.flags = PN_DRAW_FLAT;
  const PnHalVertex triangle[3] = {{9.5f, -0.5f, 0, 1, kGreen, 0, 0, 0},
                                   {29.5f, -0.5f, 0, 1, kRed, 0, 0, 0},
                                   {9.5f, 19.5f, 0, 1, kBlue, 0, 0, 0}};
  video.draw(&flat, PN_PRIM_TRIANGLES, triangle, 3);

  const PnHalImage image = read();
  EXPECT_EQ(pixel(image, 0, 0), 0x80808080u & 0xFFFFFFFFu);
  EXPECT_EQ(pixel(image, 1, 0), 0x80808000u);
  EXPECT_EQ(pixel(image, 2, 0), 0x80FFFF00u);
  EXPECT_EQ(pixel(image, 3, 0), kBlack);
  EXPECT_EQ(pixel(image, 4, 0), 0x80808080u);
  EXPECT_EQ(pixel(image, 5, 0), 0xFFFF00FFu);
  EXPECT_EQ(pixel(image, 6, 0), kRed);
  EXPECT_EQ(pixel(image, 7, 0), kBlue);
  for (int x : {10, 15, 20}) EXPECT_EQ(pixel(image, x, 2), kGreen) << x;
}

TEST_F(GlVideo, TextureIdsRunFrom1To8191AndAFreedIdIsTakenFirst) {
  start();
  const PnHalTextureDesc desc{1, 1, PN_TEXTURE_BGRA8888, 0};
  for (std::uint32_t i = 1; i <= 8191; ++i) ASSERT_EQ(video.texture_create(&desc), i);
  EXPECT_EQ(video.texture_create(&desc), 0u);
  video.texture_destroy(17);
  // Freeing an id that is already free, or one past the range, must do no harm; the next create
  // then still gets 17.
  video.texture_destroy(17);
  video.texture_destroy(9000);
  EXPECT_EQ(video.texture_create(&desc), 17u);
  for (std::uint32_t i = 1; i <= 1023; ++i) ASSERT_EQ(video.palette_create(16), i);
  EXPECT_EQ(video.palette_create(16), 0u);
}

TEST_F(GlVideo, OneOcclusionPassCoversTheScissorsOfTheThreeDDrawsBeforeA2dDraw) {
  PnHalGlOptions options{};
  options.ambient_occlusion = 1;
  start(options);
  PnHalDrawState state{};
  state.flags = PN_DRAW_DEPTH_TEST | PN_DRAW_DEPTH_WRITE | PN_DRAW_DEPTH_GEQUAL;
  const PnHalRect left{0, 0, 100, 100};
  const PnHalRect right{300, 200, 100, 100};
  video.set_scissor(&left);
  draw_quad(state, 0, 0, 640, 480, kRed, 0.5f);
  video.set_scissor(&right);
  draw_quad(state, 0, 0, 640, 480, kRed, 0.5f);
  video.set_scissor(nullptr);
  // Changing the scissor between 3-D draws starts no pass. The first 2-D draw does, and the second
  // one and present() find it already done.
  EXPECT_EQ(pn_hal_sdl_video_stats()->ao_passes, 0u);
  draw_quad(PnHalDrawState{}, 0, 470, 10, 10, kGreen);
  EXPECT_EQ(pn_hal_sdl_video_stats()->ao_passes, 1u);
  EXPECT_EQ(pn_hal_sdl_video_stats()->ao_late_passes, 0u);
  draw_quad(PnHalDrawState{}, 20, 470, 10, 10, kGreen);
  video.present();
  EXPECT_EQ(pn_hal_sdl_video_stats()->ao_passes, 1u);
}

TEST_F(GlVideo, PresentBringsAFourTimesTargetThroughTheDownsamplePass) {
  PnHalGlOptions options{};
  options.internal_width = 2560;
  options.internal_height = 1920;
  start(options);
  draw_quad(PnHalDrawState{}, 0, 0, 640, 480, kRed);
  video.present();
  video.begin_frame();
  // begin_frame is what counts: one from start() and one from the line above. An internal size
  // asked for outright is not supersampling, so that figure stays at 100 percent.
  EXPECT_EQ(pn_hal_sdl_video_stats()->frames, 2u);
  EXPECT_EQ(pn_hal_sdl_video_gl_supersample(), 100);
}

TEST_F(GlVideo, MipChainsAreBuiltForThreeDLinearDrawsOnlyWhenLevelZeroChanged) {
  PnHalGlOptions options{};
  options.anisotropy = 4;
  start(options);
  // A 4 x 4 cut-out: one opaque texel in every 2 x 2 block.
  std::vector<std::uint32_t> texels(16, 0x00000000u);
  for (int i : {0, 2, 8, 10}) texels[i] = kRed;
  const PnHalTextureDesc desc{4, 4, PN_TEXTURE_BGRA8888, 0};
  const std::uint32_t id = video.texture_create(&desc);
  const PnHalRect all{0, 0, 4, 4};
  video.texture_update(id, &all, texels.data(), 16);
  PnHalDrawState state{};
  state.texture = id;
  state.flags = PN_DRAW_LINEAR;
  std::vector<PnHalVertex> fan = quad(0, 0, 8, 8, 0xFFFFFFFFu);
  video.draw(&state, PN_PRIM_FAN, fan.data(), 4);  // 2-D: no chain
  EXPECT_EQ(pn_hal_sdl_video_stats()->mip_chains, 0u);
  // A reciprocal w other than 1 makes the same fan a 3-D draw, and with linear filtering and
  // anisotropy on it needs mip levels.
  for (PnHalVertex& v : fan) v.rhw = 0.5f;
  video.draw(&state, PN_PRIM_FAN, fan.data(), 4);
  video.draw(&state, PN_PRIM_FAN, fan.data(), 4);
  EXPECT_EQ(pn_hal_sdl_video_stats()->mip_chains, 1u);
  EXPECT_EQ(pn_hal_sdl_video_stats()->cutout_mip_chains, 1u);
  // The texels are the same as before, yet the write alone makes the chain stale and the next 3-D
  // draw builds it again.
  video.texture_update(id, &all, texels.data(), 16);
  video.draw(&state, PN_PRIM_FAN, fan.data(), 4);
  EXPECT_EQ(pn_hal_sdl_video_stats()->mip_chains, 2u);
  read();
}

// The GPU's answers to the table's timer reads, in place of the driver's: a
// software renderer on a loaded machine can take longer than the longest
// frame that counts, so the test sets the clock. Each timestamp read gives the
// clock and moves it on by `step` ns (a slot reads its frame start, present
// start and frame end in turn); `ready` is the answer to whether a result is
// available.
struct GpuAnswers {
  static inline GLuint64 now = 0;
  static inline GLuint64 step = 0;
  static inline GLint ready = 1;
  static void APIENTRY available(GLuint, GLenum name, GLint* value) {
    if (name == GL_QUERY_RESULT_AVAILABLE) *value = ready;
  }
  static void APIENTRY result(GLuint, GLenum name, GLuint64* value) {
    if (name != GL_QUERY_RESULT) return;
    *value = now;
    // Moving the clock after every read makes the three reads of a slot t, t + step and t + 2 x
    // step, so a frame lasts two steps and its present part one.
    now += step;
  }
};

TEST_F(GlVideo, GpuTimingReadsEachSlotFourFramesLate) {
  // timed and not_ready are the final counts, and the two _us fields are sums over the five slots:
  // at a step of 1 ms that is 5 x 2 ms = 10000 us for frames and 5 x 1 ms = 5000 us for presents.
  struct Case {
    GLint ready;
    GLuint64 step_ns;
    std::uint32_t timed, not_ready;
    std::uint64_t frame_us, present_us;
  };
  // Five slots are read (frames 5..9 read those of frames 1..5), each frame
  // two steps long from its start to its end and one step from its present.
  for (const Case& c : {Case{1, 1000000, 5, 0, 10000, 5000},
                        Case{1, 125000000, 5, 0, 1250000, 625000},  // 250 ms: the longest that counts
                        Case{1, 125000001, 0, 0, 0, 0},             // longer: counted nowhere
                        Case{0, 1000000, 0, 5, 0, 0}}) {
    PnHalGlOptions options{};
    options.timing = 1;
    start(options);  // frame 1 begins: no slot was issued yet
    // The answers go in after start(), in every round, so that set-up cannot put the driver's own
    // functions back over them.
    gl::api.glGetQueryObjectiv = GpuAnswers::available;
    gl::api.glGetQueryObjectui64v = GpuAnswers::result;
    GpuAnswers::now = 1000000000;
    GpuAnswers::step = c.step_ns;
    GpuAnswers::ready = c.ready;
    // The totals are compared without a starting value, so the counters must begin at zero again
    // in each round.
    const PnHalVideoStats& stats = *pn_hal_sdl_video_stats();
    video.present();
    const bool counted = c.timed + c.not_ready != 0;
    for (std::uint32_t frame = 2; frame <= 9; ++frame) {
      video.begin_frame();
      const std::uint32_t read = frame > 4 ? frame - 4 : 0;
      EXPECT_EQ(stats.gpu_frames + stats.gpu_frames_not_ready, counted ? read : 0u)
          << "frame " << frame << ", step " << c.step_ns;
      draw_quad(PnHalDrawState{}, 0, 0, 10, 10, kRed);
      video.present();
    }
    EXPECT_EQ(stats.gpu_frames, c.timed) << c.step_ns;
    EXPECT_EQ(stats.gpu_frames_not_ready, c.not_ready) << c.step_ns;
    EXPECT_EQ(stats.gpu_frame_us, c.frame_us) << c.step_ns;
    EXPECT_EQ(stats.gpu_present_us, c.present_us) << c.step_ns;
    video.shutdown();
  }
}

TEST_F(GlVideo, TheCurvedScreenBlackensTheCornersOfTheSharpAndCrtPasses) {
  for (int scaling : {2, 3}) {
    PnHalGlOptions options{};
    options.scaling = scaling;
    options.crt_curve = 1;
    start(options);
    draw_quad(PnHalDrawState{}, 0, 0, 640, 480, 0xFFFFFFFFu);
    PnHalImage image{};
    // The capture holds the picture after the final pass, where the curve is applied; read_back
    // gives the target, which this quad fills with white to its corners.
    ASSERT_EQ(pn_hal_sdl_video_gl_capture_shown(&image), 1) << scaling;
    ASSERT_EQ(image.width, 640);
    EXPECT_EQ(pixel(image, 0, 0), kBlack) << scaling;
    EXPECT_EQ(pixel(image, 639, 479), kBlack) << scaling;
    const std::uint32_t centre = pixel(image, 320, 240);
    EXPECT_GT(centre & 0xFF, 0xC0u) << scaling;
    EXPECT_GT((centre >> 16) & 0xFF, 0xC0u) << scaling;
    video.shutdown();
  }
  // Without the curve, CRT scaling or the dither there is no shown picture to take.
  start();
  PnHalImage image{};
  EXPECT_EQ(pn_hal_sdl_video_gl_capture_shown(&image), 0);
}

TEST_F(GlVideo, SharpHudFilteringKeepsMagnifiedTexelsCrispWhereBilinearBlends) {
  for (const auto& [sharp, blended] : {std::pair{0, true}, {1, false}}) {
    PnHalGlOptions options{};
    options.sharp_hud = sharp;
    start(options);
    const PnHalTextureDesc desc{2, 1, PN_TEXTURE_BGRA8888, 0};
    const std::uint32_t id = video.texture_create(&desc);
    const std::uint32_t texels[2] = {kRed, kBlue};
    const PnHalRect all{0, 0, 2, 1};
    video.texture_update(id, &all, texels, 8);
    PnHalDrawState state{};
    state.texture = id;
    state.flags = PN_DRAW_LINEAR;
    const PnHalRect wide{0, 0, 8, 1};
    video.draw_sprite(&state, &all, &wide, 0xFFFFFFFFu);
    const PnHalImage image = read();
    // Two texels cover eight pixels: the centre of pixel 2 falls at 2.5 / 4 = 0.625 texels, past
    // the first texel's centre at 0.5, so bilinear filtering mixes in an eighth of blue. Pixel 7
    // lies at 1.875, beyond the last centre, and is blue either way.
    EXPECT_EQ(pixel(image, 2, 0) != kRed, blended) << "sharp " << sharp;
    EXPECT_EQ(pixel(image, 7, 0), kBlue);
    video.shutdown();
  }
}

TEST_F(GlVideo, AFollowingTargetIsRebuiltAtTheNextFrameWhenTheWindowChanges) {
  PnHalGlOptions options{};
  options.follow_window = 1;
  start(options);
  int w = 0, h = 0, samples = 0;
  pn_hal_sdl_video_gl_target(&w, &h, &samples);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  SDL_SetWindowSize(pn_hal_sdl_window_get(), 1000, 480);  // letterboxed: still 640 x 480
  video.begin_frame();
  pn_hal_sdl_video_gl_target(&w, &h, &samples);
  EXPECT_EQ(w, 640);
  // Height allows a scale of 1000 / 480 = 2.08 and width one of 2, so the smaller gives 1280 x
  // 960. The change is taken up at begin_frame, so the size is asked for after it.
  SDL_SetWindowSize(pn_hal_sdl_window_get(), 1280, 1000);
  video.begin_frame();
  pn_hal_sdl_video_gl_target(&w, &h, &samples);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  // Drawing goes on in the mode's coordinates, scaled onto the new target.
  video.clear(PN_CLEAR_COLOR, kBlack, 0.0f, nullptr);
  draw_quad(PnHalDrawState{}, 320, 240, 1, 1, kRed);
  const PnHalImage image = read();
  EXPECT_EQ(pixel(image, 640, 480), kRed);
  EXPECT_EQ(pixel(image, 641, 481), kRed);
  EXPECT_EQ(pixel(image, 642, 482), kBlack);
  SDL_SetWindowSize(pn_hal_sdl_window_get(), 640, 480);
}

TEST_F(GlVideo, MemoryFiguresAreUnknownWithoutAContext) {
  // start() is not called, so there is no context. The values begin at 0 to show that the failing
  // call writes -1 to all four.
  int total = 0, free = 0, evictions = 0, evicted = 0;
  EXPECT_EQ(pn_hal_sdl_video_gl_memory(&total, &free, &evictions, &evicted), 0);
  EXPECT_EQ(total, -1);
  EXPECT_EQ(free, -1);
  EXPECT_EQ(evictions, -1);
  EXPECT_EQ(evicted, -1);
}

TEST_F(GlVideo, EachDriverMessageIsQueuedOnceAndAt128KindsTheListStops) {
  PnHalGlOptions options{};
  options.driver_messages = 1;
  start(options);
  char text[320];
  // Set-up messages are drained first so that the check below sees only its own, and they are
  // counted because their kinds use up places in the list of 128.
  int seen_before = 0;
  while (pn_hal_sdl_video_gl_driver_message(text, sizeof text)) ++seen_before;
  EXPECT_GE(seen_before, 1) << "the set-up's own marker";
  const std::uint32_t counted = pn_hal_sdl_video_stats()->driver_messages;
  // The same message twice is one kind: it is queued once, while both counters go up by two.
  // Carriage return and line feed each become a space, so the text stays on one line, and a length
  // of -1 means the text ends at its null.
  for (int i = 0; i < 2; ++i) {
    glr::on_driver_message(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, 5, GL_DEBUG_SEVERITY_HIGH, -1, "bad\r\nthing",
                           nullptr);
  }
  ASSERT_TRUE(pn_hal_sdl_video_gl_driver_message(text, sizeof text));
  EXPECT_STREQ(text, "error high #5: bad  thing");
  EXPECT_FALSE(pn_hal_sdl_video_gl_driver_message(text, sizeof text));
  EXPECT_EQ(pn_hal_sdl_video_stats()->driver_messages - counted, 2u);
  EXPECT_EQ(pn_hal_sdl_video_stats()->driver_errors, 2u);
  // A short buffer takes what fits.
  glr::on_driver_message(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PERFORMANCE, 6, GL_DEBUG_SEVERITY_NOTIFICATION, 3,
                         "slowly", nullptr);
  ASSERT_TRUE(pn_hal_sdl_video_gl_driver_message(text, 12));
  EXPECT_STREQ(text, "performance");
  int queued = 0;
  // The queue is emptied after each message, so what stops it is the number of kinds seen and not
  // unread messages. Ids 5 and 6 took two places, which leaves 126 less those of the set-up for
  // these 200.
  for (GLuint id = 100; id < 300; ++id) {
    glr::on_driver_message(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, id, GL_DEBUG_SEVERITY_LOW, -1, "x", nullptr);
    while (pn_hal_sdl_video_gl_driver_message(text, sizeof text)) ++queued;
  }
  EXPECT_EQ(seen_before + 2 + queued, 128);
}

TEST_F(GlVideo, AMultisampledTargetIsResolvedForReadBack) {
  PnHalGlOptions options{};
  options.samples = 4;
  start(options);
  int w = 0, h = 0, samples = 0;
  pn_hal_sdl_video_gl_target(&w, &h, &samples);
  EXPECT_EQ(samples, 4);
  draw_quad(PnHalDrawState{}, 10, 10, 20, 20, kBlue);
  const PnHalImage image = read();
  EXPECT_EQ(pixel(image, 20, 20), kBlue);
  EXPECT_EQ(pixel(image, 5, 5), kBlack);
}

TEST_F(GlVideo, AClearWithARectangleLeavesTheWholeModeScissoredForTheNextDraw) {
  start();
  const PnHalRect corner{0, 0, 4, 4};
  video.clear(PN_CLEAR_COLOR, kGreen, 0.0f, &corner);
  // Drawn outside the cleared corner: if the clear left its own rectangle as the scissor, this
  // quad would be lost.
  draw_quad(PnHalDrawState{}, 100, 100, 2, 2, kRed);
  video.clear(0, kBlue, 0.0f, nullptr);  // clears nothing
  const PnHalImage image = read();
  EXPECT_EQ(pixel(image, 3, 3), kGreen);
  EXPECT_EQ(pixel(image, 4, 4), kBlack);
  EXPECT_EQ(pixel(image, 101, 101), kRed);
}

TEST_F(GlVideo, LinesAreWidenedOnATargetTwiceTheModesHeight) {
  PnHalGlOptions options{};
  options.internal_width = 1280;
  options.internal_height = 960;
  start(options);
  const PnHalVertex strip[2] = {{10, 10, 0, 1, kRed, 0, 0, 0}, {100, 10, 0, 1, kRed, 0, 0, 0}};
  const PnHalDrawState plain{};
  video.draw(&plain, PN_PRIM_LINE_STRIP, strip, 2);
  const PnHalImage image = read();
  // The centre of logical row 10 falls at 10.5 x 2 = 21 on the target, and half a logical pixel
  // either way is one target pixel, so the line fills rows 20 and 21.
  EXPECT_EQ(pixel(image, 100, 20), kRed);
  EXPECT_EQ(pixel(image, 100, 21), kRed);
  EXPECT_EQ(pixel(image, 100, 19), kBlack);
  EXPECT_EQ(pixel(image, 100, 22), kBlack);
}

TEST_F(GlVideo, TheShownPictureIsLetterboxedIntoTheWindowAndDitheredTo15Bits) {
  // 800 x 480 is wider than four to three, so the picture stays 640 x 480 with bars of 80 at the
  // sides, and the capture holds the picture without them.
  SDL_SetWindowSize(pn_hal_sdl_window_get(), 800, 480);
  PnHalGlOptions options{};
  options.psx_dither = 1;
  start(options);
  PnHalImage image{};
  EXPECT_EQ(pn_hal_sdl_video_gl_capture_shown(&image), 1);
  draw_quad(PnHalDrawState{}, 0, 0, 2, 1, 0xFF808080u);
  ASSERT_EQ(pn_hal_sdl_video_gl_capture_shown(&image), 1);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.pitch, 640 * 4);
  // 128 plus the matrix's -4 (row 0, column 0) and 0 (column 1), in steps of 8.
  const auto* pixels = static_cast<const std::uint32_t*>(image.pixels);
  // 124 / 8 gives level 15 and 128 / 8 level 16 of 31; widened to eight bits they are 123 and 132.
  // Adding 0.5 before the cast rounds to nearest.
  const std::uint32_t dark = static_cast<std::uint32_t>(15 * 255 / 31.0 + 0.5);
  const std::uint32_t light = static_cast<std::uint32_t>(16 * 255 / 31.0 + 0.5);
  EXPECT_EQ(pixels[0] & 0xFF, dark);
  EXPECT_EQ(pixels[1] & 0xFF, light);
  EXPECT_EQ(pixels[0] >> 24, 0xFFu);
  SDL_SetWindowSize(pn_hal_sdl_window_get(), 640, 480);
}

}  // namespace
}  // namespace plankrun::video

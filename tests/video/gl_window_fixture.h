/*
 * Keeps one hidden window open for a whole test suite and starts the OpenGL table afresh in each
 * test. A test calls start() first, which passes the options, initialises a 640 by 480 mode and
 * opens a cleared frame. It then draws with draw_quad() and checks colours with pixel(), which
 * reads the picture back.
 */
#pragma once
// A hidden SDL window with the OpenGL table on it (Mesa's software renderer
// on a virtual X display), for the tests of the table's features.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "video/gl_video.h"
#include "video/sdl_api.h"
#include "video/sdl_window.h"

namespace plankrun::video::testing {

inline const PnHalVideo& video = pn_hal_sdl_video_gl;

class GlWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(pn_sdl_load(nullptr, nullptr), 1);
    ASSERT_TRUE(pn_sdl_api.SDL_Init(sdl::kInitVideo));
    // SDL settles a window's OpenGL support and pixel format at creation, so both OpenGL calls
    // come before create().
    pn_hal_sdl_window_request_opengl(1);
    pn_hal_sdl_video_gl_hints();
    const PnHalWindowDesc desc{"gl test", 640, 480, PN_WINDOW_HIDDEN};
    ASSERT_EQ(pn_hal_sdl_window.create(&desc), 1) << pn_sdl_api.SDL_GetError();
  }
  static void TearDownTestSuite() {
    pn_hal_sdl_window.destroy();
    pn_sdl_api.SDL_Quit();
  }
  void TearDown() override { video.shutdown(); }

  void start(const PnHalGlOptions& options = {}) {
    pn_hal_sdl_video_gl_options(&options);
    const PnHalVideoMode mode{640, 480, 32, 0, 1};
    // A failed ASSERT leaves start() alone; the calling test still goes on.
    ASSERT_EQ(video.init(&mode), 1) << pn_hal_sdl_video_error();
    frame();
  }
  static void frame() {
    video.begin_frame();
    video.clear(PN_CLEAR_COLOR | PN_CLEAR_DEPTH, 0xFF000000u, 0.0f, nullptr);
  }

  static PnHalDrawState state(std::uint32_t texture, std::uint32_t flags) {
    PnHalDrawState s{};
    s.texture = texture;
    s.flags = flags;
    return s;
  }
  // A fan over logical pixels x..x+w-1, y..y+h-1 at reciprocal depth `rhw`.
  static std::vector<PnHalVertex> quad(float x, float y, float w, float h, std::uint32_t colour, float rhw = 1.0f) {
    // The half-pixel shift puts the edges between pixel centres: x = 10 and w = 4 span 9.5 to 13.5
    // and cover pixels 10 to 13.
    return {{x - 0.5f, y - 0.5f, 0.5f, rhw, colour, 0xFF000000u, 0.0f, 0.0f},
            {x + w - 0.5f, y - 0.5f, 0.5f, rhw, colour, 0xFF000000u, 1.0f, 0.0f},
            {x + w - 0.5f, y + h - 0.5f, 0.5f, rhw, colour, 0xFF000000u, 1.0f, 1.0f},
            {x - 0.5f, y + h - 0.5f, 0.5f, rhw, colour, 0xFF000000u, 0.0f, 1.0f}};
  }
  static void draw_quad(const PnHalDrawState& state, float x, float y, float w, float h, std::uint32_t colour,
                        float rhw = 1.0f) {
    const std::vector<PnHalVertex> fan = quad(x, y, w, h, colour, rhw);
    video.draw(&state, PN_PRIM_FAN, fan.data(), 4);
  }
  static std::uint32_t pixel(int x, int y) {
    PnHalImage image{};
    EXPECT_EQ(video.read_back(&image), 1);
    if (image.pixels == nullptr) return 0;
    // The pitch counts bytes: at 2560, pixel (3, 2) has index 2 * 640 + 3 = 1283.
    return static_cast<const std::uint32_t*>(image.pixels)[static_cast<std::size_t>(y) * (image.pitch / 4) + x];
  }
  static const PnHalVideoStats& stats() { return *pn_hal_sdl_video_stats(); }
};

}  // namespace plankrun::video::testing

// Adopting an X11 window the test makes itself, on a virtual X display.
#include <gtest/gtest.h>

#include "video/sdl_api.h"
#include "video/sdl_window.h"

// Last: Xlib's macros (None, Bool...) would clash with the headers above.
#include <X11/Xlib.h>

namespace plankrun::video {
namespace {

TEST(SdlWindowAdopt, WrapsAnX11WindowThatThenCannotGoFullScreen) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window x11 = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100, 0, 0, 0);
  XSync(display, False);
  ASSERT_EQ(pn_sdl_load(nullptr, nullptr), 1);
  ASSERT_TRUE(pn_sdl_api.SDL_Init(sdl::kInitVideo));
  void* handle = reinterpret_cast<void*>(static_cast<std::uintptr_t>(x11));
  ASSERT_EQ(pn_hal_sdl_window.adopt(handle), 1) << pn_sdl_api.SDL_GetError();
  EXPECT_EQ(pn_hal_sdl_window.adopt(handle), 0);
  EXPECT_EQ(pn_hal_sdl_window.native_handle(), handle);
  std::int32_t w = 0;
  std::int32_t h = 0;
  pn_hal_sdl_window.get_size(&w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 100);
  EXPECT_EQ(pn_hal_sdl_window.set_fullscreen(1), 0);
  pn_hal_sdl_window.destroy();
  EXPECT_EQ(pn_hal_sdl_window.native_handle(), nullptr);
  pn_sdl_api.SDL_Quit();
  XDestroyWindow(display, x11);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace plankrun::video

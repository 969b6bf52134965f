// The window icon as the window manager sees it: on an X display the window's
// _NET_WM_ICON property holds the largest icon image, pixel for pixel. Runs
// under a virtual X server (see CMakeLists.txt).

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "launcher/resources/resources.h"
#include "shared/texture/png.h"
#include "tests/launcher/resources/x11_icon_property.h"

namespace bowlside2 {
namespace {

class WindowIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  std::vector<unsigned long> icon_property() { return testing::x11_icon_property(window_); }

  SDL_Window* window_ = nullptr;
};

TEST_F(WindowIcon, TheWindowShowsTheLargestIconImage) {
  set_window_icon(nullptr);  // nothing to do, and no harm
  ASSERT_TRUE(icon_property().empty());

  set_window_icon(window_);
  std::vector<unsigned long> icon = icon_property();
  png::Image expected;
  std::string error;
  ASSERT_TRUE(png::decode(icon_group_images(kIconGroupResource).back(), expected, error)) << error;
  ASSERT_EQ(icon.size(), 2 + static_cast<size_t>(expected.width) * expected.height);
  EXPECT_EQ(icon[0], 256u);
  EXPECT_EQ(icon[1], 256u);
  for (size_t i = 0; i + 2 < icon.size(); ++i) {
    const std::uint8_t* rgba = &expected.pixels[i * 4];
    unsigned long argb = (static_cast<unsigned long>(rgba[3]) << 24) | (rgba[0] << 16) | (rgba[1] << 8) | rgba[2];
    ASSERT_EQ(icon[i + 2] & 0xFFFFFFFFul, argb) << "pixel " << i;
  }
}

}  // namespace
}  // namespace bowlside2

#pragma once
// Reads a window's icon as an X window manager sees it. Kept apart from the
// tests: Xlib's macros (None, Bool, Success...) clash with GoogleTest.

#include <vector>

struct SDL_Window;

namespace bowlside2::testing {

// The window's _NET_WM_ICON property: width, height, then one ARGB value a
// pixel; empty when the window has none.
std::vector<unsigned long> x11_icon_property(SDL_Window* window);

}  // namespace bowlside2::testing

/*
 * Reads the arguments in one left-to-right pass and turns the logical window sizes into pixels at
 * a content scale. The wanted and the minimum size go through the same truncating multiplication.
 */
#include "launcher/main/command_line.h"

#include <cstdio>
#include <string_view>

namespace bowlside2 {

namespace {

WindowPixels scaled(int width, int height, float scale) {
  return {static_cast<int>(static_cast<float>(width) * scale), static_cast<int>(static_cast<float>(height) * scale)};
}

}  // namespace

WindowPixels window_pixels(const CommandLine& line, float scale) {
  // Both numbers must be above 0 or both defaults apply: "--size 1280,0" at scale 1.5 gives 1590 x
  // 1170.
  const bool given = line.width > 0 && line.height > 0;
  return scaled(given ? line.width : 1060, given ? line.height : 780, scale);
}

WindowPixels minimum_window_pixels(float scale) { return scaled(880, 600, scale); }

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const bool has_value = i + 1 < argc;
    if (option == "--play") {
      line.play = true;
    } else if (option == "--update-now") {
      line.update_now = true;
    } else if (option == "--no-update-check") {
      line.no_update_check = true;
    } else if (!has_value) {
      // The branches below read argv[++i], so an option in last place must stop here; the three
      // flags above work there too.
      continue;
    } else if (option == "--page") {
      line.page = argv[++i];
    } else if (option == "--size") {
      int w = 0, h = 0;
      // Text without two numbers is still used up as the value.
      if (std::sscanf(argv[++i], "%d,%d", &w, &h) == 2) {
        line.width = w;
        line.height = h;
      }
    } else if (option == "--hover") {
      float x = -1, y = -1;
      if (std::sscanf(argv[++i], "%f,%f", &x, &y) == 2) {
        line.hover_x = x;
        line.hover_y = y;
      }
    } else if (option == "--screenshot") {
      line.screenshot = argv[++i];
    } else if (option == "--pretend-version") {
      line.pretend_version = argv[++i];
    }
  }
  return line;
}

}  // namespace bowlside2

#pragma once
// The launcher's command line. Options are matched by their exact text; one
// that takes a value uses the next argument when there is one; an option
// missing its value and every other argument are ignored.

#include <string>

namespace bowlside2 {

struct CommandLine {
  std::string page;                // "--page NAME"
  int width = 0, height = 0;       // "--size W,H"; 0 or less keeps the default size
  float hover_x = -1, hover_y = -1;  // "--hover X,Y"
  std::string screenshot;          // "--screenshot PATH"
  bool play = false;               // "--play"
  bool update_now = false;         // "--update-now"
  bool no_update_check = false;    // "--no-update-check"
  std::string pretend_version;     // "--pretend-version TEXT"
};

CommandLine parse_command_line(int argc, const char* const* argv);

struct WindowPixels {
  int width = 0;
  int height = 0;
  bool operator==(const WindowPixels&) const = default;
};

// The window's size in pixels at a content scale: the logical size of
// "--size", or 1060 x 780 unless both its numbers are above 0, times the
// scale, truncated.
WindowPixels window_pixels(const CommandLine& line, float scale);

// The smallest window: 880 x 600 times the scale, truncated.
WindowPixels minimum_window_pixels(float scale);

}  // namespace bowlside2

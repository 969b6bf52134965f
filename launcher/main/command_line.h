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

// The logical window size of "--size": 1060 x 780 unless both numbers are above 0.
inline int window_width(const CommandLine& line) { return line.width > 0 && line.height > 0 ? line.width : 1060; }
inline int window_height(const CommandLine& line) { return line.width > 0 && line.height > 0 ? line.height : 780; }

}  // namespace bowlside2

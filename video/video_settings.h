#pragma once
// The arithmetic of the video start-up's settings: the picture's aspect and
// width, the renderer's target and options, the frame list and window sizes,
// each from the text of its environment variable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "video/gl_video.h"

namespace plankrun::video {

// The picture's aspect from PN_ASPECT.
struct Aspect {
  double ratio = 4.0 / 3.0;
  bool stretch = false;
  bool from_window = false;  // "window" or "auto": decided once the display is known
};
Aspect parse_aspect(const std::optional<std::string>& value);

// (n + 1) with the lowest bit cleared.
std::int32_t round_up_to_even(std::int64_t n);

// The width of a 480-line picture of that aspect (clamped to 4:3 .. 32:9), never below 640.
std::int32_t picture_width_of(double aspect);

// The decimal numbers of PN_VIDEO_SHOTS, separated by single commas. Reading
// stops where no number can be read.
std::vector<std::uint32_t> parse_frame_list(const std::string& text);

// "WxH" with width >= 320 and height >= 240.
bool parse_window_size(const std::optional<std::string>& value, std::int32_t* width, std::int32_t* height);

// A variable's text, or nothing.
using Getter = std::optional<std::string> (*)(const std::string& name);

// The renderer's options from the environment (`timing`: the split-timing switch).
PnHalGlOptions gl_options_from(Getter get, std::int32_t picture_width, bool shown, bool stretch, bool timing);

}  // namespace plankrun::video

#pragma once
// Screenshots of the recording table: the picture captured as the window
// shows it (or read back), named by the local time, turned into 24-bit RGB,
// corrected to the picture's aspect and written as a PNG.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::video {

struct RgbImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue; rows top first, unpadded
};

// "<folder>/Tarnby2_YYYY-MM-DD_hh-mm-ss.png", or with "_1" .. "_99" before
// ".png" when that exists; empty when all 100 names are taken.
std::string screenshot_path(const std::string& folder, const platform::LocalTime& time,
                            const std::function<bool(const std::string&)>& exists);

// The 32-bit BGRA picture as RGB rows.
RgbImage rgb_of(const PnHalImage& image);

// Scales a picture whose aspect is off that of a picture `picture_width` x 480
// by more than a percent (bilinear); any other picture is kept as it is.
RgbImage corrected_aspect(RgbImage image, std::int32_t picture_width);

// Takes a screenshot into the folder through the OpenGL table (`inner`) and
// prints "video: screenshot <path>" (with " (not written)" on a failed write).
void take_screenshot(const PnHalVideo* inner, const std::string& folder, std::int32_t picture_width, bool stretch);

}  // namespace plankrun::video

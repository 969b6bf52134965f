/*
 * Takes one picture from the renderer and writes it as a PNG. take_screenshot drives the rest: it
 * prefers the capture of what the window shows, falls back on read_back, picks a free name,
 * converts to RGB and corrects the aspect of a read-back picture unless stretch is set. It returns
 * without a message when there is no picture or no free name.
 */
#include "video/screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/clock.h"
#include "video/gl_video.h"
#include "video/png_writer.h"

namespace plankrun::video {

std::string screenshot_path(const std::string& folder, const platform::LocalTime& t,
                            const std::function<bool(const std::string&)>& exists) {
  for (int n = 0; n <= 99; ++n) {
    char suffix[8] = "";
    if (n > 0) std::snprintf(suffix, sizeof suffix, "_%d", n);
    char name[96];
    std::snprintf(name, sizeof name, "Tarnby2_%04d-%02d-%02d_%02d-%02d-%02d%s.png", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, suffix);
    const std::string path = folder + "/" + name;
    if (!exists(path)) return path;
  }
  return {};
}

RgbImage rgb_of(const PnHalImage& image) {
  RgbImage out;
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return out;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  const auto* base = static_cast<const std::uint8_t*>(image.pixels);
  std::uint8_t* o = out.pixels.data();
  for (std::int32_t y = 0; y < image.height; ++y) {
    // pitch is the byte distance between rows and may exceed width * 4, so each row is found from
    // the base and not from the end of the last one.
    const std::uint8_t* p = base + static_cast<std::ptrdiff_t>(y) * image.pitch;
    for (std::int32_t x = 0; x < image.width; ++x, p += 4, o += 3) {
      o[0] = p[2], o[1] = p[1], o[2] = p[0];
    }
  }
  return out;
}

RgbImage corrected_aspect(RgbImage image, std::int32_t picture_width) {
  if (picture_width <= 0 || image.width <= 0 || image.height <= 0) return image;
  const std::int64_t w = image.width, h = image.height, pw = picture_width;
  // Compares the two aspects by cross-multiplying, which needs no rounding. For picture_width 640,
  // an image 640 wide is kept at 476 to 484 rows and scaled at 485, where 3200 * 100 exceeds
  // 307200.
  const std::int64_t difference = std::llabs(h * pw - w * 480);
  if (difference * 100 <= w * 480) return image;
  // The width is never reduced: for picture_width 640, 720x480 becomes 720x540 and 640x600 becomes
  // 800x600.
  const std::int64_t new_width = std::max(w, (h * pw + 240) / 480);
  const std::int64_t new_height = (new_width * 480 + pw / 2) / pw;
  if (new_height <= 0) return image;
  RgbImage out;
  out.width = static_cast<std::int32_t>(new_width);
  out.height = static_cast<std::int32_t>(new_height);
  out.pixels.resize(static_cast<std::size_t>(new_width * new_height * 3));
  const std::uint8_t* src = image.pixels.data();
  for (std::int64_t i = 0; i < new_height; ++i) {
    // Maps pixel centres to pixel centres: enlarging 400 rows to 480 puts row 1 at 0.75, a blend
    // of rows 0 and 1. Row 0 would fall at about -0.08 and is held at 0.
    const double sy = std::max(0.0, (static_cast<double>(i) + 0.5) * static_cast<double>(h) / static_cast<double>(new_height) - 0.5);
    const std::int64_t y0 = std::min(static_cast<std::int64_t>(sy), h - 1);
    const std::int64_t y1 = std::min(y0 + 1, h - 1);
    const double fy = sy - static_cast<double>(y0);
    for (std::int64_t j = 0; j < new_width; ++j) {
      const double sx = std::max(0.0, (static_cast<double>(j) + 0.5) * static_cast<double>(w) / static_cast<double>(new_width) - 0.5);
      const std::int64_t x0 = std::min(static_cast<std::int64_t>(sx), w - 1);
      const std::int64_t x1 = std::min(x0 + 1, w - 1);
      const double fx = sx - static_cast<double>(x0);
      for (int c = 0; c < 3; ++c) {
        auto at = [&](std::int64_t y, std::int64_t x) { return static_cast<double>(src[(y * w + x) * 3 + c]); };
        const double top = at(y0, x0) + (at(y0, x1) - at(y0, x0)) * fx;
        const double bottom = at(y1, x0) + (at(y1, x1) - at(y1, x0)) * fx;
        const double value = top + (bottom - top) * fy;
        // Blending bytes stays within 0 to 255, so adding 0.5 rounds to the nearest value without
        // overflowing the byte.
        out.pixels[static_cast<std::size_t>((i * new_width + j) * 3 + c)] = static_cast<std::uint8_t>(value + 0.5);
      }
    }
  }
  return out;
}

void take_screenshot(const PnHalVideo* inner, const std::string& folder, std::int32_t picture_width, bool stretch) {
  if (inner == nullptr) return;
  PnHalImage image{};
  const bool shown = pn_hal_sdl_video_gl_capture_shown(&image) != 0;
  if (!shown && inner->read_back(&image) == 0) return;
  std::error_code ignored;
  std::filesystem::create_directory(folder, ignored);  // one level, as the folder was given
  const std::string path = screenshot_path(folder, platform::local_time(platform::unix_time()), [](const std::string& p) {
    // With an error code passed, exists reports failure without throwing; a failed check returns
    // false and the name counts as free.
    std::error_code error;
    return std::filesystem::exists(p, error);
  });
  if (path.empty()) return;
  RgbImage rgb = rgb_of(image);
  if (!shown && !stretch) rgb = corrected_aspect(std::move(rgb), picture_width);
  const bool written = standalone_write_png(path.c_str(), rgb.width, rgb.height, 3, rgb.pixels.data());
  std::printf("video: screenshot %s%s\n", path.c_str(), written ? "" : " (not written)");
  std::fflush(stdout);
}

}  // namespace plankrun::video

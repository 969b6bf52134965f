/*
 * Turns textual video settings into numbers and option codes. Small parsers handle the aspect,
 * window size and frame list, while gl_options_from fetches its settings by name through the
 * getter and fills one options structure. Missing or unusable text gives a default, an empty list
 * or a false result, and no error is reported. Computed widths are rounded up to even numbers.
 */
#include "video/video_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace plankrun::video {

namespace {

bool is(const std::optional<std::string>& value, const char* text) { return value && *value == text; }
bool non_empty(const std::optional<std::string>& value) { return value && !value->empty(); }
// Text without a leading number gives 0, and anything after the digits is ignored, so "4x" gives
// 4.
long decimal(const std::optional<std::string>& value) { return value ? std::strtol(value->c_str(), nullptr, 10) : 0; }

}  // namespace

Aspect parse_aspect(const std::optional<std::string>& value) {
  Aspect aspect;
  if (!non_empty(value)) return aspect;
  if (*value == "window" || *value == "auto") {
    aspect.from_window = true;
  } else if (*value == "stretch") {
    aspect.stretch = true;
  } else {
    int w = 0, h = 0;
    // Both numbers must be read and be positive, which also rules out a division by zero;
    // otherwise the default ratio stays.
    if (std::sscanf(value->c_str(), "%d:%d", &w, &h) == 2 && w > 0 && h > 0) aspect.ratio = double(w) / double(h);
  }
  return aspect;
}

// Adding one and clearing the lowest bit turns 853 into 854 and leaves 854 alone.
std::int32_t round_up_to_even(std::int64_t n) { return static_cast<std::int32_t>((n + 1) & ~std::int64_t{1}); }

std::int32_t picture_width_of(double aspect) {
  const double clamped = std::clamp(aspect, 4.0 / 3.0, 32.0 / 9.0);
  // At 480 lines, 16:9 gives 853.3, rounded to 853 and then raised to 854. The clamp keeps results
  // between 640 and 1708.
  return std::max(640, round_up_to_even(static_cast<std::int64_t>(clamped * 480.0 + 0.5)));
}

std::vector<std::uint32_t> parse_frame_list(const std::string& text) {
  std::vector<std::uint32_t> frames;
  const char* at = text.c_str();
  while (*at != '\0') {
    char* end = nullptr;
    const unsigned long frame = std::strtoul(at, &end, 10);
    // Also what ends the loop on stray text, as `at` would no longer advance. "10,20,x" gives 10
    // and 20, and "1,,2" gives only 1.
    if (end == at) break;  // no number here: the rest is not read
    frames.push_back(static_cast<std::uint32_t>(frame));
    at = end;
    if (*at == ',') ++at;
  }
  return frames;
}

bool parse_window_size(const std::optional<std::string>& value, std::int32_t* width, std::int32_t* height) {
  int w = 0, h = 0;
  if (!value || std::sscanf(value->c_str(), "%dx%d", &w, &h) != 2 || w < 320 || h < 240) return false;
  *width = w;
  *height = h;
  return true;
}

PnHalGlOptions gl_options_from(Getter get, std::int32_t picture_width, bool shown, bool stretch, bool timing) {
  PnHalGlOptions o{};
  const auto internal = get("PN_INTERNAL_RESOLUTION");
  if (non_empty(internal)) {
    // Words such as "psx" or "window" give 0 here, which fails the range test below, so "window"
    // leaves the internal size at zero.
    const long n = decimal(internal);
    if (*internal == "psx") {
      o.internal_height = 240;
      // Scales the width by 512 / 640 in 64-bit arithmetic: 640 gives 512, and 854 gives 683, then
      // 684.
      o.internal_width = round_up_to_even(std::int64_t{picture_width} * 512 / 640);
    } else if (n >= 120 && n <= 4320) {
      o.internal_height = static_cast<std::int32_t>(n);
      // Keeps the picture's proportions: height 1080 with picture width 854 gives 1921 after the
      // division, then 1922.
      o.internal_width = round_up_to_even(n * picture_width / 480);
    }
  }
  o.follow_window = is(internal, "window") && shown ? 1 : 0;
  const long msaa = decimal(get("PN_MSAA"));
  // Rounds down to a supported step, so 6 gives 4 samples and 1 gives none.
  o.samples = msaa > 7 ? 8 : msaa > 3 ? 4 : msaa >= 2 ? 2 : 0;
  const auto filter = get("PN_TEXTURE_FILTER");
  o.texture_filter = is(filter, "sharp") ? 1 : is(filter, "smooth") ? 2 : 0;
  const auto scaling = get("PN_SCALING");
  o.scaling = is(scaling, "sharp") ? 2 : is(scaling, "nearest") ? 1 : is(scaling, "crt") ? 3 : 0;
  o.stretch = stretch ? 1 : 0;
  const auto anisotropy = get("PN_ANISOTROPY");
  if (is(anisotropy, "trilinear")) {
    o.anisotropy = 1;
  } else {
    const long a = decimal(anisotropy);
    o.anisotropy = a > 15 ? 16 : a > 7 ? 8 : a > 3 ? 4 : a > 1 ? 2 : a == 1 ? 1 : 0;
  }
  const auto supersample = get("PN_SUPERSAMPLE");
  // Supersampling counts only beside an explicit internal resolution other than "psx" or "pc".
  if (non_empty(supersample) && non_empty(internal) && *internal != "psx" && *internal != "pc") {
    const double s = std::strtod(supersample->c_str(), nullptr);
    // Stored in hundredths: "1.5" becomes 150, values from 4 up become 400, and 1 or less turns it
    // off.
    o.supersample = s >= 4.0 ? 400 : s > 1.0 ? static_cast<std::int32_t>(100.0 * s + 0.5) : 0;
  }
  o.alpha_to_coverage = decimal(get("PN_ALPHA_TO_COVERAGE")) != 0 ? 1 : 0;
  o.sharp_hud = is(get("PN_HUD_FILTER"), "sharp") ? 1 : 0;
  o.timing = timing ? 1 : 0;
  const auto occlusion = get("PN_AMBIENT_OCCLUSION");
  o.ambient_occlusion = is(occlusion, "high") ? 2 : is(occlusion, "low") ? 1 : 0;
  o.psx_dither = decimal(get("PN_PSX_DITHER")) != 0 ? 1 : 0;
  o.crt_curve = decimal(get("PN_CRT_CURVE")) != 0 ? 1 : 0;
  return o;
}

}  // namespace plankrun::video

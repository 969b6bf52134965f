/*
 * These helpers turn stored option values into usable ones without touching a file or the display.
 * Window mode is packed into two flags and unpacked again, and the rest are independent
 * calculations on their arguments.
 */
#include "launcher/core/settings.h"

#include <cmath>
#include <cstdlib>

namespace bowlside2 {

WindowMode Settings::window_mode() const {
  if (!Windowed) return WindowMode::Fullscreen;
  return Borderless ? WindowMode::Borderless : WindowMode::Windowed;
}

void Settings::set_window_mode(WindowMode mode) {
  Windowed = mode != WindowMode::Fullscreen;
  Borderless = mode == WindowMode::Borderless;
}

Settings default_settings() { return Settings{}; }

void clamp_resolution(Settings& settings) {
  if (settings.ResolutionX == 0 || settings.ResolutionY == 0) {
    settings.ResolutionX = 0;
    settings.ResolutionY = 0;
    return;
  }
  if (settings.ResolutionX <= 639) settings.ResolutionX = 640;
  if (settings.ResolutionY <= 479) settings.ResolutionY = 480;
}

int auto_hud_size(int window_height) {
  if (window_height <= 1080) return 100;
  // Counts steps of 5 percent: 1440 lines give sqrt(0.75) * 20 = 17.3, rounded to 17, so 85.
  const long steps = std::lround(std::sqrt(1080.0 / window_height) * 100.0 / 5.0);
  if (steps < 14) return 70;
  return steps * 5 > 100 ? 100 : static_cast<int>(steps * 5);
}

bool frame_rate_judders(int frame_rate, int vsync, float refresh_hz) {
  if (frame_rate <= 0 || vsync == 0 || refresh_hz <= 0.0f) return false;
  const float cap = static_cast<float>(frame_rate);
  // The nearest whole number of refreshes per frame, with 1 Hz of slack: 60 at 59.94 Hz passes,
  // while 60 at 144 Hz gives 2 and misses by 24.
  const float n = std::roundf(refresh_hz / cap);
  return n < 1.0f || std::fabs(refresh_hz - n * cap) > 1.0f;
}

std::string normalize_initials(std::string_view text) {
  if (text.size() == 5 && text.front() == '"' && text.back() == '"') text = text.substr(1, 3);
  if (text.size() != 3) return {};

  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Tested after upper-casing; one bad character rejects the whole text.
    if (!((c >= 'A' && c <= 'Z') || c == ' ')) return {};
  }
  return out;
}

}  // namespace bowlside2

/*
 * Maps points between window pixels and game coordinates through the rectangle in which the
 * display is shown. shown_area works out that rectangle; both mappings need the same one and the
 * same display record to undo each other, up to rounding and clamping.
 */
#include "kitdll/input/mouse_mapping.h"

#include <algorithm>

namespace plankrun::kitdll {

namespace {

double at_least_one(std::int32_t value) { return value < 2 ? 1.0 : static_cast<double>(value); }

// Truncates toward zero, then limits to 0..size - 1; size must be at least 1 to keep the clamp
// bounds in order.
std::int32_t clamped(double value, std::int32_t size) {
  return static_cast<std::int32_t>(std::clamp(static_cast<double>(static_cast<std::int64_t>(value)), 0.0,
                                              static_cast<double>(size - 1)));
}

}  // namespace

ShownArea shown_area(std::int32_t window_width, std::int32_t window_height, const DisplayRecord& display) {
  const double width = at_least_one(window_width);
  const double height = at_least_one(window_height);
  if (display.stretch) return {0, 0, width, height};
  const double w = display.width;
  const double h = display.height;
  // A 1920x1080 window and a 640x480 display give a fitted height of 1440, which is too tall, so
  // the area becomes 1440x1080 at x 240.
  const double fitted_height = width * h / w;
  ShownArea area;
  area.height = std::min(height, fitted_height);
  area.width = height <= fitted_height ? height * w / h : width;
  area.x = (width - area.width) * 0.5;
  area.y = (height - area.height) * 0.5;
  return area;
}

GamePoint window_to_game(double x, double y, const ShownArea& area, const DisplayRecord& display) {
  const double w = display.width;
  const double h = display.height;
  const double p = display.picture_width;
  double game_x = (x - area.x) * w / area.width;
  // With a display 1280 wide and a picture 960 wide the margin is 160: 160 maps to 0, and 640
  // stays 640.
  if (w > p) game_x = (game_x - (w - p) * 0.5) * w / p;
  const double game_y = (y - area.y) * h / area.height;
  return {clamped(game_x, display.width), clamped(game_y, display.height)};
}

GamePoint game_to_window(GamePoint point, const ShownArea& area, const DisplayRecord& display) {
  const double w = display.width;
  const double h = display.height;
  const double p = display.picture_width;
  double picture_x = point.x;
  if (w > p) picture_x = point.x * p / w + (w - p) * 0.5;
  const double x = area.x + area.width * picture_x / w;
  const double y = area.y + area.height * point.y / h;
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

}  // namespace plankrun::kitdll

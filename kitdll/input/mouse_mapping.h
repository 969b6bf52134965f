#pragma once
// Between window pixels and game coordinates: the game picture is shown
// stretched over the window or letterboxed in it at its own aspect, and a
// picture narrower than the display sits in the display's middle.

#include <cstdint>

#include "kitdll/options/display_record.h"

namespace plankrun::kitdll {

struct GamePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Where the display is shown in a window of the given size (values below 2
// count as 1).
struct ShownArea {
  double x = 0;
  double y = 0;
  double width = 1;
  double height = 1;
};
ShownArea shown_area(std::int32_t window_width, std::int32_t window_height, const DisplayRecord& display);

// The window point in game coordinates, inside the display.
GamePoint window_to_game(double x, double y, const ShownArea& area, const DisplayRecord& display);

// The window point of a game point: the inverse of window_to_game.
GamePoint game_to_window(GamePoint point, const ShownArea& area, const DisplayRecord& display);

}  // namespace plankrun::kitdll

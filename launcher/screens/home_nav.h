#pragma once
// The Home page's navigation between its two columns, apart from the
// interface's own: the steps on the navigation record, for the frame's
// pads, keys and frame count.

#include <cstdint>

namespace bowlside2 {

class App;
struct HomeNav;

// The pad bits of the left stick's directions (see PadButtons).
inline constexpr int kLeftTriggerBit = 15;
inline constexpr int kRightTriggerBit = 16;
inline constexpr int kStickUp = 17;
inline constexpr int kStickDown = 18;
inline constexpr int kStickLeft = 19;
inline constexpr int kStickRight = 20;

// The measured row of `column` nearest to `y` (the first wins a tie); the
// initials row (column 0, row 0) only in console mode. -1 for none.
std::int32_t nearest_row(const HomeNav& nav, std::int32_t column, float y, bool console);

// The nearest measured row below (or above) the focused one in its column; -1 for none.
std::int32_t vertical_neighbour(const HomeNav& nav, bool down);

// One frame of the Home navigation with the directions pressed this frame.
void home_nav_step(App& app, bool up, bool down, bool left, bool right, std::int32_t frame);

}  // namespace bowlside2

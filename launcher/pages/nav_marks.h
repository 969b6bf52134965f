#pragma once
// The Home navigation's bookkeeping around one focusable control: it takes
// the keyboard focus when its row is asked for, records its row's centre and
// reports itself as the focused row.

#include <cstdint>

namespace bowlside2 {

class App;

// Before the control: gives it the keyboard focus when the request is its row.
void nav_request(App& app, std::int32_t column, std::int32_t row);

// After the control: its row's centre and, when focused, the focused row.
void nav_mark(App& app, std::int32_t column, std::int32_t row, bool sideways);

}  // namespace bowlside2

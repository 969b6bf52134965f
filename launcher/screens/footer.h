#pragma once
// The footer bar's button hints in console mode.

#include <cstdint>
#include <vector>

namespace bowlside2 {

class App;

// One hint: a pad button (an SDL gamepad button number, or 100 and 101 for
// the left and right triggers), the keyboard key shown without the pad
// (null: the hint is for the pad only) and the action (empty: the glyph
// joins the next one).
struct Hint {
  std::int32_t button = 0;
  const char* key = nullptr;
  const char* label = "";
};

inline constexpr std::int32_t kLeftTrigger = 100;
inline constexpr std::int32_t kRightTrigger = 101;

// The hints of the console footer for the App's section and pad.
std::vector<Hint> footer_hints(const App& app);

// The text on a shoulder or trigger cap for that pad type.
const char* shoulder_text(std::int32_t button, std::int32_t pad_type);

bool playstation_pad(std::int32_t pad_type);
bool nintendo_pad(std::int32_t pad_type);

}  // namespace bowlside2

#pragma once
// The rows every settings tab is made of: a label column and a control
// column, the control's widget id "##v" inside an id scope named by the
// label, one tooltip for both; combo, checkbox and slider rows; the
// the pill-shaped secondary tab bar; dim and warning notes.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace bowlside2 {

class App;

// The label column (the page's override when positive, else 250 x scale)
// and the control width (the override when positive, else 330 x scale).
float label_column(const App& app);
float control_width(const App& app);

// Draws the label with its tooltip, moves to the control column, opens the
// label's id scope and sets the control width. Every `begin_row` is closed
// by `end_row`, which shows the tooltip over the control too.
void begin_row(const App& app, const char* label, const char* tip);
void end_row(const App& app, const char* tip);

// A combo over the options; choosing an entry stores its position. The
// preview is the entry at the index, or the first one when out of range.
bool combo_row(const App& app, const char* label, const char* tip, std::int32_t& index,
               const std::string_view* options, std::size_t count);
template <typename Options>
bool combo_row(const App& app, const char* label, const char* tip, std::int32_t& index, const Options& options) {
  return combo_row(app, label, tip, index, options.data(), options.size());
}

bool checkbox_row(const App& app, const char* label, const char* tip, bool& value);
// A slider shown as "%d", always clamped to min..max.
bool slider_row(const App& app, const char* label, const char* tip, std::int32_t& value, int min, int max);


// A secondary tab bar drawn as pills; `body` opens its own tab items.
void sub_tabs(const App& app, const char* id, const std::function<void()>& body);

// Short text on the same line after a control: dim, or in the warning colour.
void dim_note(const char* text);
void warning_note(const char* text);

}  // namespace bowlside2

#pragma once
// What the frame does for desktop and console mode before the pages: the
// console switching keys and upkeep, the pad shortcuts between sections
// and the interface's navigation switches.

#include <cstdint>

namespace bowlside2 {

class App;

// The controllers' buttons this frame into `app.pad`: held, went down, and
// went down or repeated (the interface's key-repeat timing).
void read_pad(App& app, double now_seconds, double repeat_delay, double repeat_rate);

// The buttons of every open controller: bits as in PadButtons.
std::uint32_t controller_buttons();

// F11, Alt+Enter and the View hold; then the console upkeep.
void console_keys(App& app);
void console_upkeep(App& app);
void pad_shortcuts(App& app);
void navigation_switches(App& app);

}  // namespace bowlside2

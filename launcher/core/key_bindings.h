#pragma once
// The key bindings as the game itself reads them from the [KEYBOARD] and
// [JOYPAD] sections of its settings file, the text form of a chord, the
// editing operations of the controls page, and the pad button vocabulary.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/bindings.h"
#include "launcher/core/retail_tables.h"
#include "shared/ini/ini_file.h"

namespace bowlside2 {

inline constexpr std::string_view kKeyboardSection = "KEYBOARD";
inline constexpr std::string_view kJoypadSection = "JOYPAD";

// The bindings the game will use after reading `document`, following the
// game's own reader: where the game would refuse the sections and reset every
// binding, the result is the retail defaults and the reason is appended to
// `problems` (when given): at most one keyboard and one pad problem.
Bindings read_bindings(const IniFile& document, const RetailTables& tables,
                       std::vector<std::string>* problems = nullptr);

// The chord's key names joined by ",", up to its first empty slot; the name
// of key code 0 (the placeholder) for an empty chord.
std::string chord_text(const RetailTables& tables, const Chord& chord);

// The chord's non-zero keys in slot order, repeats dropped.
std::vector<std::uint8_t> distinct_keys(const Chord& chord);

// Binds key `code` to slot `slot` of action `action` (code 0 empties the
// slot). The key leaves every other slot and action that held it, and every
// chord closes up so that no empty slot comes before a full one.
void assign_key(Bindings& bindings, std::size_t action, std::size_t slot, std::uint8_t code);

// Binds pad button `button` (-1 for none) to pad action `action`; another pad
// action that held the button loses it.
void assign_pad(Bindings& bindings, std::size_t action, std::int32_t button);

// "None" for -1, the button's name for 0..11, else "(unknown)".
std::string pad_button_name(std::int32_t button);

// The pad button of an SDL gamepad button, -1 for one that has none.
std::int32_t pad_button_from_sdl(std::int32_t sdl_button);

}  // namespace bowlside2

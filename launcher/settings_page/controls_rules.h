#pragma once
// The Controls tab's rules that need no window: how a capture starts, the
// texts of a hotkey's key and hold time, and the game action that shares a
// hotkey's key.

#include <cstdint>
#include <string>

#include "launcher/core/bindings.h"
#include "launcher/core/hotkeys.h"
#include "launcher/core/retail_tables.h"

namespace bowlside2 {

struct KeyCapture;

// Starts a capture: a pad capture or a key capture, for hotkey `hotkey`
// (0..6) or, with -1, for the game action and its slot; any earlier capture
// is replaced and its message dropped.
void start_capture(KeyCapture& capture, bool pad, std::int32_t hotkey, std::int32_t action, std::int32_t slot);

// A hotkey's key as the table shows it: "None"; else the held modifiers
// ("Ctrl + ", "Alt + ", "Shift + ") and the key's label, or "key 0x%02X"
// without key tables or a name for the code.
std::string hotkey_key_text(const RetailTables* tables, const HotkeyBinding& binding);

// The first game action whose slots hold the hotkey's key when the hotkey
// has no modifier (both then happen); -1 otherwise.
int hotkey_shared_action(const Bindings& bindings, const HotkeyBinding& binding);

// A hold time's name: "Tap", "0.25 s", "0.5 s", "1 s", "2 s", "3 s" for the
// six offered times, "%.2f s" for any other.
std::string hold_name(std::int32_t ms);

// The six offered hold times in milliseconds.
inline constexpr std::int32_t kHoldTimes[] = {0, 250, 500, 1000, 2000, 3000};

}  // namespace bowlside2

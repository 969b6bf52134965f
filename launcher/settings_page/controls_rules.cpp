/*
 * Fills in the capture record that the Controls tab arms and turns hotkey bindings into display
 * text, with no drawing of its own.
 */
#include "launcher/settings_page/controls_rules.h"

#include <cstdio>

#include "launcher/main/app.h"

namespace bowlside2 {

namespace {

// Runs parallel to kHoldTimes in the header: both need the same length and order, as hold_name
// uses one index for both.
constexpr const char* kHoldNames[] = {"Tap", "0.25 s", "0.5 s", "1 s", "2 s", "3 s"};

}  // namespace

void start_capture(KeyCapture& capture, bool pad, std::int32_t hotkey, std::int32_t action, std::int32_t slot) {
  capture.active = true;
  capture.pad = pad;
  capture.hotkey = hotkey;
  // A hotkey has no game action or slot, and a pad action has a single button, so the fields that
  // do not apply are stored as 0.
  capture.action = hotkey < 0 ? action : 0;
  capture.slot = hotkey < 0 && !pad ? slot : 0;
  capture.message.clear();
  capture.pad_seen = 0;
  capture.pad_held = 0;
}

std::string hotkey_key_text(const RetailTables* tables, const HotkeyBinding& binding) {
  if (binding.key == 0) return "None";
  std::string text;
  if (binding.mods & 1) text += "Ctrl + ";
  if (binding.mods & 2) text += "Alt + ";
  if (binding.mods & 4) text += "Shift + ";
  const std::string* name = tables ? &tables->key_names[binding.key] : nullptr;
  if (name && !name->empty()) {
    text += key_label(*name);
  } else {
    char code[16];
    // With mods 5 (1 + 4) and an unnamed key 0x64 the whole text is "Ctrl + Shift + key 0x64".
    std::snprintf(code, sizeof code, "key 0x%02X", static_cast<unsigned>(binding.key));
    text += code;
  }
  return text;
}

int hotkey_shared_action(const Bindings& bindings, const HotkeyBinding& binding) {
  // Unused key slots hold 0, so a hotkey without a key would otherwise match the first empty slot.
  if (binding.key == 0 || binding.mods != 0) return -1;
  for (std::size_t action = 0; action < kActionCount; ++action)
    for (std::uint8_t key : bindings.keys[action])
      if (key == binding.key) return static_cast<int>(action);
  return -1;
}

std::string hold_name(std::int32_t ms) {
  for (std::size_t i = 0; i < std::size(kHoldTimes); ++i)
    if (kHoldTimes[i] == ms) return kHoldNames[i];
  char text[32];
  // For a time that is not offered, 750 ms gives "0.75 s".
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(ms) / 1000.0);
  return text;
}

}  // namespace bowlside2

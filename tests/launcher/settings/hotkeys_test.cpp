/*
 * Pins the hotkey table, its default bindings and the texts made from them, then the conversion of
 * SDL input into the bits a binding stores. A binding is four numbers: key, modifiers, pad bits
 * and hold time. The pad bits tie the tests together, because the names and the SDL conversions
 * have to agree on what bits 0 to 16 stand for.
 */
#include "launcher/core/hotkeys.h"

#include <gtest/gtest.h>

#include "launcher/core/hotkey_capture.h"
#include "launcher/sdl_keys.h"

namespace bowlside2 {
namespace {

TEST(Hotkeys, DefaultsAndEnvironmentValues) {
  // Each text is key, modifiers, pad bits, hold. The third has no key: its 384 is 128 + 256, bits
  // 7 and 8, which hotkey_pad_name gives as L3 + R3.
  const char* const want[kHotkeyCount] = {"66,0,0,0", "63,0,0,0", "0,0,384,1000", "28,2,0,0",
                                          "26,0,0,0", "27,0,0,0", "53,0,0,0"};
  const std::array<HotkeyBinding, kHotkeyCount> defaults = default_hotkeys();
  for (std::size_t i = 0; i < kHotkeyCount; ++i) {
    EXPECT_EQ(defaults[i], default_hotkey(static_cast<Hotkey>(i)));
    EXPECT_EQ(hotkey_env_value(defaults[i]), want[i]) << kHotkeys[i].ini_name;
  }
  // Indexes outside the table, 7 being one past its end, give an empty binding.
  EXPECT_EQ(default_hotkey(static_cast<Hotkey>(7)), HotkeyBinding{});
  EXPECT_EQ(default_hotkey(static_cast<Hotkey>(-1)), HotkeyBinding{});
  EXPECT_EQ(hotkey_env_value(HotkeyBinding{255, 7, 131071, 10000}), "255,7,131071,10000");
  // Modifiers and pad bits are unsigned, the hold time signed.
  EXPECT_EQ(hotkey_env_value(HotkeyBinding{1, 0xFFFFFFFFu, 0x80000000u, -1}), "1,4294967295,2147483648,-1");
}

TEST(Hotkeys, Table) {
  EXPECT_EQ(kHotkeys[2].label, "Quit to launcher");
  EXPECT_EQ(kHotkeys[4].ini_name, "HourBack");
  EXPECT_EQ(kHotkeys[5].env_name, "HOUR_FORWARD");
  EXPECT_EQ(kHotkeys[0].help, "Saves a PNG to the Screenshots folder.");
}

TEST(Hotkeys, PadNames) {
  EXPECT_EQ(hotkey_pad_bit_name(0), "A");
  EXPECT_EQ(hotkey_pad_bit_name(14), "D-pad right");
  EXPECT_EQ(hotkey_pad_bit_name(16), "RT");
  EXPECT_EQ(hotkey_pad_bit_name(17), "?");
  EXPECT_EQ(hotkey_pad_bit_name(-1), "?");

  EXPECT_EQ(hotkey_pad_name(0), "None");
  EXPECT_EQ(hotkey_pad_name(3), "A + B");
  EXPECT_EQ(hotkey_pad_name(384), "L3 + R3");
  EXPECT_EQ(hotkey_pad_name(0x20000), "None");
  EXPECT_EQ(hotkey_pad_name(0x18000), "LT + RT");
  // Bits 17 to 31 have no name and are skipped, which leaves bit 11.
  EXPECT_EQ(hotkey_pad_name(0xFFFE0000u | (1u << 11)), "D-pad up");
}

TEST(Hotkeys, CaptureFromSdlValues) {
  EXPECT_EQ(hotkey_mods_from_sdl(0), 0u);
  EXPECT_EQ(hotkey_mods_from_sdl(KMOD_RCTRL), kHotkeyModCtrl);
  EXPECT_EQ(hotkey_mods_from_sdl(KMOD_LALT | KMOD_LSHIFT), kHotkeyModAlt | kHotkeyModShift);
  EXPECT_EQ(hotkey_mods_from_sdl(KMOD_CAPS | KMOD_NUM | KMOD_GUI), 0u);

  EXPECT_EQ(hotkey_pad_bit_from_sdl_button(SDL_CONTROLLER_BUTTON_A), 1u);
  EXPECT_EQ(hotkey_pad_bit_from_sdl_button(SDL_CONTROLLER_BUTTON_LEFTSTICK), 1u << 7);
  EXPECT_EQ(hotkey_pad_bit_from_sdl_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 1u << 14);
  // MISC1 is 15 in SDL, so a plain shift would give bit 15, which is the left trigger here.
  EXPECT_EQ(hotkey_pad_bit_from_sdl_button(SDL_CONTROLLER_BUTTON_MISC1), 0u);
  EXPECT_EQ(hotkey_pad_bit_from_sdl_button(-1), 0u);

  // A trigger counts as pressed above 20000, not at it.
  EXPECT_EQ(hotkey_pad_bits_from_triggers(20000, 20000), 0u);
  EXPECT_EQ(hotkey_pad_bits_from_triggers(20001, 0), 1u << 15);
  EXPECT_EQ(hotkey_pad_bits_from_triggers(0, sdl::kAxisMax), 1u << 16);
  EXPECT_EQ(hotkey_pad_name(hotkey_pad_bits_from_triggers(32767, 32767)), "LT + RT");
}

}  // namespace
}  // namespace bowlside2

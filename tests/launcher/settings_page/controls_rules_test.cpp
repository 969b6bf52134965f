// The Controls tab's texts and capture start: a hotkey's key with and
// without key tables, the key a game action shares, hold times.

#include "launcher/settings_page/controls_rules.h"

#include <gtest/gtest.h>

#include "launcher/main/app.h"

namespace bowlside2 {
namespace {

TEST(ControlsRules, HotkeyKeyTexts) {
  RetailTables tables;
  tables.key_names[0x3F] = "F5";
  tables.key_names[0x47] = "PAD7";
  // The modifier bits are 1 for Ctrl, 2 for Alt and 4 for Shift, written in that order. Key 0
  // reads "None" even with all three set.
  const struct {
    std::uint8_t key;
    std::uint32_t mods;
    bool with_tables;
    const char* want;
  } cases[] = {
      {0, 7, true, "None"},          {0x3F, 0, true, "F5"},
      {0x3F, 1, true, "Ctrl + F5"},  {0x3F, 7, true, "Ctrl + Alt + Shift + F5"},
      {0x47, 4, true, "Shift + Numpad 7"},
      {0x42, 0, false, "key 0x42"},  {0x3F, 2, false, "Alt + key 0x3F"},
      {0x42, 0, true, "key 0x42"},   // a code the tables give no name
  };
  for (const auto& c : cases) {
    HotkeyBinding binding;
    binding.key = c.key;
    binding.mods = c.mods;
    // Null tables must still give a text, so the key code is shown in hex while the modifiers keep
    // their names.
    EXPECT_EQ(hotkey_key_text(c.with_tables ? &tables : nullptr, binding), c.want);
  }
}

TEST(ControlsRules, OnlyAKeyWithoutModifiersIsSharedWithTheGame) {
  Bindings bindings;
  // The key sits in the second slot of action 3 and the first slot of action 9. The lower action
  // wins, whichever slot holds it.
  bindings.keys[3] = {0x21, 0x3F, 0};
  bindings.keys[9] = {0x3F, 0, 0};
  HotkeyBinding f5;
  f5.key = 0x3F;
  EXPECT_EQ(hotkey_shared_action(bindings, f5), 3) << "the first action holding it";
  f5.mods = 1;
  EXPECT_EQ(hotkey_shared_action(bindings, f5), -1) << "Ctrl + F5 is not the game's key";
  // Its key is 0, the same value that fills the empty slots above, so a plain comparison would
  // wrongly report a match.
  HotkeyBinding none;
  EXPECT_EQ(hotkey_shared_action(bindings, none), -1) << "an empty slot is no key";
  HotkeyBinding unused;
  unused.key = 0x50;
  EXPECT_EQ(hotkey_shared_action(bindings, unused), -1);
}

TEST(ControlsRules, HoldNames) {
  // Other times get two decimals: 12345 ms shows as 12.35 s, and 1 ms as 0.00 s, which stays
  // distinct from the "Tap" of 0.
  const std::pair<std::int32_t, const char*> cases[] = {{0, "Tap"},      {250, "0.25 s"}, {500, "0.5 s"},
                                                        {1000, "1 s"},   {2000, "2 s"},   {3000, "3 s"},
                                                        {750, "0.75 s"}, {1, "0.00 s"},   {12345, "12.35 s"}};
  for (const auto& [ms, name] : cases) EXPECT_EQ(hold_name(ms), name) << ms;
}

TEST(ControlsRules, StartingACaptureReplacesTheLastOne) {
  KeyCapture capture;
  // Leftovers of an earlier capture, which the next start has to clear.
  capture.message = "F13 can't be used. Try another key.";
  capture.pad_seen = 0x3;
  capture.pad_held = 0x1;
  // A hotkey of -1 marks a capture for a game action, here slot 2 of action 4.
  start_capture(capture, false, -1, 4, 2);
  EXPECT_TRUE(capture.active);
  EXPECT_FALSE(capture.pad);
  EXPECT_EQ(capture.hotkey, -1);
  EXPECT_EQ(capture.action, 4);
  EXPECT_EQ(capture.slot, 2);
  EXPECT_TRUE(capture.message.empty());
  EXPECT_EQ(capture.pad_seen, 0u);
  EXPECT_EQ(capture.pad_held, 0u);

  start_capture(capture, true, 5, 0, 0);
  EXPECT_TRUE(capture.pad);
  EXPECT_EQ(capture.hotkey, 5);
}

}  // namespace
}  // namespace bowlside2

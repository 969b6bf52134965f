// The key and pad capture of the binding and hotkey editors, fed with SDL
// events through the window loop.

#include "launcher/main/capture.h"

#include "launcher/main/sdl_adapter.h"
#include "tests/launcher/bindings/fixture_tables.h"
#include "tests/launcher/window/window_fixture.h"

namespace bowlside2::testing {
namespace {

constexpr std::size_t kScreenshot = 0;

class Capture : public LauncherWindow {
 protected:
  void capture_hotkey(bool pad) {
    // Starting from a fresh KeyCapture drops what an earlier capture in the same test left behind,
    // such as its message.
    app->capture = KeyCapture{};
    app->capture.active = true;
    app->capture.pad = pad;
    app->capture.hotkey = kScreenshot;
  }

  // The slot picks one of an action's keys, as in keys[action][slot]. Pad bindings hold a single
  // button per action, so the pad tests pass 0 and look at pad[action] alone.
  void capture_binding(bool pad, std::int32_t action, std::int32_t slot) {
    app->capture = KeyCapture{};
    app->capture.active = true;
    app->capture.pad = pad;
    app->capture.action = action;
    app->capture.slot = slot;
  }

  HotkeyBinding& screenshot() { return app->settings.Hotkeys[kScreenshot]; }
};

TEST_F(Capture, AKeyboardHotkeyWaitsThroughModifiersAndEscapeCancels) {
  capture_hotkey(false);
  const HotkeyBinding before = screenshot();
  key(SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  EXPECT_TRUE(app->capture.active) << "a modifier alone is no hotkey";
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(app->capture.active);
  EXPECT_EQ(screenshot(), before);

  capture_hotkey(false);
  key(SDL_SCANCODE_F9, KMOD_LCTRL | KMOD_RSHIFT);
  EXPECT_FALSE(app->capture.active);
  EXPECT_EQ(screenshot().key, 0x43);  // F9
  // Left Ctrl and right Shift are stored together as bits, 1 | 4 = 5, beside the key itself.
  EXPECT_EQ(screenshot().mods, 1u | 4u);
}

TEST_F(Capture, AKeyTheGameCannotReportIsRefusedWithItsName) {
  capture_hotkey(false);
  key(SDL_SCANCODE_EXECUTE);
  // A refused key leaves the capture running with a message, so the next key press is still taken.
  EXPECT_TRUE(app->capture.active);
  EXPECT_EQ(app->capture.message, std::string(SDL_GetKeyName(SDLK_EXECUTE)) + " can't be used. Try another key.");
}

TEST_F(Capture, ABindingTakesEscapeAsAKey) {
  app->retail_tables = test::standard_tables();
  app->bindings = app->retail_tables->defaults;
  capture_binding(false, 3, 1);
  key(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(app->capture.active);
  EXPECT_EQ(app->bindings.keys[3][1], test::key::kEscape);
  // Checks all slots of the other actions, since a key may serve one action at a time.
  for (std::size_t action = 0; action < kActionCount; ++action) {
    if (action == 3) continue;
    for (std::uint8_t held : app->bindings.keys[action]) EXPECT_NE(held, test::key::kEscape) << "action " << action;
  }

  app->retail_tables.reset();  // without the key tables no key is bindable
  capture_binding(false, 3, 0);
  key(SDL_SCANCODE_Q);
  EXPECT_TRUE(app->capture.active);
  EXPECT_EQ(app->capture.message, "Q can't be used. Try another key.");
}

// Releasing A does not end the capture while B is down, and releasing B does not while the trigger
// is. The recorded mask still has all three: bits 0 and 1 for A and B, and bit 15 for the left
// trigger. The trigger counts as pressed at 20001 and as released at 7999, and 12000 in between
// keeps the state it had.
TEST_F(Capture, APadHotkeyRecordsEveryButtonHeldOnceAllAreReleased) {
  capture_hotkey(true);
  pad_button(SDL_CONTROLLER_BUTTON_A, true);
  pad_button(SDL_CONTROLLER_BUTTON_B, true);
  pad_button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(app->capture.active);
  pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20001);
  pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 12000);  // between the thresholds: no change
  pad_button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_TRUE(app->capture.active) << "the trigger is still held";
  // Read before the event that ends the capture, so the lower bound on the cooldown holds however
  // long handling takes.
  const std::uint64_t before = sdl3::ticks_ms();
  pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 7999);
  EXPECT_FALSE(app->capture.active);
  EXPECT_EQ(screenshot().pad, 0b11u | (1u << 15));
  EXPECT_GE(app->capture.pad_cooldown_until, before + kPadCooldownMs);
}

TEST_F(Capture, APadBindingRefusesTheDpadAndTakesTriggers) {
  capture_binding(true, 2, 0);
  pad_button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_TRUE(app->capture.active);
  EXPECT_EQ(app->capture.message, "The d-pad is for movement. Try another button.");
  // Emptied so that the Guide button has to set the message itself, not pass on the d-pad's.
  app->capture.message.clear();
  pad_button(SDL_CONTROLLER_BUTTON_GUIDE, true);
  EXPECT_EQ(app->capture.message, "The d-pad is for movement. Try another button.");
  // A value of 20000 is not yet a press; one step more, 20001, ends the capture and stores the
  // trigger as button 7.
  pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  EXPECT_TRUE(app->capture.active);
  pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20001);
  EXPECT_FALSE(app->capture.active);
  EXPECT_EQ(app->bindings.pad[2], 7);

  // Button 2 starts out on action 4. Binding it to action 5 takes it away there, leaving -1 for no
  // button.
  app->bindings.pad[4] = 2;
  capture_binding(true, 5, 0);
  pad_button(SDL_CONTROLLER_BUTTON_B, true);  // the game's button 2, held by action 4 until now
  EXPECT_FALSE(app->capture.active);
  EXPECT_EQ(app->bindings.pad[5], 2);
  EXPECT_EQ(app->bindings.pad[4], -1);
}

// Pad use is switched on by a stick at 16001 or a button, and off by a key or a large enough mouse
// move. A move of 2 by 1 is too small, 2 by 2 is enough.
TEST_F(Capture, EventsTellWhetherAPadOrTheKeyboardIsInUse) {
  pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 16001);
  EXPECT_TRUE(app->pad_active);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 2;
  motion.motion.yrel = 1;
  send(motion);
  EXPECT_TRUE(app->pad_active) << "a small mouse move changes nothing";
  motion.motion.yrel = 2;
  send(motion);
  EXPECT_FALSE(app->pad_active);
  pad_button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(app->pad_active);
  key(SDL_SCANCODE_A);
  EXPECT_FALSE(app->pad_active);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  send(quit);
  EXPECT_TRUE(app->quit);
}

}  // namespace
}  // namespace bowlside2::testing

// The controller poll through its retail seam: guest keyboard, the input log,
// hotkeys, joystick globals, device activity and the action-mask step.

#include "tests/kitdll/input/platform_fixture.h"

#include "kitdll/resolver/resolver.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

using kitdll::platform_poll_count;
using kitdll::set_platform;
using kitdll::take_screenshot_request;

// The poll returns what the action-mask step returns, which the fixture makes 0x5000 plus the
// number of steps run. 0x5001 and then 0x5002 therefore show one step per poll, by either address.
TEST_F(PlatformTest, PollWithoutTablesOrLogKeepsTheGuestKeysAndStillCounts) {
  test_arena()[kKeyboard + 0x1C] = std::byte{0x80};
  EXPECT_EQ(poll(), 0x5001u);
  EXPECT_EQ(kitdll::call_native_or_seam(0x489CC0, {}), 0x5002u) << "the retail jump to the poll";
  EXPECT_EQ(platform_poll_count(), 2u);
  EXPECT_EQ(guest_byte(kKeyboard + 0x1C), 0x80);

  // With an input table, a focused window's keys replace the guest's.
  set_platform(&FakePlatform::input, nullptr, 0);
  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0x39] = 0x80;
  poll();
  // The whole keyboard is replaced, not merged, so the key set in guest memory at the start is
  // cleared.
  EXPECT_EQ(guest_byte(kKeyboard + 0x1C), 0);
  EXPECT_EQ(guest_byte(kKeyboard + 0x39), 0x80);
}

// The order within a poll matters: key 1e goes down then up and ends released, while key 20 goes
// up then down and ends pressed.
TEST_F(PlatformTest, InputLogEventsApplyAtTheirPollInFileOrder) {
  TempDir dir;
  write_file(dir / "comments.log", "# nothing\n\n   # still nothing\n");
  use({{"PN_INPUT_LOG", (dir / "comments.log").string()}});
  set_platform(&FakePlatform::input, nullptr, 0);
  FakePlatform::next.keys[0x1E] = 0x80;  // reported while unfocused
  poll();
  EXPECT_EQ(guest_byte(kKeyboard + 0x1E), 0) << "a log without events does not focus the window";

  write_file(dir / "keys.log", "0 key down 1e\n0 key up 1e\n0 key up 20\n0 key down 20\n2 key up 20\n");
  // New platform state starts its poll count at 0 again, so the log's poll 0 is the next poll and
  // its poll 2 the third.
  use({{"PN_INPUT_LOG", (dir / "keys.log").string()}});
  // The device now reports no focus and no keys, so the presses seen below come from the log,
  // whose events make the window count as focused.
  FakePlatform::next = {};
  poll();
  EXPECT_EQ(guest_byte(kKeyboard + 0x1E), 0);
  EXPECT_EQ(guest_byte(kKeyboard + 0x20), 0x80);
  poll();
  EXPECT_EQ(guest_byte(kKeyboard + 0x20), 0x80);
  poll();
  EXPECT_EQ(guest_byte(kKeyboard + 0x20), 0);
}

// The log is read at the first poll, not when the variables are set, so each poll below is what
// ends the process. The fixture's end throws, and end_code turns that into the exit code.
TEST_F(PlatformTest, AnUnreadableOrBadInputLogEndsWith66) {
  TempDir dir;
  use({{"PN_INPUT_LOG", (dir / "missing.log").string()}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(end_code([] { poll(); }), 66);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "input: cannot read PN_INPUT_LOG " + (dir / "missing.log").string() + "\n");

  use({{"PN_INPUT_LOG", dir.path().string()}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(end_code([] { poll(); }), 66) << "a folder is no log";
  ::testing::internal::GetCapturedStderr();

  write_file(dir / "bad.log", "0 key down 10\n4 pad down 20\n");
  use({{"PN_INPUT_LOG", (dir / "bad.log").string()}});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(end_code([] { poll(); }), 66);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "input: " + (dir / "bad.log").string() + ":2: not an input event: 4 pad down 20\n");
  // A refused log ends the poll before the action-mask step, so not one step ran in this test.
  EXPECT_EQ(FakePlatform::builds, 0u);
}

TEST_F(PlatformTest, KeyHotkeyNeedsItsModifiersAndFiresOncePerHold) {
  // The fields are key, modifier bits and pad bits, with an optional hold time in milliseconds. 66
  // is key 0x42, and modifier 1 is Ctrl, which either the left or the right key satisfies.
  use({{"PN_HOTKEY_SCREENSHOT", "66,1,0"}});
  set_platform(&FakePlatform::input, nullptr, 0);
  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0x42] = 0x80;
  poll();
  EXPECT_EQ(take_screenshot_request(), 0) << "F8 alone";
  for (std::uint8_t ctrl : {0x1D, 0x9D}) {
    FakePlatform::next.keys[ctrl] = 0x80;
    poll();
    EXPECT_EQ(take_screenshot_request(), 1) << int(ctrl);
    EXPECT_EQ(take_screenshot_request(), 0) << "the request is cleared once taken";
    poll();
    EXPECT_EQ(take_screenshot_request(), 0) << "held: fires once";
    // Letting go of Ctrl ends the hold even though F8 stays down. Without this poll the hotkey
    // would not fire again for the second Ctrl key.
    FakePlatform::next.keys[ctrl] = 0;
    poll();
  }
  // Unfocused, keys do not count.
  FakePlatform::next.focused = 0;
  FakePlatform::next.keys[0x1D] = 0x80;
  poll();
  EXPECT_EQ(take_screenshot_request(), 0);
}

// 384 is 128 + 256, the two stick clicks, and both must be down together. The hold is timed from
// the first poll that sees both: at 1999 only 999 ms have passed, at 2000 the full 1000.
TEST_F(PlatformTest, PadHotkeyWithAHoldTimeFiresAfterTheHold) {
  use({{"PN_HOTKEY_SCREENSHOT", "0,0,384,1000"}, {"PN_HOTKEY_WEATHER", "53"}});
  set_platform(&FakePlatform::input, nullptr, 0);
  FakePlatform::next.pads[0].connected = 1;
  FakePlatform::next.pads[0].buttons = 1u << PN_PAD_LEFT_STICK;
  poll();
  EXPECT_EQ(take_screenshot_request(), 0) << "L3 alone";
  FakePlatform::next.pads[0].buttons |= 1u << PN_PAD_RIGHT_STICK;
  poll();  // the hold starts at 1000
  FakePlatform::now = 1999;
  poll();
  EXPECT_EQ(take_screenshot_request(), 0);
  FakePlatform::now = 2000;
  poll();
  EXPECT_EQ(take_screenshot_request(), 1);

  EXPECT_FALSE(kitdll::parse_hotkey("53").has_value()) << "a single number disables the hotkey";
  EXPECT_FALSE(kitdll::parse_hotkey("1,2").has_value());
  // Values out of range are reduced, not refused: key 300 keeps its low byte 44, modifiers 9 lose
  // the 8 and leave 1, and a hold of 20000 ms is cut to 10000.
  const auto trigger = kitdll::parse_hotkey("300,9,131072,20000");
  ASSERT_TRUE(trigger.has_value());
  EXPECT_EQ(trigger->key, 44);
  EXPECT_EQ(trigger->modifiers, 1u);
  EXPECT_EQ(trigger->pad_bits, 0u) << "bits above 16 are dropped";
  EXPECT_EQ(trigger->hold_ms, 10000u);
}

// The hour and weather that the links read and change. They are static so that the lambdas below
// can reach them without a capture.
struct Atmosphere {
  static inline bool enabled = true;
  static inline float hour = 12;
  static inline std::int32_t weather = 3;
  static bool read(float& h, std::int32_t& w) {
    h = hour;
    w = weather;
    return enabled;
  }
};

// No hotkey variable is set, so these are the built-in keys. Of the six polls with "]" held, those
// at 1000, 1200 and 1400 fire, each adding half an hour: 12 becomes 13.5.
TEST_F(PlatformTest, HourHotkeyRepeatsEvery200MsWhileTheAtmosphereIsOn) {
  kitdll::HostLinks links = kitdll::host_links();
  links.atmosphere_read = &Atmosphere::read;
  links.atmosphere_step_hour = [](float step) { Atmosphere::hour += step; };
  links.atmosphere_set_weather = [](std::int32_t kind) { Atmosphere::weather = kind; };
  links.atmosphere_weather_name = [](std::int32_t kind) { return kind == 0 ? "clear" : "other"; };
  kitdll::connect_host_links(links);
  set_platform(&FakePlatform::input, nullptr, 0);
  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0x1B] = 0x80;  // "]"

  ::testing::internal::CaptureStdout();
  for (std::uint64_t now : {1000, 1100, 1199, 1200, 1399, 1400}) {
    FakePlatform::now = now;
    poll();
  }
  FakePlatform::next.keys[0x1B] = 0;
  // The weather steps on from kind 3 to kind 0, which the link names "clear".
  FakePlatform::next.keys[0x35] = 0x80;  // "/"
  poll();
  // With the atmosphere off, the last key press prints nothing, so the expected output ends at the
  // weather line.
  Atmosphere::enabled = false;
  FakePlatform::next.keys[0x35] = 0;
  FakePlatform::next.keys[0x1A] = 0x80;
  poll();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "atmosphere: hour 12.5, other\n"
            "atmosphere: hour 13.0, other\n"
            "atmosphere: hour 13.5, other\n"
            "atmosphere: weather clear, hour 13.5\n");
}

// 19 is key 0x13. Quit is key 0x10 with modifier 4, Shift.
TEST_F(PlatformTest, RetryOnlyWhenNoRequestIsPendingAndQuitEndsAfterTheRecords) {
  use({{"PN_HOTKEY_RETRY", "19,0,0"}, {"PN_HOTKEY_QUIT", "16,4,0"}});
  set_platform(&FakePlatform::input, nullptr, 0);
  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0x13] = 0x80;
  runtime::host_options().host_request = 1;
  ::testing::internal::CaptureStdout();
  poll();
  EXPECT_EQ(runtime::host_options().host_request, 1) << "a pending pause stays";
  // The ignored press still counts as a hold, so the key has to be released for one poll before it
  // can fire again.
  FakePlatform::next.keys[0x13] = 0;
  poll();
  runtime::host_options().host_request = 0;
  FakePlatform::next.keys[0x13] = 0x80;
  poll();
  EXPECT_EQ(runtime::host_options().host_request, 2);

  // The retry request is still pending here, and it does not hold back the quit.
  FakePlatform::next.keys[0x10] = 0x80;
  FakePlatform::next.keys[0x36] = 0x80;  // right Shift
  EXPECT_EQ(end_code([] { poll(); }), 0);
  // The quit comes during the fourth poll, which is not yet counted, so the text says 3.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "hotkey: retry\nhotkey: quit after 3 input polls\n");
  EXPECT_EQ(FakePlatform::calls, (std::vector<std::string>{"scores", "stats"}));
}

// The window mode starts the state as fullscreen, so the first press asks for windowed. That is
// refused: nothing is printed and the state stays, so the second press asks for 0 again. Once it
// is granted, the third asks for 1.
TEST_F(PlatformTest, FullscreenHotkeyFlipsOnlyWhenTheWindowAgrees) {
  use({{"PN_HOTKEY_FULLSCREEN", "28,2,0"}, {"PN_WINDOW_MODE", "fullscreen"}});
  set_platform(&FakePlatform::input, &FakePlatform::window, 0);
  FakePlatform::next.focused = 1;
  FakePlatform::next.keys[0xB8] = 0x80;
  ::testing::internal::CaptureStdout();
  for (std::int32_t answer : {0, 1, 1}) {
    FakePlatform::fullscreen_answer = answer;
    FakePlatform::next.keys[0x1C] = 0x80;
    poll();
    // The release between presses is needed because a held hotkey fires once. The modifier key
    // stays down throughout.
    FakePlatform::next.keys[0x1C] = 0;
    poll();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "hotkey: windowed\nhotkey: fullscreen\n");
  EXPECT_EQ(FakePlatform::calls, (std::vector<std::string>{"fullscreen 0", "fullscreen 0", "fullscreen 1"}));
}

std::int32_t guest_int(std::uint32_t address) { return static_cast<std::int32_t>(peek_word(address)); }

// A direction reaches the game as -1000 to 1000, with left and up negative, and is written to two
// pairs of words. Each button is written twice, as a byte of 0x80 and as a word of 1.
TEST_F(PlatformTest, JoystickGlobalsFollowPadZeroAndTheStickChoice) {
  use({{"PN_PAD_STICK", "none"}});
  set_platform(&FakePlatform::input, nullptr, 0);
  PnHalGamepadState& pad = FakePlatform::next.pads[0];
  pad.connected = 1;
  pad.buttons = 1u << PN_PAD_WEST | 1u << PN_PAD_RIGHT_STICK | 1u << PN_PAD_LEFT | 1u << PN_PAD_DOWN;
  pad.axes[PN_PAD_LEFT_X] = 32767;
  pad.axes[PN_PAD_LEFT_Y] = -32768;
  pad.axes[PN_PAD_RIGHT_TRIGGER] = 8193;
  poll();
  EXPECT_EQ(guest_int(0x6A42EC), -1000) << "the D-pad moves the joystick";
  EXPECT_EQ(guest_int(0x6A42F0), 1000);
  EXPECT_EQ(guest_int(0x6A434C), -1000);
  EXPECT_EQ(guest_int(0x6A4350), 1000);
  // The three buttons down are West, the right stick click and the right trigger, whose axis value
  // of 8193 is enough to count as pressed. The D-pad directions set no button.
  for (std::uint32_t n = 0; n < 32; ++n) {
    const bool down = n == 0 || n == 7 || n == 11;
    EXPECT_EQ(guest_byte(0x6A431C + n), down ? 0x80 : 0) << n;
    EXPECT_EQ(peek_word(0x6A4354 + 4 * n), down ? 1u : 0u) << n;
  }
  EXPECT_EQ(guest_byte(0x6A43D4), 1);

  // The left stick is still at its extremes here, so the zeros show that it is ignored.
  pad.buttons = 0;
  poll();
  EXPECT_EQ(guest_int(0x6A42EC), 0) << "with stick \"none\" the sticks do not move it";
  EXPECT_EQ(guest_int(0x6A42F0), 0);

  // Without the variable the left stick moves the joystick: -16384 of 32768 gives -500, and the Y
  // axis, still at -32768, gives -1000.
  use({});
  set_platform(&FakePlatform::input, nullptr, 0);
  pad.axes[PN_PAD_LEFT_X] = -16384;
  poll();
  EXPECT_EQ(guest_int(0x6A42EC), -500);
  EXPECT_EQ(guest_int(0x6A42F0), -1000);

  // An unconnected pad clears the position, the buttons and the connected byte, so nothing stays
  // held after it is unplugged.
  pad = {};
  poll();
  EXPECT_EQ(guest_int(0x6A42EC), 0);
  EXPECT_EQ(guest_int(0x6A42F0), 0);
  EXPECT_EQ(peek_word(0x6A4354 + 4 * 7), 0u);
  EXPECT_EQ(guest_byte(0x6A43D4), 0);
}

// Any change of owner needs fresh input, and the second pad counts as well as the first. The byte
// at 0x6A44F8 follows the left mouse button, whichever device was active last.
TEST_F(PlatformTest, NewPadActivityHidesTheCursorAndMouseActivityShowsIt) {
  set_platform(&FakePlatform::input, nullptr, 0);
  PnHalInputState& next = FakePlatform::next;
  next.pads[1].connected = 1;
  next.pads[1].axes[PN_PAD_RIGHT_Y] = -16001;
  poll();
  EXPECT_TRUE(runtime::host_options().cursor_hidden);
  next.buttons = PN_MOUSE_LEFT;
  poll();
  EXPECT_FALSE(runtime::host_options().cursor_hidden);
  EXPECT_EQ(guest_byte(0x6A44F8), 1);
  poll();  // held stick and button: no new activity either way
  EXPECT_FALSE(runtime::host_options().cursor_hidden);
  // A new pad press hides the cursor again although the mouse button is still held, because a held
  // button is not new activity.
  next.pads[1].buttons = 1u << PN_PAD_START;
  poll();
  EXPECT_TRUE(runtime::host_options().cursor_hidden);
  next.buttons = 0;
  poll();
  EXPECT_EQ(guest_byte(0x6A44F8), 0);
}

}  // namespace
}  // namespace plankrun::testing

/*
 * Converts the state of a pad into the retail joystick globals in guest memory. write_joystick
 * builds a snapshot with joystick_of, writes it with store_joystick and, when tracing is on,
 * prints it if the pad changed. When the pad goes away the globals are cleared once, going by the
 * present byte, which is itself written last on every call. The trace record belongs to the caller
 * and must be kept between calls for the change test to work.
 */
#include "kitdll/input/joystick.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "kitdll/arena/guest_access.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kJoystickX = 0x6A42EC;
constexpr std::uint32_t kJoystickY = 0x6A42F0;
constexpr std::uint32_t kJoystickXAgain = 0x6A434C;
constexpr std::uint32_t kJoystickYAgain = 0x6A4350;
constexpr std::uint32_t kButtonBytes = 0x6A431C;
constexpr std::uint32_t kButtonWords = 0x6A4354;
constexpr std::uint32_t kJoystickPresent = 0x6A43D4;
constexpr std::size_t kButtonSlots = 32;
constexpr std::int16_t kTriggerPressed = 8193;

// The product is computed as int, so it cannot overflow: 16384 gives 500 and -32768 gives -1000.
std::int32_t scaled(std::int16_t axis) { return static_cast<std::int32_t>(axis * 1000 / 32767); }

struct Joystick {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::array<std::uint32_t, kButtonSlots> buttons{};
};

bool pressed(std::uint32_t buttons, int bit) { return (buttons >> bit & 1) != 0; }

Joystick joystick_of(const PnHalGamepadState& pad, PadStick stick) {
  Joystick joystick;
  const std::uint32_t b = pad.buttons;
  // The position in `values` is the retail button number. Twelve slots are filled and the other
  // twenty stay 0.
  const std::uint32_t values[] = {
      pressed(b, PN_PAD_WEST),          pressed(b, PN_PAD_SOUTH),
      pressed(b, PN_PAD_EAST),          pressed(b, PN_PAD_LEFT_SHOULDER),
      pressed(b, PN_PAD_NORTH),         pressed(b, PN_PAD_RIGHT_SHOULDER),
      pad.axes[PN_PAD_LEFT_TRIGGER] >= kTriggerPressed, pad.axes[PN_PAD_RIGHT_TRIGGER] >= kTriggerPressed,
      pressed(b, PN_PAD_BACK),          pressed(b, PN_PAD_START),
      pressed(b, PN_PAD_LEFT_STICK),    pressed(b, PN_PAD_RIGHT_STICK)};
  std::copy(std::begin(values), std::end(values), joystick.buttons.begin());
  if (stick != PadStick::kNone) {
    const int axis = stick == PadStick::kRight ? PN_PAD_RIGHT_X : PN_PAD_LEFT_X;
    joystick.x = scaled(pad.axes[axis]);
    joystick.y = scaled(pad.axes[axis + 1]);
  }
  // The D-pad comes after the stick and overrides it per direction: left held with the stick at
  // 500, 300 gives -1000, 300. Left wins over right, and up over down.
  if (pressed(b, PN_PAD_LEFT)) {
    joystick.x = -1000;
  } else if (pressed(b, PN_PAD_RIGHT)) {
    joystick.x = 1000;
  }
  if (pressed(b, PN_PAD_UP)) {
    joystick.y = -1000;
  } else if (pressed(b, PN_PAD_DOWN)) {
    joystick.y = 1000;
  }
  return joystick;
}

void store_joystick(const Joystick& joystick) {
  arena::store_word(kJoystickX, static_cast<std::uint32_t>(joystick.x));
  arena::store_word(kJoystickY, static_cast<std::uint32_t>(joystick.y));
  std::array<std::uint8_t, kButtonSlots> bytes{};
  // A pressed button is 1 in the word table and 1 << 7 = 0x80 in the byte table.
  for (std::size_t n = 0; n < kButtonSlots; ++n) bytes[n] = static_cast<std::uint8_t>(joystick.buttons[n] << 7);
  arena::store(kButtonBytes, bytes.data(), bytes.size());
  arena::store(kButtonWords, joystick.buttons.data(), sizeof joystick.buttons);
  arena::store_word(kJoystickXAgain, static_cast<std::uint32_t>(joystick.x));
  arena::store_word(kJoystickYAgain, static_cast<std::uint32_t>(joystick.y));
}

void trace_pad(const PnHalGamepadState& pad, const Joystick& joystick, JoystickTrace& trace, std::uint32_t poll) {
  if (!trace.on) return;
  // An unchanged pad prints nothing more; `shown` lets the first call through even when the whole
  // pad reads 0.
  if (trace.shown && trace.buttons == pad.buttons && std::equal(std::begin(pad.axes), std::end(pad.axes), trace.axes)) {
    return;
  }
  trace.shown = true;
  trace.buttons = pad.buttons;
  std::copy(std::begin(pad.axes), std::end(pad.axes), trace.axes);
  std::fprintf(stderr, "input: poll %u: pad buttons %05x axes %d %d %d %d %d %d joystick %d %d\n", poll, pad.buttons,
               pad.axes[0], pad.axes[1], pad.axes[2], pad.axes[3], pad.axes[4], pad.axes[5], joystick.x, joystick.y);
}

}  // namespace

PadStick pad_stick(const std::optional<std::string>& value) {
  if (value == "right") return PadStick::kRight;
  if (value == "none") return PadStick::kNone;
  return PadStick::kLeft;
}

void write_joystick(const PnHalGamepadState& pad, PadStick stick, JoystickTrace& trace, std::uint32_t poll) {
  const bool connected = pad.connected != 0;
  if (connected) {
    const Joystick joystick = joystick_of(pad, stick);
    store_joystick(joystick);
    trace_pad(pad, joystick, trace, poll);
  } else if (arena::read_word(kJoystickPresent).value_or(0) & 0xFF) {
    // The present byte still has its earlier value at this test, so it must be written afterwards.
    // Once it is 0, later polls without a pad leave the globals alone.
    store_joystick(Joystick{});
  }
  const std::uint8_t present = connected ? 1 : 0;
  arena::store(kJoystickPresent, &present, 1);
}

}  // namespace plankrun::kitdll

// The action words built from the keys of the active key set, the joystick
// and the menu mouse's queued buttons, and the small keyboard and joystick
// queries of the key-configuration screen, text fields and lobby.

#include <cstdint>

#include "runtime/pcplatform/pad_globals.h"
#include "runtime/pcplatform/pad_input.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace pads;

// Key-set slot k drives bit kSlotBits[k].
constexpr std::uint16_t kSlotBits[kSlots] = {0x0010, 0x0040, 0x0080, 0x0020, 0x1000, 0x4000, 0x8000,
                                             0x2000, 0x0004, 0x0001, 0x0008, 0x0002, 0x0800, 0x0100};

// The joystick binding words and their bits, in the retail order.
constexpr JoystickBinding kButtons[] = {
    {0x54AE0C, 0x0020}, {0x6A6984, 0x0080}, {0x54AE08, 0x0010}, {0x54AE04, 0x0040}, {0x54AE10, 0x0004},
    {0x54AE18, 0x0001}, {0x54AE14, 0x0008}, {0x54AE1C, 0x0002}, {0x54AE20, 0x0800}, {0x54AE24, 0x0100},
};

// The four direction bits equal those of key-set slots 4 to 7, so stick and key directions merge
// in one mask.
constexpr std::uint16_t kRight = 0x2000;
constexpr std::uint16_t kLeft = 0x8000;
constexpr std::uint16_t kDown = 0x4000;
constexpr std::uint16_t kUp = 0x1000;
constexpr std::uint16_t kCross = 0x0040;
// Exclusive on both sides: an axis at 500 still counts as centred, 501 sets a direction.
constexpr std::int32_t kAxisLimit = 500;

constexpr std::uint32_t kEscapeKey = 0x01;
constexpr std::uint32_t kEnterKey = 0x1C;
constexpr std::uint32_t kLastScannedKey = 237;

constexpr std::uint32_t kLeftButtonDown = 0x201;
constexpr std::uint32_t kLeftButtonUp = 0x202;

constexpr std::uint32_t kKeyIsDown = 0x4EC6B0;  // SDXKeyboard_KeyIsDown, the host's key test
constexpr std::uint32_t kMouseTrack = 0x4DBEE0;
constexpr char kCursorService[] = "win32_GetCursorPos";

// The code is cut to its low byte, so the read stays within 256 key states; 0x11C tests the same
// key as 0x1C.
bool held(const RetailMemory& memory, std::uint32_t code) {
  return (byte(memory, kKeyStates + (code & 0xFF)) & kKeyDownBit) != 0;
}

bool joystick_held(const RetailMemory& memory, std::int32_t button) {
  // A binding of 32 passes the loader's range test but names no button word.
  if (button < 0 || button >= kJoystickButtons) return false;
  return word(memory, kJoystickButtonWords + 4 * static_cast<std::uint32_t>(button)) != 0;
}

// Each axis gives at most one direction, but both axes may add theirs: x 600 and y -600 give
// 0x2000 | 0x1000 = 0x3000.
std::uint32_t joystick_bits(const RetailMemory& memory) {
  std::uint32_t m = 0;
  const std::int32_t x = int_word(memory, kJoystickX);
  const std::int32_t y = int_word(memory, kJoystickY);
  if (x > kAxisLimit) m |= kRight;
  if (x < -kAxisLimit) m |= kLeft;
  if (y > kAxisLimit) m |= kDown;
  if (y < -kAxisLimit) m |= kUp;
  // The switch gates the bound buttons only; the axis directions above are reported even while it
  // is off.
  if (word(memory, kJoystickButtonsSwitch) != 0) {
    for (const JoystickBinding& binding : kButtons) {
      if (joystick_held(memory, int_word(memory, binding.word))) m |= binding.bit;
    }
  }
  return m;
}

void set_action_word(RetailMemory& memory, std::uint32_t pad, std::uint32_t value) {
  core::views::set_half_at(memory, kActionWords + 2 * pad, value & 0xFFFF);
}

}  // namespace

// Passes the slot's guest pointer to the host's key test instead of reading a key state with
// held().
bool PadInput::chord_down(std::uint32_t slot) {
  const std::uint32_t pointer = word(bridge.memory, kSlotPointers + 4 * slot);
  return bridge.engine_value(kKeyIsDown, {kKeyStateBase, pointer}) != 0;
}

// 0x4E42C0 PCInput_BuildActionMask
void PadInput::build_action_mask() {
  auto& memory = bridge.memory;
  // Both words are cleared first because only one pad's word is written below; the other pad must
  // not keep its previous buttons.
  set_action_word(memory, 0, 0);
  set_action_word(memory, 1, 0);

  std::uint32_t m = 0;
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    if (chord_down(slot)) m |= kSlotBits[slot];
  }
  if (byte(memory, kJoystickPresent) != 0) m |= joystick_bits(memory);

  const std::uint32_t mode = word(memory, kControlMode);
  // The latch is tested before it is updated, so the paused call that first finds the mask empty
  // sets it and only later calls mute. A muted mask is itself empty, which keeps the latch set
  // until the pause ends.
  if (mode == 0) {
    // While paused, Escape mutes every key and joystick bit once all inputs were released.
    if (held(memory, kEscapeKey) && byte(memory, kEscapeLatch) != 0) m = 0;
    if (word(memory, kGamePaused) == 0) {
      set_byte(memory, kEscapeLatch, 0);
    } else if ((m & 0xFFFF) == 0) {
      set_byte(memory, kEscapeLatch, 1);
    }
  }

  // Counts down one per call and stops at 0; set_pending_buttons refuses new buttons while the
  // count is still positive.
  if (int_word(memory, kPendingCount) > 0) set_word(memory, kPendingCount, word(memory, kPendingCount) - 1);
  // Merged after the Escape muting, so queued buttons get through it, and cleared at once so that
  // they act for a single call.
  if (const std::uint32_t pending = core::views::half_at(memory, kPendingButtons); pending != 0) {
    m |= pending;
    core::views::set_half_at(memory, kPendingButtons, 0);
  }

  std::uint32_t pad = 0;
  if (mode == 0) {
    pad = word(memory, kNetworkLocalPad);
  } else {
    // Outside mode 0 Enter also acts as the 0x0040 button, whatever the key set binds.
    if (held(memory, kEnterKey)) m |= kCross;
    pad = word(memory, kActivePlayer);
  }
  set_action_word(memory, pad, m);

  if (byte(memory, kMouseEnabled) != 0) {
    // With a host, the cursor position is read back from the scratch memory, x first and y four
    // bytes on; without one, each coordinate comes from its own value call.
    bridge.services.note(kCursorService, {kScratchPath}, {});
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    if (bridge.services.host != nullptr) {
      x = word(memory, kScratchPath);
      y = word(memory, kScratchPath + 4);
    } else {
      x = bridge.services.value(kCursorService, 0);
      y = bridge.services.value(kCursorService, 0);
    }
    set_word(memory, kCursorX, x);
    set_word(memory, kCursorY, y);
    bridge.engine(kMouseTrack, {x, y, byte(memory, kMouseLeftButton)});
  }
}

// 0x4E4650 PCInput_GetActionMask
std::uint32_t PadInput::get_action_mask() {
  auto& memory = bridge.memory;
  // One byte per pad, pad 0 lowest: 0x0704 stores type 4 for pad 0 and 7 for pad 1.
  const std::uint32_t types = word(memory, kPadTypes);
  set_word(memory, pad_record(0) + kPadType, types & 0xFF);
  set_word(memory, pad_record(1) + kPadType, (types >> 8) & 0xFF);
  // Pad 1 fills the upper half: words 0x0040 and 0x1000 give 0x10000040. They are as the last
  // build_action_mask left them.
  return core::views::half_at(memory, kActionWords + 2) << 16 | core::views::half_at(memory, kActionWords);
}

// 0x4E4190 PCInput_SetPendingButtons
void PadInput::set_pending_buttons(std::uint32_t buttons) {
  // Otherwise the new buttons replace any still waiting; they are not merged.
  if (int_word(bridge.memory, kPendingCount) > 0) return;
  core::views::set_half_at(bridge.memory, kPendingButtons, buttons & 0xFFFF);
}

// 0x4E41B0 PCInput_KeyDown
std::uint32_t PadInput::key_down(std::uint32_t code) { return held(bridge.memory, code) ? 1 : 0; }

// 0x4E41D0 PCInput_FirstKeyDown
std::uint32_t PadInput::first_key_down(std::int32_t from) {
  if (from > static_cast<std::int32_t>(kLastScannedKey)) return 0;
  // Scans upwards, 237 included, so the lowest held code from the start wins; 0 means that none
  // was found.
  for (std::int32_t code = from; code <= static_cast<std::int32_t>(kLastScannedKey); ++code) {
    if (held(bridge.memory, static_cast<std::uint32_t>(code))) return static_cast<std::uint32_t>(code);
  }
  return 0;
}

// 0x4E4230 PCInput_KeyChar
std::int32_t PadInput::key_char(std::uint32_t code) {
  // The table byte is sign-extended, so 0xFF is returned as -1.
  return static_cast<std::int8_t>(byte(bridge.memory, kKeyChars + code));
}

// 0x4E4250 PCInput_KeyName
std::uint32_t PadInput::key_name(std::uint32_t code) { return word(bridge.memory, kKeyNames + 4 * code); }

// 0x4E4260 PCInput_FirstJoystickButton
std::int32_t PadInput::first_joystick_button() {
  // The lowest held button wins. Button 0 is a valid answer, hence -1 for none, and the buttons
  // switch is not consulted here.
  for (std::int32_t button = 0; button < kJoystickButtons; ++button) {
    if (joystick_held(bridge.memory, button)) return button;
  }
  return -1;
}

// 0x4E42B0 PCInput_EnableJoystickButtons
void PadInput::enable_joystick_buttons(std::uint32_t enabled) {
  set_word(bridge.memory, kJoystickButtonsSwitch, enabled);
}

// 0x4E4BF0 PCInput_MouseButtonMessage
void PadInput::mouse_button_message(std::uint32_t message) {
  // The state lasts between messages, and build_action_mask passes it on with each cursor
  // position; other messages leave it unchanged.
  if (message == kLeftButtonDown) set_byte(bridge.memory, kMouseLeftButton, 1);
  if (message == kLeftButtonUp) set_byte(bridge.memory, kMouseLeftButton, 0);
}

}  // namespace plankrun::runtime::pcplatform

#pragma once
// Guest globals of the pad input kit that its topics share: the Pad record
// table, the key and joystick state the host's input poll fills, the action
// words and the key sets with their bindings.

#include <cstdint>

#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform::pads {

using namespace system;

// The Pad record table: two records of 364 bytes.
inline constexpr std::uint32_t kPadRecords = 0x56AFF8;
inline constexpr std::uint32_t kPadRecordSize = 364;
inline constexpr std::uint32_t kPadCount = 2;
inline constexpr std::uint32_t kButtonRecordSize = 16;
inline constexpr std::uint32_t kButtonRecords = 20;
inline constexpr std::uint32_t kSteppedRecords = 16;
inline constexpr std::uint32_t kStickBytes = 328;  // stick Y, stick X, second stick Y, second stick X
inline constexpr std::uint32_t kPadType = 332;
inline constexpr std::uint32_t kPadSpare = 336;
inline constexpr std::uint32_t kMotorLevels = 340;
inline constexpr std::uint32_t kMotorTimes = 344;
inline constexpr std::uint32_t kActionPointers = 348;
inline constexpr std::uint32_t kMotors = 2;

constexpr std::uint32_t pad_record(std::uint32_t pad) { return kPadRecords + pad * kPadRecordSize; }
constexpr std::uint32_t button_record(std::uint32_t pad, std::uint32_t index) {
  return pad_record(pad) + index * kButtonRecordSize;
}
static_assert(pad_record(kPadCount) == 0x56B2D0);
static_assert(button_record(1, 4) == 0x56B1A4);

// Written whenever a button is held or a stick leaves its dead zone.
inline constexpr std::uint32_t kInputActivity = 0x56B2E4;
inline constexpr std::uint32_t kResetMainDemoTimer = 0x466B60;

// The key, joystick and mouse globals the host's input poll writes.
inline constexpr std::uint32_t kKeyStateBase = 0x6A43E0;
inline constexpr std::uint32_t kKeyStates = 0x6A43E4;
inline constexpr std::uint32_t kKeyDownBit = 0x80;
inline constexpr std::uint32_t kJoystickPresent = 0x6A43D4;
inline constexpr std::uint32_t kJoystickX = 0x6A42EC;
inline constexpr std::uint32_t kJoystickY = 0x6A42F0;
inline constexpr std::uint32_t kJoystickButtonWords = 0x6A4354;
inline constexpr std::int32_t kJoystickButtons = 32;
inline constexpr std::uint32_t kJoystickButtonsSwitch = 0x54ACE0;
inline constexpr std::uint32_t kMouseEnabled = 0x6A1400;
inline constexpr std::uint32_t kCursorX = 0x6A44F0;
inline constexpr std::uint32_t kCursorY = 0x6A44F4;
inline constexpr std::uint32_t kMouseLeftButton = 0x6A44F8;

// The action words and what decides where they go.
inline constexpr std::uint32_t kActionWords = 0x6A3F1C;  // pad 0, then pad 1 (u16 each)
inline constexpr std::uint32_t kPadTypes = 0x54ACE4;
inline constexpr std::uint32_t kPendingButtons = 0x6A696C;
inline constexpr std::uint32_t kPendingCount = 0x6A6970;
inline constexpr std::uint32_t kEscapeLatch = 0x6A6988;
inline constexpr std::uint32_t kGamePaused = 0x561C04;
inline constexpr std::uint32_t kNetworkLocalPad = 0x6A3D28;
inline constexpr std::uint32_t kActivePlayer = 0x56A888;

// The key sets: fourteen slot pointers at the binding words of one set.
inline constexpr std::uint32_t kSlotPointers = 0x54ADCC;
inline constexpr std::uint32_t kSlots = 14;
inline constexpr std::uint32_t kPlaySet = 0x54AD94;
inline constexpr std::uint32_t kDefaultPlaySet = 0x54ACE8;
inline constexpr std::uint32_t kEditorSet = 0x54AD5C;

// The retail tables of key names (guest addresses) and typed characters.
inline constexpr std::uint32_t kKeyNames = 0x52EFF0;
inline constexpr std::uint32_t kKeyChars = 0x52F3F0;
inline constexpr std::uint32_t kKeyCodes = 256;

// A joystick binding word and the action bit it drives.
struct JoystickBinding {
  std::uint32_t word;
  std::uint16_t bit;
};

}  // namespace plankrun::runtime::pcplatform::pads

// The control mode (play, menus, park editor), which picks the key set the
// slots read and loads or frees the menu cursors, and the pad motors.

#include <cstdint>

#include "runtime/pcplatform/pad_globals.h"
#include "runtime/pcplatform/pad_input.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace pads;

constexpr std::uint32_t kMenuMode = 1;
constexpr std::uint32_t kEditorMode = 2;
// The menu set: slots 0 and 1, then slots 2..13 after a word of no slot.
constexpr std::uint32_t kMenuSetFirst = 0x54AD20;
constexpr std::uint32_t kMenuSetRest = 0x54AD2C;

constexpr std::uint32_t kHostActuatorOn = 0x4E4C40;   // PCInput_ActuatorOn, the host's rumble
constexpr std::uint32_t kHostActuatorOff = 0x4E4CF0;  // PCInput_ActuatorOff
constexpr std::uint32_t kLoadCursors = 0x4DBD90;      // Mouse_LoadCursors
constexpr std::uint32_t kFreeCursors = 0x4DBE60;      // Mouse_FreeCursors
constexpr std::uint32_t kNothingMotor = 0x4E4CE0;     // PCInput_NothingMotor
constexpr std::uint32_t kPadModeQuery = 0x4E8B20;
constexpr std::uint32_t kSecondPort = 16;

constexpr std::uint32_t kMotorBlock = 0x56A89C;
constexpr std::uint32_t kPadAssertion = 0x534E9C;
constexpr std::uint32_t kMotorAssertion = 0x535FA0;

std::uint32_t slot_word(std::uint32_t mode, std::uint32_t slot) {
  if (mode == kMenuMode) return slot < 2 ? kMenuSetFirst + 4 * slot : kMenuSetRest + 4 * (slot - 2);
  if (mode == kEditorMode) return kEditorSet + 4 * slot;
  return kPlaySet + 4 * slot;
}

}  // namespace

// 0x4E3F80 PCInput_SetControlMode
void PadInput::set_control_mode(std::uint32_t mode) {
  set_word(bridge.memory, kControlMode, mode);
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    set_word(bridge.memory, kSlotPointers + 4 * slot, slot_word(mode, slot));
  }
  if (mode == kMenuMode) bridge.engine(kHostActuatorOff);
  bridge.engine(mode == kMenuMode || mode == kEditorMode ? kLoadCursors : kFreeCursors);
}

// 0x4896A0 Pad_ActuatorOn
void PadInput::actuator_on(std::uint32_t pad, std::uint32_t time, std::uint32_t motor, std::uint32_t level) {
  if ((pad & 0xFF) > 1) bridge.services.assert_failed(kPadAssertion);
  if ((motor & 0xFF) > 1) bridge.services.assert_failed(kMotorAssertion);
  if (word(bridge.memory, kMotorBlock) != 0) return;
  bridge.engine(kHostActuatorOn, {pad, time, motor, level});
  // The console library's pad-mode query answers 0 in this system, which ends
  // the request before the Pad record's motor fields.
  bridge.engine(kPadModeQuery, {pad != 0 ? kSecondPort : 0});
}

// 0x489850 Pad_ActuatorOff
void PadInput::actuator_off(std::uint32_t pad, std::uint32_t motor) {
  if ((pad & 0xFF) > 1) bridge.services.assert_failed(kPadAssertion);
  if ((motor & 0xFF) > 1) bridge.services.assert_failed(kMotorAssertion);
  bridge.engine(kNothingMotor, {pad, motor});
  // The rumble itself runs on: only the Pad record's motor fields are zeroed.
  if (pad >= kPadCount || motor >= kMotors) return;
  set_byte(bridge.memory, pad_record(pad) + kMotorLevels + motor, 0);
  core::views::set_half_at(bridge.memory, pad_record(pad) + kMotorTimes + 2 * motor, 0);
}

}  // namespace plankrun::runtime::pcplatform

#pragma once
// PadInput: the two console-style Pad records with their button state
// machines, the action words built from keyboard, joystick and menu mouse,
// the key and joystick bindings of the settings file, the control mode and
// the pad motors. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

class PadInput {
 public:
  PadInput(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // The in-memory copy of one 16-byte button-state record.
  struct Record {
    std::uint32_t words[4] = {0, 0, 0, 0};
  };

  // Pad records and action states.
  Record read_record(std::uint32_t address) const;
  void write_record(std::uint32_t address, const Record& record);
  void swap_records(std::uint32_t a, std::uint32_t b);

  void init_at_start();                                                 // 0x4894A0 Pad_InitAtStart
  void clear_all_one(std::uint32_t pad);                                // 0x4895C0 Pad_ClearAllOne
  void clear_all();                                                     // 0x489610 Pad_ClearAll
  void clear(std::uint32_t pad_record);                                 // 0x489630 Pad_Clear
  void clear_triggers(std::uint32_t pad_record);                        // 0x489670 Pad_ClearTriggers
  void advance_action_state(std::uint32_t record, std::uint32_t pressed);  // 0x489930 Input_AdvanceActionState
  std::int32_t analog(std::int32_t value, std::int32_t lower, std::int32_t upper,
                      std::int32_t centre);                             // 0x489990 Pad_Analog
  void update_action_states();                                          // 0x489A10 Input_UpdateActionStates
  void restore();                                                       // 0x489CD0 Pad_Restore
  void remap();                                                         // 0x489E70 Pad_Remap
  void clear_pad_triggers();                                            // 0x4E4290 Input_ClearPadTriggers

  // Keyboard, joystick and mouse state and the action mask.
  void set_pending_buttons(std::uint32_t buttons);                      // 0x4E4190 PCInput_SetPendingButtons
  std::uint32_t key_down(std::uint32_t code);                           // 0x4E41B0 PCInput_KeyDown
  std::uint32_t first_key_down(std::int32_t from);                      // 0x4E41D0 PCInput_FirstKeyDown
  std::int32_t key_char(std::uint32_t code);                            // 0x4E4230 PCInput_KeyChar
  std::uint32_t key_name(std::uint32_t code);                           // 0x4E4250 PCInput_KeyName
  std::int32_t first_joystick_button();                                 // 0x4E4260 PCInput_FirstJoystickButton
  void enable_joystick_buttons(std::uint32_t enabled);                  // 0x4E42B0 PCInput_EnableJoystickButtons
  void build_action_mask();                                             // 0x4E42C0 PCInput_BuildActionMask
  std::uint32_t get_action_mask();                                      // 0x4E4650 PCInput_GetActionMask
  void mouse_button_message(std::uint32_t message);                     // 0x4E4BF0 PCInput_MouseButtonMessage
  // True when any key of key-set slot 0..13 is down (the host's key test).
  bool chord_down(std::uint32_t slot);

  // Key and joystick bindings.
  void reset_bindings();  // 0x4E3E80 PCInput_ResetBindings
  void load_bindings();   // 0x4E4D10 PCInput_LoadBindings
  void save_bindings();   // 0x4E5460 PCInput_SaveBindings
  // The text form of the binding word at `address` ("NAME" or "NAME,NAME"...);
  // false, with `out` untouched, for a word whose four bytes are all nonzero.
  bool chord_text_into(std::uint32_t address, std::string& out) const;

  // Control mode and actuators.
  void set_control_mode(std::uint32_t mode);  // 0x4E3F80 PCInput_SetControlMode
  void actuator_on(std::uint32_t pad, std::uint32_t time, std::uint32_t motor,
                   std::uint32_t level);                  // 0x4896A0 Pad_ActuatorOn
  void actuator_off(std::uint32_t pad, std::uint32_t motor);  // 0x489850 Pad_ActuatorOff

  pcplatform::PcKit bridge;

 private:
  std::string key_name_text(std::uint32_t code) const;
  bool load_joypad();
  void load_keyboard();
  void fail_bindings();
};

}  // namespace plankrun::runtime::pcplatform

#pragma once
// Runs a call as if under the x87 control word of the running native's
// caller, so that a chain of natives computes at the precision of the code
// that started it; the resolver's own word is the unit's again afterwards.

#include <cstdint>

#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/x87_control.h"

namespace plankrun::kitdll {

// For code that reads the unit itself (retail machine code): the word is
// loaded, and the scope's own loaded again when it ends.
class CallerControlWord {
 public:
  CallerControlWord() : own_(read_x87_control()) { load_x87_control(caller_x87()); }
  ~CallerControlWord() { load_x87_control(own_); }
  CallerControlWord(const CallerControlWord&) = delete;
  CallerControlWord& operator=(const CallerControlWord&) = delete;

 private:
  std::uint16_t own_;
};

// For a call that reaches an entry thunk for certain (a natives row's thunk,
// called next): the thunk takes the handed word first thing, so nothing is
// left to withdraw after it.
inline void hand_control_word_to_thunk() { caller_x87_handed() = true; }

// For a call into an entry thunk: the word is handed to the thunk called next
// (caller_x87_handed), which takes it as its caller's and leaves the unit as it
// found it, so the unit is not loaded twice for nothing. A word not taken
// (the call failed before its thunk) is withdrawn when the scope ends.
class HandedControlWord {
 public:
  HandedControlWord() { hand_control_word_to_thunk(); }
  ~HandedControlWord() { caller_x87_handed() = false; }
  HandedControlWord(const HandedControlWord&) = delete;
  HandedControlWord& operator=(const HandedControlWord&) = delete;
};

}  // namespace plankrun::kitdll

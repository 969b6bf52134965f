#pragma once
// Runs a call under the x87 control word of the running native's caller, so
// that a chain of natives computes at the precision of the code that started
// it; the resolver's own word comes back when the scope ends.

#include <cstdint>

#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/x87_control.h"

namespace plankrun::kitdll {

class CallerControlWord {
 public:
  CallerControlWord() : own_(read_x87_control()) { load_x87_control(t_caller_x87); }
  ~CallerControlWord() { load_x87_control(own_); }
  CallerControlWord(const CallerControlWord&) = delete;
  CallerControlWord& operator=(const CallerControlWord&) = delete;

 private:
  std::uint16_t own_;
};

}  // namespace plankrun::kitdll

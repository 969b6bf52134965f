#pragma once
// The message of the exception of type Fault that an action throws, or
// "(no fault)" when it returns, so that tests compare fault sentences exactly.

#include <string>

namespace plankrun::testing {

template <typename Fault, typename Action>
std::string fault_text(Action&& action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.what();
  }
  return "(no fault)";
}

}  // namespace plankrun::testing

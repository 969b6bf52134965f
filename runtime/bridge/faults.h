#pragma once
// The two exceptions of the kit bridge. Both carry their whole report in the
// message; neither adds fields, and no kit catches them: the entry thunk that
// started a native turns an escaping one into the fatal stop.

#include <stdexcept>

namespace plankrun::runtime {

// A refused guest access, a bad view index, a host pointer outside the arena
// or a guest heap failure.
class MemoryFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A service call that cannot be answered.
class ServiceFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plankrun::runtime

#pragma once
// The fault of the trick data readers: its message is the whole report.

#include <stdexcept>

namespace plankrun::runtime {

class TrickDatabaseFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace plankrun::runtime

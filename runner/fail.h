#pragma once
// The runner's only error exit.

#include <string>

namespace plankrun::runner {

// Writes "plankrun: <message>" and a line end to standard error and ends the
// process with `exit_code`. Nothing is cleaned up: files written before stay.
[[noreturn]] void fail(const std::string& message, int exit_code);

}  // namespace plankrun::runner

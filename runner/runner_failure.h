#pragma once
// How an error travels through the runner: the stages throw a RunnerFailure
// with the message that follows "plankrun: " and the exit code, and the entry
// ends the process with them through `fail`. The stages can so be run and
// checked inside a test program.

#include <stdexcept>
#include <string>

namespace plankrun::runner {

inline constexpr int kExitInputOutput = 1;  // a file cannot be read, written or moved
inline constexpr int kExitBadInput = 2;     // the user's files are missing or unusable
inline constexpr int kExitUsage = 64;       // a bad command line

class RunnerFailure : public std::runtime_error {
 public:
  RunnerFailure(const std::string& message, int exit_code) : std::runtime_error(message), exit_code_(exit_code) {}
  int exit_code() const { return exit_code_; }

 private:
  int exit_code_;
};

}  // namespace plankrun::runner

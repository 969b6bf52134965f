#pragma once
// Runs a program as a separate process for end-to-end tests and collects its
// exit code and both output streams.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plankrun::testing {

struct ProgramResult {
  int exit_code = -1;   // the exit status, or 128 + signal number when killed
  std::string out;      // standard output
  std::string err;      // standard error
};

struct ProgramOptions {
  std::string working_dir;                            // empty: the test's own
  std::map<std::string, std::optional<std::string>> env;  // set (value) or remove (nullopt) on top of ours
  std::string input;                                  // fed to standard input
  int timeout_seconds = 120;                          // killed after this long without output or processor use
};

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const ProgramOptions& options = {});

}  // namespace plankrun::testing

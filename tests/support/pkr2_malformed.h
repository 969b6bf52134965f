#pragma once
// Packages that the PKR2 reader must refuse, each with the message it gives.
// Shared by the reader's own tests and the runner's end-to-end tests.

#include <string>
#include <vector>

namespace plankrun::testing {

struct MalformedPkr2 {
  std::string what;     // the fault, for test output
  std::string bytes;    // the package
  std::string message;  // the reader's message, without what follows it
  std::string archive_path;  // ends the message in place of the package's path, when not empty
};

std::vector<MalformedPkr2> malformed_pkr2_packages();

// The full message for a package read from `package_path`.
std::string expected_message(const MalformedPkr2& bad, const std::string& package_path);

}  // namespace plankrun::testing

#pragma once
// Holds file accesses to the permission bits for whoever runs the test, root
// included, so that a test of a file that cannot be read, written or removed
// runs for every user. Root passes the bits through three capabilities
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and CAP_FOWNER); an ordinary user has
// none of them, and for it both helpers change nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

// While alive, the calling thread's own file accesses obey the permission
// bits: the three capabilities leave the thread's effective set (they stay
// permitted, and come back when the object goes). Other threads and programs
// this thread starts keep theirs. Throws std::runtime_error when they cannot
// be taken off.
class PermissionBitsApply {
 public:
  PermissionBitsApply();
  PermissionBitsApply(const PermissionBitsApply&) = delete;
  PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;
  ~PermissionBitsApply();

 private:
  std::uint32_t restored_ = 0;  // the capabilities that were taken off
};

// The program and arguments that start `program` with `args` so that its file
// accesses obey the permission bits: through setpriv, with the three
// capabilities out of its bounding set, when this process has any of them;
// as they are otherwise. The first element is the program to run.
std::vector<std::string> held_to_permission_bits(const std::string& program, const std::vector<std::string>& args);

}  // namespace plankrun::testing

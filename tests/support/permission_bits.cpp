/*
 * Reads and rewrites the calling thread's effective capabilities through the raw capget and capset
 * system calls. The guard object clears the override bits and later puts them back, so it must be
 * destroyed on the thread that created it. For a child program the same effect comes from wrapping
 * its command line.
 */
#include "tests/support/permission_bits.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

struct ThreadCapabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

// The calling thread's capabilities (pid 0 in the header is this thread).
ThreadCapabilities thread_capabilities() {
  ThreadCapabilities caps;
  if (::syscall(SYS_capget, &caps.header, caps.data) != 0) {
    throw std::runtime_error(std::string("capget: ") + std::strerror(errno));
  }
  return caps;
}

// Starts from the current sets because capset writes them all; the permitted set must survive for
// the bits to be raised again.
void set_effective(std::uint32_t effective) {
  ThreadCapabilities caps = thread_capabilities();
  caps.data[0].effective = effective;
  if (::syscall(SYS_capset, &caps.header, caps.data) != 0) {
    throw std::runtime_error(std::string("capset: ") + std::strerror(errno));
  }
}

}  // namespace

PermissionBitsApply::PermissionBitsApply() {
  const std::uint32_t effective = thread_capabilities().data[0].effective;
  // Remembers only bits that were effective, so the destructor never raises one the thread lacked.
  restored_ = effective & kOverrides;
  if (restored_ != 0) set_effective(effective & ~kOverrides);
}

PermissionBitsApply::~PermissionBitsApply() {
  if (restored_ == 0) return;
  try {
    set_effective(thread_capabilities().data[0].effective | restored_);
  } catch (const std::exception&) {
    // Still permitted, so this cannot fail short of a kernel fault; the
    // thread goes on with the bits applying.
  }
}

std::vector<std::string> held_to_permission_bits(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> command;
  if ((thread_capabilities().data[0].effective & kOverrides) != 0) {
    // The "--" ends setpriv's own options, so the program's arguments are not read as such.
    command = {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search,-fowner", "--"};
  }
  command.push_back(program);
  command.insert(command.end(), args.begin(), args.end());
  return command;
}

}  // namespace plankrun::testing

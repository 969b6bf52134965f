#include "platform/process_path.h"

#include <unistd.h>

#include <string>

namespace plankrun::platform {

std::filesystem::path executable_path() {
  std::string buffer(256, '\0');
  while (buffer.size() <= 65536) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(length));
      return buffer;
    }
    // The link may have been cut short: try again with more room.
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

}  // namespace plankrun::platform

#include "kitdll/input/input_polls.h"

#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

// The platform input connects its count through the host links; until then
// nothing has polled.
std::uint32_t platform_input_polls() {
  const auto polls = host_links().input_polls;
  return polls != nullptr ? polls() : 0;
}

}  // namespace plankrun::kitdll

#include "kitdll/input/input_polls.h"

namespace plankrun::kitdll {

std::uint32_t platform_input_polls() { return 0; }

}  // namespace plankrun::kitdll

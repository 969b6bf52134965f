/*
 * Declines every call by retail address, leaving `result` untouched.
 */
#include "kitdll/session/session_overrides.h"

namespace plankrun::kitdll {

bool session_overrides(std::uint32_t, bool, std::uint32_t&) { return false; }

}  // namespace plankrun::kitdll

// The network session layer, answered without a transport: every call
// returns at once and no session ever forms.

#include "kitdll/platform_seams/platform_seams.h"

namespace plankrun::kitdll::seams {

std::uint32_t net_nothing(const SeamWords&, const std::string&) { return 0; }

// 0x4DBC50 (connect): a refused connection.
std::uint32_t net_connect_refused(const SeamWords&, const std::string&) { return 0xFFFFFFFF; }

}  // namespace plankrun::kitdll::seams

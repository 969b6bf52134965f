// A game library that does nothing, for the command list's fuzz target: it
// attaches with no Kit hooks, every call by retail address answers 0 and its
// guest heap is always full. It has no boot.

#include <cstdint>

#include "kitdll/export.h"
#include "shared/kit_abi/kit_abi.h"

namespace {
const PnKitEntry kNoEntries[1] = {{nullptr, nullptr}};
}  // namespace

PN_EXPORT const PnKitEntry* pn_kit_attach_standalone(PnKitHost*, std::uint32_t* count) {
  *count = 0;
  return kNoEntries;
}
PN_EXPORT std::uint32_t pn_standalone_call(std::uint32_t, const std::uint32_t*, std::uint32_t) { return 0; }
PN_EXPORT std::uint32_t pn_standalone_guest_alloc(std::uint32_t) { return 0; }
PN_EXPORT void pn_standalone_guest_free(std::uint32_t) {}

#include "kitdll/seams/seam_callback.h"

#include <cstdio>

#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {

namespace {

SeamCall g_seam_call = nullptr;

}  // namespace

void set_seam_call(SeamCall call) { g_seam_call = call; }

std::uint32_t seam_call(std::uint32_t address, const std::vector<std::uint32_t>& words) {
  if (g_seam_call == nullptr) {
    char text[96];
    std::snprintf(text, sizeof text, "a seam called retail address %08x, but no resolver is connected", address);
    throw runtime::ServiceFault(text);
  }
  return g_seam_call(address, words);
}

}  // namespace plankrun::kitdll

#include "kitdll/options/option_call_hooks.h"

namespace plankrun::kitdll {

// No game option is read yet: the retail reset's values stand.
void options_after_options_reset() {}

// Neither a quick start nor a challenge runs: nothing is watched.
bool options_watch_call(std::uint32_t) { return false; }

bool options_before_call(std::uint32_t, std::vector<std::uint32_t>&, const char*, LiveAddressMap,
                         std::uint32_t& result) {
  result = 0;
  return false;
}

void options_after_call(std::uint32_t, const std::vector<std::uint32_t>&, LiveAddressMap) {}

}  // namespace plankrun::kitdll

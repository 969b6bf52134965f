// Calls by retail address that leave their data unchanged when refused.

#include "runtime/pcplatform/lenient_call.h"

#include <cstdio>
#include <set>

#include "runtime/bridge/faults.h"

namespace plankrun::runtime::pcplatform {

void engine_or_leave(PcKit& bridge, std::uint32_t address, std::vector<std::uint32_t> words, std::string text,
                     std::string_view caller) {
  try {
    bridge.engine(address, std::move(words), std::move(text));
  } catch (const ServiceFault& fault) {
    static std::set<std::string, std::less<>> reported;  // game thread only
    if (!reported.insert(std::string(caller)).second) return;
    std::printf("unresolved: %s (in %.*s)\n", fault.what(), static_cast<int>(caller.size()), caller.data());
    std::fflush(stdout);
  }
}

}  // namespace plankrun::runtime::pcplatform

#pragma once
// A call by retail address to a routine that may have nothing to answer it
// yet: a refused call leaves the guest data it would have changed as it is,
// and the first refusal for each caller prints one "unresolved:" line naming
// that caller. Other faults pass on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

void engine_or_leave(PcKit& bridge, std::uint32_t address, std::vector<std::uint32_t> words, std::string text,
                     std::string_view caller);

}  // namespace plankrun::runtime::pcplatform

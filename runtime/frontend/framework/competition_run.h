#pragma once
// Whether the run is a replay or a career competition run: the replay byte,
// or a competition level chosen in career mode. The shell and the
// competition object ask it alike.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/frontend/elements/shell_words.h"

namespace plankrun::runtime::frontend {

inline bool competition_run(const flat_memory::RetailMemory& memory) {
  using namespace shell;
  constexpr std::uint32_t kCareerMode = 1;
  if (guest::read_scalar<std::uint8_t>(memory, kReplayByte) != 0) return true;
  const std::uint32_t level = guest::read_scalar<std::uint32_t>(memory, kChosenLevel);
  if (guest::read_scalar<std::uint8_t>(memory, kLevelTable + kLevelRecordSize * level) == 0) return false;
  return guest::read_scalar<std::uint32_t>(memory, kGameMode) == kCareerMode;
}

}  // namespace plankrun::runtime::frontend

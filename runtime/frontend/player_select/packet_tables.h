#pragma once
// The in-place compaction of a skater model file: its colour chunk ("RGBs")
// kept, every other chunk dropped, and the trailing tables moved down behind
// it, the texture table's record addresses moved with their records.
//
// The walk is planned first without writing: every count, size and address
// read from the file is checked to keep the reads inside the file's `limit`
// bytes from its start and the copy's target never past its source, so a
// file that does not fit is refused whole and left as it is.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::frontend::packet {

// One step of the compaction: `words` words copied from `from` to `to`, each
// plus `adjust`; or, with `words` 0, the single word `value` written at `to`.
struct Step {
  std::uint32_t to = 0;
  std::uint32_t from = 0;
  std::uint32_t words = 0;
  std::uint32_t adjust = 0;
  std::uint32_t value = 0;
};

struct Plan {
  std::vector<Step> steps;
  // Guest addresses of the retail assertion texts the file raises, in order.
  std::vector<std::uint32_t> assertions;
  // Empty when the plan can be applied; else why the file is left as it is.
  std::string refusal;
};

// The compaction of the file at `file` whose chunk list ends before
// `trailing` (the first word of the trailing tables) and whose colour chunk's
// payload is at `rgbs` (0: none). Reads only guest memory inside
// [file, file + limit).
Plan plan(const flat_memory::RetailMemory& memory, std::uint32_t file, std::uint32_t trailing, std::uint32_t rgbs,
          std::uint32_t limit);

// Carries the plan's steps out in order.
void apply(flat_memory::RetailMemory& memory, const Plan& plan);

}  // namespace plankrun::runtime::frontend::packet

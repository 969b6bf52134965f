#pragma once
// Builds a static image file ("PNSD"): the 24-byte header with the targeted
// retail layout, the block table and the blocks' bytes in table order.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/pe_builder.h"

namespace plankrun::testing {

struct ImageBlock {
  std::uint32_t address = 0;  // absolute guest address
  std::string bytes;
};

std::string build_static_image(const std::vector<ImageBlock>& blocks);

// The blocks as sections of a PE file laid at the retail image base: one
// data section per block at the block's address minus 0x400000.
void add_blocks_as_sections(PeFile& file, const std::vector<ImageBlock>& blocks);

}  // namespace plankrun::testing

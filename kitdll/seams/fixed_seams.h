#pragma once
// The sixteen fixed seams: log output, the frame tick, controller, cursor and
// keyboard queries, and the guest C runtime's formatting, allocation, array
// construction, floating-point control word and clock. The dispatcher offers
// an address to them after every seam family.

#include <cstdint>
#include <span>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

// The table, one row per retail entry point (two entry points may share a handler).
std::span<const SeamRow> fixed_seams();

bool has_fixed_seam(std::uint32_t address);
// Runs the fixed seam at `address` into `result`; false (result untouched) for another address.
bool call_fixed_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);

// The guest address the retail heap's zone gets: PN_ZONE_BLOCK (hex) when set
// and not empty, else 0x4F00020; read once.
std::uint32_t standalone_zone_block();

// The guest's floating-point control word as the _controlfp seam keeps it
// (0x9001F at start).
std::uint32_t standalone_control_word();

// The precision code of that word: 0 when its precision bits (0x30000) are
// 0x20000 (single), 2 when 0x10000 (double), 3 otherwise (extended).
std::uint32_t standalone_precision();

}  // namespace plankrun::kitdll

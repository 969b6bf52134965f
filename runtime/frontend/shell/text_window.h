#pragma once
// The shell's scrolling text window record: a flat background quad of its
// own, its rectangle in menu space, and a fixed number of lines, each a guest
// text address with a flags byte (bits 0-1 the colour out of four, bit 2
// marked). Windows sit in one global list, newest first.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"

namespace plankrun::runtime::frontend::textwin {

inline constexpr std::uint32_t kVtable = 0x519824;
inline constexpr std::uint32_t kQuad = 4;  // the 28-byte flat quad linked into the ordering table
inline constexpr std::uint32_t kBackground = 8, kCode = 11, kCorners = 12;
inline constexpr std::uint32_t kX = 32, kY = 36, kWidth = 40, kHeight = 44;
inline constexpr std::uint32_t kTexts = 48, kFlags = 52;
inline constexpr std::uint32_t kReds = 56, kGreens = 60, kBlues = 64;
inline constexpr std::uint32_t kOwner = 68, kNext = 72, kPrevious = 76, kLines = 80;
inline constexpr std::uint32_t kListHead = 0x56DB70;
inline constexpr std::uint8_t kColourBits = 0x03, kMarked = 0x04;

// Whether the window has a line of that index; an index outside reports the
// retail line assertion.
bool line_in_range(flat_memory::RetailMemory& memory, RetailServices& services, std::uint32_t window,
                   std::int32_t line);

}  // namespace plankrun::runtime::frontend::textwin

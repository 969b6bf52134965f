#pragma once
// The boot's access to guest memory and retail code: checked reads and
// writes of the retail image's words (MemoryFault outside committed memory),
// and calls by retail address through the resolver's call-back.

#include <cstdint>
#include <vector>

namespace plankrun::kitdll::boot {

std::uint32_t g32(std::uint32_t address);
std::uint16_t g16(std::uint32_t address);
double g64(std::uint32_t address);

void w32(std::uint32_t address, std::uint32_t value);
void w16(std::uint32_t address, std::uint16_t value);
void w8(std::uint32_t address, std::uint8_t value);
void w64(std::uint32_t address, double value);

// Writes `count` words of `value` from `first` on.
void fill_words(std::uint32_t first, std::uint32_t count, std::uint32_t value);

// Calls the retail function at `address` with the words; its faults pass on.
std::uint32_t call(std::uint32_t address, const std::vector<std::uint32_t>& words = {});

}  // namespace plankrun::kitdll::boot

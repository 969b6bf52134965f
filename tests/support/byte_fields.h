#pragma once
// Little-endian fields for fixture builders, on byte strings.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

void append_u16(std::string& out, std::uint16_t value);
void append_u32(std::string& out, std::uint32_t value);
void append_u64(std::string& out, std::uint64_t value);

// Overwrite the two, four or eight bytes at `offset` (which must lie inside `bytes`).
void put_u16(std::string& bytes, std::size_t offset, std::uint16_t value);
void put_u32(std::string& bytes, std::size_t offset, std::uint32_t value);
void put_u64(std::string& bytes, std::size_t offset, std::uint64_t value);

std::vector<std::uint8_t> to_bytes(const std::string& text);
std::string to_string(const std::vector<std::uint8_t>& bytes);

}  // namespace plankrun::testing

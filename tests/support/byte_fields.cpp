/*
 * Writes integers low byte first by shifting, so the result does not depend on the host's byte
 * order. The append functions grow the string, while the put functions share one bounds-checked
 * helper and leave the length alone.
 */
#include "tests/support/byte_fields.h"

#include <stdexcept>

namespace plankrun::testing {

void append_u16(std::string& out, std::uint16_t value) {
  // 0x1234 goes out as 0x34, 0x12.
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void append_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void append_u64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

namespace {

void put_bytes(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t count) {
  // Compares against the room left, since offset + count could wrap around for a huge offset. In
  // 10 bytes a four-byte field fits at 6 but throws at 7, before anything is changed.
  if (offset > bytes.size() || bytes.size() - offset < count) throw std::out_of_range("put outside the bytes");
  for (std::size_t i = 0; i < count; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void put_u16(std::string& bytes, std::size_t offset, std::uint16_t value) { put_bytes(bytes, offset, value, 2); }
void put_u32(std::string& bytes, std::size_t offset, std::uint32_t value) { put_bytes(bytes, offset, value, 4); }
void put_u64(std::string& bytes, std::size_t offset, std::uint64_t value) { put_bytes(bytes, offset, value, 8); }

std::vector<std::uint8_t> to_bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string to_string(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace plankrun::testing

/*
 * Reads three little-endian words from a bitmap file image byte by byte, refusing a null or short
 * one.
 */
#include "runtime/renderkit/bmp_header.h"

namespace plankrun::runtime::renderkit {

namespace {

std::uint16_t word_at(const std::uint8_t* bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

}  // namespace

std::optional<BmpHeader> read_bmp_header(const std::uint8_t* bytes, std::size_t size) {
  // The last read touches byte 29, hence the 30-byte minimum.
  if (bytes == nullptr || size < kBmpHeaderBytes) return std::nullopt;
  return BmpHeader{word_at(bytes, 18), word_at(bytes, 22), word_at(bytes, 28)};
}

}  // namespace plankrun::runtime::renderkit

/*
 * Gives bounds-checked, little-endian access to the bytes between `begin` and `end`. The accessors
 * test offset and length first and throw before touching memory, so a refused write changes
 * nothing.
 */
#include "shared/tricks/retail_image.h"

#include <stdexcept>

namespace plankrun::runtime {
namespace {

bool fits(const RetailImage& image, std::uint64_t offset, std::uint64_t length) {
  // Written without `offset + length`, which could wrap. For 16 bytes, offset 14 leaves 2, so a
  // length of 4 fails; offset 16 with length 0 passes.
  return offset <= image.size() && image.size() - offset >= length;
}

void check_read(const RetailImage& image, std::uint64_t offset, std::uint64_t length) {
  if (!fits(image, offset, length)) throw std::out_of_range("retail image read");
}

void check_write(const RetailImage& image, std::uint64_t offset, std::uint64_t length) {
  if (!fits(image, offset, length)) throw std::out_of_range("retail image write");
}

}  // namespace

std::uint8_t RetailImage::read_u8(std::uint64_t offset) const {
  check_read(*this, offset, 1);
  return begin[offset];
}

std::uint32_t RetailImage::read_u32(std::uint64_t offset) const {
  check_read(*this, offset, 4);
  const std::uint8_t* p = begin + offset;
  // Built byte by byte, so neither alignment nor host byte order matters: 78 56 34 12 reads as
  // 0x12345678.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void RetailImage::write_u8(std::uint64_t offset, std::uint8_t value) const {
  check_write(*this, offset, 1);
  begin[offset] = value;
}

void RetailImage::write_u32(std::uint64_t offset, std::uint32_t value) const {
  check_write(*this, offset, 4);
  std::uint8_t* p = begin + offset;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::span<std::uint8_t> RetailImage::span(std::uint64_t offset, std::uint64_t length) const {
  // Checked once, here; later accesses through the returned span are not.
  check_write(*this, offset, length);
  return {begin + offset, static_cast<std::size_t>(length)};
}

}  // namespace plankrun::runtime

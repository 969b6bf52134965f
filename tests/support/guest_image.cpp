/*
 * Keeps a sparse memory image as a map of pages that come into being on their first write. The
 * typed writers turn values into bytes and end in put, so its check for double writes covers them
 * all. Pool addresses come from one position that only moves forward, and blocks copies the pages
 * out in address order.
 */
#include "tests/support/guest_image.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace plankrun::testing {

void GuestImage::put(std::uint32_t address, std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint32_t at = address + static_cast<std::uint32_t>(i);
    // The page is looked up for each byte, so data may cross a boundary: after 0x1FFF in page
    // 0x1000 the next byte opens page 0x2000.
    Page& page = pages_[at & ~(kPageSize - 1)];
    const std::uint32_t offset = at & (kPageSize - 1);
    // Bytes before the clashing one have already been stored when this throws.
    if (page.set[offset]) {
      char message[64];
      std::snprintf(message, sizeof message, "guest image: byte %08x written twice", at);
      throw std::logic_error(message);
    }
    page.set[offset] = true;
    page.bytes[offset] = bytes[i];
  }
}

void GuestImage::u8(std::uint32_t address, std::uint8_t value) { put(address, std::string(1, static_cast<char>(value))); }

void GuestImage::u16(std::uint32_t address, std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
  put(address, std::string_view(bytes, 2));
}

void GuestImage::u32(std::uint32_t address, std::uint32_t value) {
  char bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
  put(address, std::string_view(bytes, 4));
}

void GuestImage::f32(std::uint32_t address, float value) {
  char bytes[4];
  std::memcpy(bytes, &value, sizeof bytes);
  put(address, std::string_view(bytes, 4));
}

void GuestImage::f64(std::uint32_t address, double value) {
  char bytes[8];
  std::memcpy(bytes, &value, sizeof bytes);
  put(address, std::string_view(bytes, 8));
}

void GuestImage::words(std::uint32_t address, const std::vector<std::uint32_t>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) u32(address + 4 * static_cast<std::uint32_t>(i), values[i]);
}

void GuestImage::text(std::uint32_t address, std::string_view value) {
  put(address, std::string(value) + std::string(1, '\0'));
}

std::uint32_t GuestImage::pooled(std::size_t size) {
  const std::uint32_t at = pool_;
  // Moves on to the next multiple of 4: 5 bytes at 0x2000 leave the pool at 0x2008. Nothing is
  // marked as written, so the fixture can still fill the room.
  pool_ = (at + static_cast<std::uint32_t>(size) + 3) & ~3u;
  return at;
}

std::uint32_t GuestImage::pooled_text(std::string_view value) {
  const std::uint32_t at = pool_;
  text(at, value);
  // The 1 counts the NUL: "abc" takes 4 bytes, "abcd" takes 8.
  pool_ = (at + static_cast<std::uint32_t>(value.size()) + 1 + 3) & ~3u;
  return at;
}

bool GuestImage::written(std::uint32_t address) const {
  // Uses find because indexing the map would create an empty page, which blocks would then return.
  const auto page = pages_.find(address & ~(kPageSize - 1));
  return page != pages_.end() && page->second.set[address & (kPageSize - 1)];
}

std::vector<ImageBlock> GuestImage::blocks() const {
  std::vector<ImageBlock> out;
  for (const auto& [address, page] : pages_) out.push_back({address, page.bytes});
  return out;
}

}  // namespace plankrun::testing

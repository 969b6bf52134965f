#pragma once
// A guest image written word by word, for fixtures that lay retail data at
// its own addresses: fields, texts at fixed addresses, texts and blocks in a
// pool of the fixture's own, and retail virtual tables. Every byte may be
// written once, so two fixtures' data cannot silently overlap; the image
// becomes static-image blocks of one 4 KiB page each.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/static_image_builder.h"

namespace plankrun::testing {

class GuestImage {
 public:
  // `pool` is where pooled texts and blocks begin.
  explicit GuestImage(std::uint32_t pool) : pool_(pool) {}

  // Throws std::logic_error when a byte is written a second time.
  void put(std::uint32_t address, std::string_view bytes);
  void u8(std::uint32_t address, std::uint8_t value);
  void u16(std::uint32_t address, std::uint16_t value);
  void u32(std::uint32_t address, std::uint32_t value);
  void f32(std::uint32_t address, float value);
  void f64(std::uint32_t address, double value);
  // Consecutive words from `address`.
  void words(std::uint32_t address, const std::vector<std::uint32_t>& values);
  // The text and its NUL at the address.
  void text(std::uint32_t address, std::string_view value);

  // Room for `size` bytes in the pool, at a multiple of 4: zeros until the
  // fixture writes them.
  std::uint32_t pooled(std::size_t size);
  std::uint32_t pooled_text(std::string_view value);
  // The word at `address` names a pooled copy of the text.
  void text_word(std::uint32_t address, std::string_view value) { u32(address, pooled_text(value)); }

  bool written(std::uint32_t address) const;
  std::vector<ImageBlock> blocks() const;

 private:
  struct Page {
    std::string bytes = std::string(kPageSize, '\0');
    std::vector<bool> set = std::vector<bool>(kPageSize, false);
  };
  static constexpr std::uint32_t kPageSize = 0x1000;

  std::map<std::uint32_t, Page> pages_;
  std::uint32_t pool_;
};

}  // namespace plankrun::testing

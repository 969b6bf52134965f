#pragma once
// Retail data laid out by guest address, as read from a file: a list of
// segments, each a run of bytes at a guest start address. A lookup takes the
// first segment, in the order they were added, that maps the address.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace bowlside2 {

struct Segment {
  std::uint32_t start = 0;              // guest address of the first byte
  std::span<const std::uint8_t> bytes;  // a view into the file buffer
};

class RetailSegments {
 public:
  void add(std::uint32_t start, std::span<const std::uint8_t> bytes);

  // The byte at a guest address.
  std::optional<std::uint8_t> byte(std::uint32_t address) const;

  // The little-endian 32-bit word at a guest address; all four bytes must lie
  // in one segment.
  std::optional<std::uint32_t> word(std::uint32_t address) const;

  // The NUL-terminated text at a guest address, each byte looked up on its
  // own (a text may run from one segment into the next); nothing when a byte
  // is not mapped or no NUL comes within `max_length` + 1 bytes.
  std::optional<std::string> text(std::uint32_t address, std::size_t max_length) const;

 private:
  std::vector<Segment> segments_;
};

}  // namespace bowlside2

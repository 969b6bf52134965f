#pragma once
// A host copy of a piece of guest memory. Every read and write checks the
// span and throws std::out_of_range "retail image read" / "retail image write".

#include <cstdint>
#include <span>

namespace plankrun::runtime {

struct RetailImage {
  std::uint8_t* begin = nullptr;
  std::uint8_t* end = nullptr;

  RetailImage() = default;
  RetailImage(std::uint8_t* first, std::uint8_t* last) : begin(first), end(last) {}
  explicit RetailImage(std::span<std::uint8_t> bytes) : begin(bytes.data()), end(bytes.data() + bytes.size()) {}

  std::uint64_t size() const { return static_cast<std::uint64_t>(end - begin); }
  std::span<std::uint8_t> bytes() const { return {begin, end}; }

  std::uint8_t read_u8(std::uint64_t offset) const;
  std::uint32_t read_u32(std::uint64_t offset) const;
  std::int32_t read_i32(std::uint64_t offset) const { return static_cast<std::int32_t>(read_u32(offset)); }
  void write_u8(std::uint64_t offset, std::uint8_t value) const;
  void write_u32(std::uint64_t offset, std::uint32_t value) const;
  // The `length` bytes from `offset`, checked as a write.
  std::span<std::uint8_t> span(std::uint64_t offset, std::uint64_t length) const;
};

}  // namespace plankrun::runtime

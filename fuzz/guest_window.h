#pragma once
// A fuzz target's guest memory: the span [First, First + Span) in checked
// mode, so that any access outside it is refused as a MemoryFault. Inputs are
// laid at the span's very end, so a read past the input leaves guest memory.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::fuzz {

template <std::uint32_t First, std::uint32_t Span>
class GuestWindow {
 public:
  static constexpr std::uint32_t kFirst = First;
  static constexpr std::uint32_t kEnd = First + Span;

  GuestWindow() : guest_(Span) {
    memory.direct = false;
    memory.probing = true;
    memory.probe = &inside;
    memory.base = guest_.data() - First;
  }

  // Zeroes the whole span.
  void clear() { std::memset(guest_.data(), 0, guest_.size()); }

  // Copies the bytes to `address` (inside the span).
  void put(std::uint32_t address, const void* data, std::size_t size) {
    std::memcpy(guest_.data() + (address - First), data, size);
  }
  void put_u32(std::uint32_t address, std::uint32_t value) { put(address, &value, 4); }

  // Lays the input at the span's end; its address.
  std::uint32_t lay_at_end(const std::uint8_t* data, std::size_t size) {
    const auto at = static_cast<std::uint32_t>(kEnd - size);
    put(at, data, size);
    return at;
  }

  const std::byte* at(std::uint32_t address) const { return guest_.data() + (address - First); }
  std::uint8_t byte(std::uint32_t address) const { return static_cast<std::uint8_t>(guest_[address - First]); }
  std::uint32_t u32(std::uint32_t address) const {
    std::uint32_t value;
    std::memcpy(&value, guest_.data() + (address - First), 4);
    return value;
  }

  runtime::flat_memory::RetailMemory memory;

 private:
  static bool inside(std::uint32_t address, std::uint64_t size, bool /*write*/) {
    return address >= First && std::uint64_t{address} + size <= kEnd;
  }

  std::vector<std::byte> guest_;
};

}  // namespace plankrun::fuzz

#pragma once
// The guest arena of a kitdll test process: one reservation of the real size
// at a 4 GiB-aligned address, attached once. Tests commit what they use.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "kitdll/arena/guest_arena.h"
#include "platform/memory.h"

namespace plankrun::testing {

inline std::byte* test_arena() {
  static std::byte* const base = [] {
    std::byte* reserved = platform::reserve_aligned(kitdll::arena::kArenaSize, std::size_t{1} << 32);
    if (reserved == nullptr) throw std::runtime_error("cannot reserve the test arena");
    kitdll::arena::attach(reinterpret_cast<std::uintptr_t>(reserved));
    return reserved;
  }();
  return base;
}

// Commits a guest range through the arena; throws when it cannot.
inline void commit_guest(std::uint32_t address, std::uint32_t size) {
  test_arena();
  if (!kitdll::arena::commit(address, size)) throw std::runtime_error("cannot commit test guest memory");
}

inline void poke(std::uint32_t address, const void* data, std::size_t size) {
  std::memcpy(test_arena() + address, data, size);
}
inline void poke_text(std::uint32_t address, const char* text) { poke(address, text, std::strlen(text) + 1); }
inline void poke_word(std::uint32_t address, std::uint32_t value) { poke(address, &value, 4); }
inline std::uint32_t peek_word(std::uint32_t address) {
  std::uint32_t value;
  std::memcpy(&value, test_arena() + address, 4);
  return value;
}
inline const char* peek_text(std::uint32_t address) { return reinterpret_cast<const char*>(test_arena() + address); }

}  // namespace plankrun::testing

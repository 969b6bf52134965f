#pragma once
// Guest memory for tests: a host buffer used as the arena base (guest
// 0 .. size), an optional scratch window at guest 0x7FF00000 served from a
// second buffer, and a fake mapping probe that records what it was asked.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::testing {

struct ProbeQuestion {
  std::uint32_t address;
  std::uint64_t size;
  bool write;
  bool operator==(const ProbeQuestion&) const = default;
};

// Guest [0, readable_end) may be read and [0, writable_end) written; like
// the mapping probe, it accepts any range of size 0.
struct FakeProbe {
  static inline std::uint64_t readable_end = 0;
  static inline std::uint64_t writable_end = 0;
  static inline std::vector<ProbeQuestion> asked;

  static bool answer(std::uint32_t address, std::uint64_t size, bool write) {
    asked.push_back({address, size, write});
    return size == 0 || address + size <= (write ? writable_end : readable_end);
  }
};

class TestArena {
 public:
  static constexpr std::uint32_t kWindowStart = 0x7FF00000;
  static constexpr std::uint64_t kWindowSize = 0x10000;

  explicit TestArena(std::size_t size = 0x1000) : arena(size), scratch(kWindowSize) {
    memory.base = reinterpret_cast<std::byte*>(arena.data());
    FakeProbe::readable_end = size;
    FakeProbe::writable_end = size;
    FakeProbe::asked.clear();
  }

  // Checked mode, with the fake probe installed.
  void use_checked(bool probing = true) {
    memory.direct = false;
    memory.probing = probing;
    memory.probe = &FakeProbe::answer;
  }

  // The scratch window at kWindowStart over `scratch`.
  void add_window() {
    memory.scratch_start = kWindowStart;
    memory.scratch_size = kWindowSize;
    memory.scratch_host = reinterpret_cast<std::byte*>(scratch.data());
  }

  // Host addresses as numbers, for comparing resolved pointers that may lie
  // past the buffer (they are never dereferenced).
  std::uintptr_t arena_host(std::uint32_t address) const {
    return reinterpret_cast<std::uintptr_t>(arena.data()) + address;
  }
  static std::uintptr_t host_of(const std::byte* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

  std::vector<std::uint8_t> arena;
  std::vector<std::uint8_t> scratch;
  runtime::flat_memory::RetailMemory memory;
};

}  // namespace plankrun::testing

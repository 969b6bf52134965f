#pragma once
// The one way the game library reaches the guest arena: the 32-bit guest
// address space in which all retail state lives in its retail layout.
//
// Direct mode (the game's normal mode) maps a guest address to base + address
// with no check: one addition, inline. Checked mode resolves every access
// through find_checked (scratch window, then the probe) and throws MemoryFault
// when it is refused. All guest data is little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::runtime::flat_memory {

class RetailMemory {
 public:
  // Says whether a guest range may be accessed (for writing when `write`).
  using Probe = bool (*)(std::uint32_t address, std::uint64_t size, bool write);

  bool direct = true;                // true: every access is base + address, unchecked
  bool probing = false;              // checked mode: ranges outside the window go to `probe`
  Probe probe = nullptr;             // may be null
  std::byte* base = nullptr;         // host address of guest address 0
  std::uint32_t scratch_start = 0;   // first guest address of the scratch window
  std::uint64_t scratch_size = 0;    // 0: there is no window
  std::byte* scratch_host = nullptr; // host memory standing for scratch_start

  // Checked-mode resolution: the host pointer of the range, or null when it is
  // refused. Does not look at `direct`.
  std::byte* find_checked(std::uint32_t address, std::uint64_t size, bool write) const;

  // "retail memory <what> of <size> bytes at 0x<address> is outside every region"
  static std::string describe(std::string_view what, std::uint32_t address, std::uint64_t size);
  [[noreturn]] static void fault(std::string_view what, std::uint32_t address, std::uint64_t size);

  // The host pointer of [address, address + size) for reading or writing, by
  // the current mode. Direct mode is base + address, inline, with no check;
  // checked mode calls out and faults "read" or "write" when it is refused.
  std::byte* resolve(std::uint32_t address, std::uint64_t size, bool write) const {
    if (direct) [[likely]] return reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(base) + address);
    return resolve_checked(address, size, write);
  }

  // Checked-mode resolution that faults when it is refused (out of line, so
  // the direct path stays a test, an addition and the access).
  [[gnu::cold]] std::byte* resolve_checked(std::uint32_t address, std::uint64_t size, bool write) const;

  // A copy of the guest range, checked once as a whole.
  std::vector<std::uint8_t> bytes(std::uint32_t address, std::uint64_t size) const;

  // The text at address up to (not including) the first NUL, each byte
  // resolved on its own; faults "string at" (address, max) when no NUL comes
  // within max bytes, so a max of 0 always faults.
  std::string cstring(std::uint32_t address, std::uint64_t max) const;

  // Stores the bytes; the whole range is checked before any byte is written.
  void write(std::uint32_t address, const void* data, std::uint64_t size);
  void write(std::uint32_t address, std::span<const std::uint8_t> data) {
    write(address, data.data(), data.size());
  }

  // Copies guest bytes; overlapping ranges copy as if moved. Both ranges are
  // checked (the source first) before any byte is written.
  void copy(std::uint32_t destination, std::uint32_t source, std::uint64_t size);

  // Admits a guest range without touching it: inside the scratch window the
  // extent must fit the window; outside it a set probe must accept a read of
  // `extent` bytes. Faults "scratch window (not mapped in the arena)" with the
  // address and `size` otherwise.
  void ensure_region(std::uint32_t address, std::uint64_t size, std::uint64_t extent) const;
};

}  // namespace plankrun::runtime::flat_memory

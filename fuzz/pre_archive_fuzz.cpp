// The PRE archive's entry search over an archive buffer that ends where guest
// memory ends: every read outside the buffer must be refused as a memory
// fault, and a hit must lie inside the buffer with its size written.

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/bridge/faults.h"
#include "runtime/resourcekit/resource_kit.h"

namespace {

// Guest memory of the run: [kFirst, kFirst + kSpan), the archive at its end.
constexpr std::uint32_t kFirst = 0x10000;
constexpr std::uint32_t kSpan = 0x110000;
constexpr std::uint32_t kSizeOut = kFirst;
constexpr std::size_t kLargest = 0x100000;

bool inside(std::uint32_t address, std::uint64_t size, bool /*write*/) {
  return address >= kFirst && std::uint64_t{address} + size <= std::uint64_t{kFirst} + kSpan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return 0;
  static std::vector<std::byte> guest(kSpan);
  std::memset(guest.data(), 0, guest.size());
  const auto buffer = static_cast<std::uint32_t>(kFirst + kSpan - size);
  std::memcpy(guest.data() + (buffer - kFirst), data, size);

  plankrun::runtime::flat_memory::RetailMemory memory;
  memory.direct = false;
  memory.probing = true;
  memory.probe = &inside;
  memory.base = guest.data() - kFirst;
  plankrun::runtime::RetailServices services;
  plankrun::runtime::resourcekit::ResourceKit kit(memory, services);

  // The first name of the archive, and names it is unlikely to hold.
  std::vector<std::string> names = {"", "a", "board.bmp", "zzzzzzzzzzzzzzz"};
  if (size > 4) names.push_back(std::string(reinterpret_cast<const char*>(data + 4), strnlen(reinterpret_cast<const char*>(data + 4), size - 4)));
  for (const std::string& name : names) {
    try {
      const std::uint32_t found = kit.find_entry_text(buffer, name, kSizeOut);
      if (found != 0) {
        FUZZ_REQUIRE(found >= buffer + 8 && found <= kFirst + kSpan);
        std::uint32_t written = 0;
        std::memcpy(&written, guest.data(), 4);
        std::uint32_t stored = 0;
        std::memcpy(&stored, guest.data() + (found - 4 - kFirst), 4);
        FUZZ_REQUIRE(written == stored);
      }
    } catch (const plankrun::runtime::MemoryFault&) {
    }
  }
  return 0;
}

// The PRE archive's entry search over an archive buffer that ends where guest
// memory ends: every read outside the buffer must be refused as a memory
// fault, and a hit must lie inside the buffer with its size written.

#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/resourcekit/resource_kit.h"

namespace {

// Guest memory of the run, the archive at its end.
using Guest = plankrun::fuzz::GuestWindow<0x10000, 0x110000>;
constexpr std::uint32_t kSizeOut = Guest::kFirst;
constexpr std::size_t kLargest = 0x100000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return 0;
  static Guest guest;
  guest.clear();
  const std::uint32_t buffer = guest.lay_at_end(data, size);
  plankrun::runtime::RetailServices services;
  plankrun::runtime::resourcekit::ResourceKit kit(guest.memory, services);

  // The first name of the archive, and names it is unlikely to hold.
  std::vector<std::string> names = {"", "a", "board.bmp", "zzzzzzzzzzzzzzz"};
  if (size > 4) names.push_back(std::string(reinterpret_cast<const char*>(data + 4), strnlen(reinterpret_cast<const char*>(data + 4), size - 4)));
  for (const std::string& name : names) {
    try {
      const std::uint32_t found = kit.find_entry_text(buffer, name, kSizeOut);
      if (found != 0) {
        FUZZ_REQUIRE(found >= buffer + 8 && found <= Guest::kEnd);
        FUZZ_REQUIRE(guest.u32(kSizeOut) == guest.u32(found - 4));
      }
    } catch (const plankrun::runtime::MemoryFault&) {
    }
  }
  return 0;
}

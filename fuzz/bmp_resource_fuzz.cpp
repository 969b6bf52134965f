// The render kit's BMP resource load over a file buffer that ends where guest
// memory ends: no read may leave the buffer, a file too short for its header
// words is refused with 0, and a loaded one reports its header's size.

#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/renderkit/render_kit.h"

namespace {

// Guest memory of the run, holding the global of the texture waiting to be
// bound (0x562010), with the file buffer at its end and the output words and
// the name at its start.
using Guest = plankrun::fuzz::GuestWindow<0x560000, 0x20000>;
constexpr std::uint32_t kOuts = Guest::kFirst, kName = Guest::kFirst + 0x40;
constexpr std::size_t kLargest = 0x10000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kLargest) return 0;
  static Guest guest;
  guest.clear();
  const std::uint32_t buffer = guest.lay_at_end(data, size);
  // A scripted run: the resource's size, the buffer, and the file's first words as the load's results.
  plankrun::runtime::RetailServices services;
  services.scripted["engine_00449030"] = {static_cast<std::int32_t>(size)};
  services.scripted["alloc"] = {static_cast<std::int32_t>(buffer)};
  for (std::size_t i = 0; i < 16; ++i) {
    std::uint8_t word[4] = {};
    if (4 * i < size) std::memcpy(word, data + 4 * i, std::min<std::size_t>(4, size - 4 * i));
    std::int32_t value;
    std::memcpy(&value, word, 4);
    services.scripted["engine_00449230"].push_back(value);
  }
  plankrun::runtime::renderkit::RenderKit kit(guest.memory, services);

  std::uint32_t result = 0;
  try {
    result = kit.make_transparent_clut(kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12, kOuts + 16);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    FUZZ_REQUIRE(!"an access left the file buffer and the globals");
  }
  FUZZ_REQUIRE((result == 0) == (size < 30));
  if (result == 1) {
    const auto field = [&](std::size_t offset) { return static_cast<std::uint32_t>(data[offset] | (data[offset + 1] << 8)); };
    FUZZ_REQUIRE(guest.u32(kOuts + 16) == field(28));
    if (field(28) == 4 || field(28) == 8) {
      FUZZ_REQUIRE(guest.u32(kOuts + 4) == field(18) && guest.u32(kOuts + 8) == field(22));
    }
  }
  return 0;
}

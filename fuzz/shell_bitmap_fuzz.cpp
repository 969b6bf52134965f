// The shell's 8-bit bitmap file load over a file buffer that ends where guest
// memory ends: no access may leave the buffers and the globals, a file too
// short for its header, palette and rows is refused with 0, and a decoded one
// holds the file's rows top-down with the padding of its stride.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "fuzz/resource_host.h"
#include "runtime/bridge/faults.h"
#include "runtime/frontend/shell/shell_helpers.h"

namespace {

// Guest memory of the run: the palette placement words (0x56B2EC, 0x56B6FC)
// and the output words and the name at its start, a bump heap for the pixel
// buffer, and the file buffer at its very end.
using Guest = plankrun::fuzz::GuestWindow<0x560000, 0x40000>;
constexpr std::uint32_t kOuts = 0x570000, kName = 0x570100, kHeap = 0x571000;
constexpr std::size_t kLargest = 0x10000;

std::uint32_t u16_at(const std::uint8_t* data, std::size_t offset) {
  return static_cast<std::uint32_t>(data[offset] | (data[offset + 1] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kLargest) return 0;
  static Guest guest;
  guest.clear();
  guest.put(kName, "title.bmp", 10);
  plankrun::fuzz::ResourceHost<Guest> host(guest, data, size, kHeap, Guest::kEnd - static_cast<std::uint32_t>(size));
  plankrun::runtime::RetailServices services;
  services.host = &host;
  plankrun::runtime::frontend::ShellHelpers shell(guest.memory, services, nullptr, nullptr, nullptr, nullptr);

  std::uint32_t result = 0;
  try {
    result = shell.load_8bit_bmp_file(kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    FUZZ_REQUIRE(!"an access left the file buffer, the heap and the globals");
  }
  const std::uint32_t pixels = guest.u32(kOuts);
  if (size < 30) FUZZ_REQUIRE(result == 0 && pixels == 0);
  if (pixels == 0) return 0;

  // A decoded file: 8 bits, at most 256 colours, and every row inside the file.
  FUZZ_REQUIRE(result == 1 && u16_at(data, 28) == 8);
  const std::uint32_t width = u16_at(data, 18), height = u16_at(data, 22);
  const std::uint32_t used = u16_at(data, 46);
  const std::uint32_t count = used == 0 ? 256 : used;
  FUZZ_REQUIRE(count <= 256);
  const std::uint32_t stride = (width + 3) & ~3u;
  FUZZ_REQUIRE(guest.u32(kOuts + 4) == stride && guest.u32(kOuts + 8) == height);
  const std::uint64_t rows = 54 + 4 * count;
  FUZZ_REQUIRE(rows + std::uint64_t{stride} * height <= size);
  // The file's bottom row is the buffer's last one.
  if (height != 0 && width != 0) {
    const std::byte* last = guest.at(pixels + stride * (height - 1));
    FUZZ_REQUIRE(std::memcmp(last, data + rows, width) == 0);
  }
  return 0;
}

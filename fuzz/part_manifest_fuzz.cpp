// The part manifest: its parse stores at most `maximum` entries, each a part
// name and a value inside the manifest's block, and never touches guest
// memory past the block.

#include <cstring>

#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "fuzz/psx_fuzz_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/psx/psx_spool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > plankrun::fuzz::PsxFuzzArena::kLargest) return 0;
  static plankrun::fuzz::PsxFuzzArena arena;
  const std::uint32_t buffer = arena.lay(data, size);
  plankrun::runtime::psx::PsxSpool spool(arena.memory, arena.services);
  constexpr std::uint32_t kName = 0x600000, kValues = 0x600100, kNames = 0x600200, kCount = 0x600300;
  constexpr std::uint32_t kMaximum = 8;
  arena.memory.write(kName, "bob", 4);
  try {
    spool.parse_parts_manifest(buffer, kName, kValues, kNames, kCount, kMaximum);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  }
  std::uint32_t count = 0;
  std::memcpy(&count, arena.memory.bytes(kCount, 4).data(), 4);
  FUZZ_REQUIRE(count <= kMaximum);
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::uint32_t table : {kValues, kNames}) {
      std::uint32_t at = 0;
      std::memcpy(&at, arena.memory.bytes(table + 4 * i, 4).data(), 4);
      FUZZ_REQUIRE(at >= buffer && at < buffer + size);
    }
  }
  return 0;
}

// The skater model file's compaction: over any file and any answers of the
// two routines that find its trailing tables and its colour chunk, the
// planned walk reads and writes only inside the file's 67,584-byte block,
// never writes past where it reads, and a refused file is left unchanged.
//
// Input: the trailing tables' offset and the colour chunk's offset (u32
// each, 0 for none), then the file.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/frontend/player_select/packet_tables.h"

namespace {

constexpr std::uint32_t kFile = 0x10000000;
constexpr std::uint32_t kLimit = 67584;
using Window = plankrun::fuzz::GuestWindow<kFile, kLimit>;

std::uint32_t word(const std::uint8_t* data) {
  std::uint32_t value = 0;
  std::memcpy(&value, data, 4);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8 || size - 8 > kLimit) return 0;
  static Window window;
  window.clear();
  window.put(kFile, data + 8, size - 8);
  const std::uint32_t trailing = kFile + word(data);
  const std::uint32_t rgbs = word(data + 4) == 0 ? 0 : kFile + word(data + 4);
  const std::vector<std::uint8_t> before = window.memory.bytes(kFile, kLimit);
  namespace packet = plankrun::runtime::frontend::packet;
  try {
    const packet::Plan plan = packet::plan(window.memory, kFile, trailing, rgbs, kLimit);
    FUZZ_REQUIRE(plan.refusal.empty() || plan.steps.empty());
    for (const packet::Step& step : plan.steps) {
      FUZZ_REQUIRE(step.words == 0 || step.to <= step.from);
      FUZZ_REQUIRE(step.to >= kFile && std::uint64_t{step.to} + 4 * std::uint64_t{step.words} <= kFile + kLimit);
    }
    packet::apply(window.memory, plan);
    if (!plan.refusal.empty()) FUZZ_REQUIRE(window.memory.bytes(kFile, kLimit) == before);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside the file's block", __FILE__, __LINE__);
  }
  return 0;
}

// The trigger file's checks and node layout: a file that the checks accept
// keeps its end node within the bytes read; in a file laid in guest memory
// with only its own bytes mapped, every node's link block and position are
// found either inside the file or by a clean memory fault, never by a read
// outside it.

#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/worldkit/trigger_file.h"
#include "runtime/worldkit/trigger_layout.h"

namespace trigger = plankrun::runtime::worldkit::trigger;

namespace {

constexpr std::uint32_t kBlock = 0x700000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file = plankrun::fuzz::bytes_of(data, size);
  const trigger::FileCheck check = trigger::check_file(file, "fuzz.trg");
  if (!check.unusable.empty()) {
    FUZZ_REQUIRE(size < trigger::kHeaderSize + 4ull * check.node_count || size < trigger::kHeaderSize);
    return 0;
  }
  FUZZ_REQUIRE(trigger::kHeaderSize + 4ull * check.node_count <= size);
  if (!check.last_node) {
    FUZZ_REQUIRE(!check.last_node_unreadable.empty());
    return 0;
  }
  FUZZ_REQUIRE(*check.last_node + 2ull <= size);
  FUZZ_REQUIRE(check.kept_size() % 4 == 0 && check.kept_size() <= size + 3);

  // The file alone is mapped, at kBlock, with its table relocated.
  plankrun::runtime::flat_memory::RetailMemory memory;
  memory.direct = false;
  memory.probing = true;
  memory.probe = [](std::uint32_t, std::uint64_t, bool) { return false; };
  memory.scratch_start = kBlock;
  memory.scratch_size = file.size();
  memory.scratch_host = reinterpret_cast<std::byte*>(file.data());
  for (std::uint32_t i = 0; i < check.node_count; ++i) {
    std::uint32_t entry;
    std::memcpy(&entry, file.data() + trigger::kHeaderSize + 4 * i, 4);
    entry += kBlock;
    std::memcpy(file.data() + trigger::kHeaderSize + 4 * i, &entry, 4);
  }
  const std::uint32_t count = std::min<std::uint32_t>(check.node_count, 64);
  for (std::uint32_t i = 0; i < count; ++i) {
    try {
      const std::uint32_t node = plankrun::runtime::guest::read_scalar<std::uint32_t>(memory, kBlock + 12 + 4 * i);
      const std::uint32_t type = plankrun::runtime::guest::read_scalar<std::uint16_t>(memory, node);
      (void)trigger::link_block(type, node);
      const auto position = trigger::position_address(memory, node, type, file.size());
      if (position) {
        for (std::uint32_t k = 0; k < 3; ++k) {
          (void)plankrun::runtime::guest::read_scalar<std::int32_t>(memory, *position + 4 * k);
        }
      }
    } catch (const plankrun::runtime::MemoryFault&) {
    }
  }
  return 0;
}

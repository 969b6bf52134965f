// The rail node lookup of rail creation: the rail nodes in ascending node
// order, each with the entry of the rail node whose successor it is.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/rail/rail_layout.h"

namespace plankrun::runtime::rail {

namespace {

namespace views = core::views;
using namespace layout;

std::uint32_t entry_address(const flat_memory::RetailMemory& memory, std::uint32_t entry) {
  return views::global_word(memory, kLookupBlock) + 4 * entry;
}

}  // namespace

// 0x4AA430 GetIndexOfNode
std::uint32_t RailKit::index_of_node(std::uint32_t node) {
  const std::uint32_t wanted = node & 0xFFFF;
  if (wanted == 0) return 0;
  auto& memory = bridge.memory;
  const std::uint32_t count = views::global_word(memory, kLookupCount);
  for (std::uint32_t entry = 1; entry < count; ++entry) {
    if (views::half_at(memory, entry_address(memory, entry)) == wanted) return entry;
  }
  bridge.services.assert_failed(kLookupMissAssert);
  return 0;
}

// 0x4AA4B0 SetupLookup
// A level with more rail nodes than the block holds reports each extra one
// and leaves it out, so nothing is written past the block.
void RailKit::setup_lookup() {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kLookupBlock, bridge.engine_value(kAllocLoadedBuffer, {kLookupBytes, 1, 1, 0}));
  std::uint32_t used = 1;
  const auto count = static_cast<std::int32_t>(views::global_word(memory, kNodeCount));
  for (std::int32_t j = 0; j < count; ++j) {
    if (is_rail_node(static_cast<std::uint32_t>(j)) == 0) continue;
    if (used >= kLookupEntries) {
      bridge.services.assert_failed(kLookupFullAssert);
      continue;
    }
    const std::uint32_t at = entry_address(memory, used);
    views::set_half_at(memory, at, static_cast<std::uint32_t>(j));
    views::set_half_at(memory, at + 2, 0);
    ++used;
  }
  views::set_half_at(memory, entry_address(memory, 0), 0);
  views::set_global_word(memory, kLookupCount, used);
  if (used < 2) return;
  for (std::uint32_t entry = 1; entry < used; ++entry) {
    const std::uint32_t successor = next_node(views::half_at(memory, entry_address(memory, entry)));
    const std::uint32_t target = index_of_node(successor);
    if (target != 0) views::set_half_at(memory, entry_address(memory, target) + 2, entry);
  }
}

// The backward walk of rail creation: from the free rail node at lookup
// entry `entry` along predecessor entries to the node that starts its rail
// (one with bit 15 in its trigger word, one without predecessor, or, round a
// closed loop, the node itself).
std::uint32_t RailKit::rail_start(std::uint32_t node, std::uint32_t entry) {
  auto& memory = bridge.memory;
  const std::uint32_t count = views::global_word(memory, kLookupCount);
  // A node left out of a full lookup has no entry and so no predecessor.
  if (entry >= count) return node;
  const auto predecessor = [&](std::uint32_t e) { return views::half_at(memory, entry_address(memory, e) + 2); };
  const auto node_of = [&](std::uint32_t e) { return views::half_at(memory, entry_address(memory, e)); };
  std::uint32_t at = predecessor(entry);
  std::uint32_t previous = node_of(at);
  std::uint32_t word = read_trigger_word(node);
  std::uint32_t start = node;
  if (previous == 0) return start;
  BoundedLoop walk("Rail_CreateRails", "the backward rail walk", kLookupEntries + 1);
  for (;;) {
    walk.step();
    if ((word & 0x8000) != 0) return start;
    if (at >= count) bridge.services.assert_failed(kWalkEntryAssert);
    at = predecessor(at);
    const std::uint32_t further = node_of(at);
    if (further == node) return node;
    start = previous;
    word = read_trigger_word(previous);
    if (further == 0) return start;
    previous = further;
  }
}

}  // namespace plankrun::runtime::rail

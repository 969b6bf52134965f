#pragma once
// The height (y) of one node of the level's trigger file, as the view
// culling's traffic height test reads it. Where a node's position lies is the
// trigger file's own rule (runtime/worldkit/trigger_layout.h).

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::m3d {

// The trigger file's node table (one u32 node address per node) and its node
// count.
inline constexpr std::uint32_t kTriggerNodeTable = worldkit::trigger::kNodeTable;
inline constexpr std::uint32_t kTriggerNodeCount = worldkit::trigger::kNodeCount;

// The culling reads the nodes whose link list sits at +2 and whose position
// follows it (types 3, 8, 10, 11, 1000 and 1001), and the object node of type
// 1, whose preamble's end byte it searches in its first 1025 bytes only.
inline constexpr std::uint32_t kNamedNode = worldkit::trigger::kObjectNode;
inline constexpr std::uint32_t kNameSearchLength = 1025;

inline bool node_has_link_list_position(std::uint32_t type) {
  return type == 3 || type == 8 || type == 10 || type == 11 || type == 1000 || type == 1001;
}

// Stores the i32 y of node `index` (the second word of its x, y, z position)
// and returns true; false when index is not below count, when the node's
// type is not one the culling reads, or when a type-1 node's preamble has no
// end byte within its first 1025 bytes. Reads go through `memory` with
// read_scalar.
template <typename Memory>
bool trg_record_height(const Memory& memory, std::uint32_t table, std::uint32_t count, std::uint32_t index,
                       std::int32_t& height) {
  using guest::read_scalar;
  if (index >= count) return false;
  const std::uint32_t node = read_scalar<std::uint32_t>(memory, table + 4 * index);
  const std::uint32_t type = read_scalar<std::uint16_t>(memory, node);
  if (!node_has_link_list_position(type) && type != kNamedNode) return false;
  const auto position = worldkit::trigger::position_address(memory, node, type, kNameSearchLength);
  if (!position) return false;
  height = read_scalar<std::int32_t>(memory, *position + 4);
  return true;
}

}  // namespace plankrun::runtime::m3d

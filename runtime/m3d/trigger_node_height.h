#pragma once
// The height (y) of one node of the level's trigger file, as the view
// culling's traffic height test reads it.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::m3d {

// The trigger file's node offset table (one u32 node address per node) and
// its node count.
inline constexpr std::uint32_t kTriggerNodeTable = 0x56E210;
inline constexpr std::uint32_t kTriggerNodeCount = 0x56E214;

// The node types whose link list sits at +2 (u16 count, then u16 indices) and
// whose position follows it; a named node (type 1) has its list at +6,
// followed by a name ended by a byte 0xFF.
inline constexpr std::uint32_t kNamedNode = 1;
inline constexpr std::uint32_t kNameSearchLength = 1025;

inline bool node_has_link_list_position(std::uint32_t type) {
  return type == 3 || type == 8 || type == 10 || type == 11 || type == 1000 || type == 1001;
}

// Stores the i32 y of node `index` (the second word of its x, y, z position)
// and returns true; false when index is not below count, when the node's
// type has no position, or when a named node's name has no end byte within
// its first 1025 bytes. Reads go through `memory` with read_scalar.
template <typename Memory>
bool trg_record_height(const Memory& memory, std::uint32_t table, std::uint32_t count, std::uint32_t index,
                       std::int32_t& height) {
  using guest::read_scalar;
  if (index >= count) return false;
  const std::uint32_t node = read_scalar<std::uint32_t>(memory, table + 4 * index);
  const std::uint32_t type = read_scalar<std::uint16_t>(memory, node);
  std::uint32_t position;
  if (node_has_link_list_position(type)) {
    const std::uint32_t links = read_scalar<std::uint16_t>(memory, node + 2);
    position = ((node + 2 * links + 7) & ~3u) + 4;
  } else if (type == kNamedNode) {
    const std::uint32_t name = node + 8 + 2 * read_scalar<std::uint16_t>(memory, node + 6);
    std::uint32_t end = 0;
    while (end < kNameSearchLength && read_scalar<std::uint8_t>(memory, name + end) != 0xFF) ++end;
    if (end == kNameSearchLength) return false;
    position = ((name + end) & ~3u) + 4;
  } else {
    return false;
  }
  height = read_scalar<std::int32_t>(memory, position + 4);
  return true;
}

}  // namespace plankrun::runtime::m3d

#pragma once
// The layout of a level's trigger file: its header and node table, and where
// each node type keeps its link block and its position. The loader, the
// writer records, the node readers and the culling's traffic-height read all
// take these rules from here, so that they exist once.

#include <cstdint>
#include <optional>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::worldkit::trigger {

// Header: u32 magic, u16 version (the u32 at +4 must be below 0x10000), u16
// node count at +8, then the node table of one u32 per node from +12.
inline constexpr std::uint32_t kMagic = 0x4752545F;  // "_TRG"
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::uint32_t kVersionWordLimit = 0x10000;
inline constexpr std::uint32_t kCountOffset = 8;
inline constexpr std::uint32_t kHeaderSize = 12;

// The loaded file's globals: its block (0 = none), its node table and count.
inline constexpr std::uint32_t kFileBlock = 0x56E20C;
inline constexpr std::uint32_t kNodeTable = 0x56E210;
inline constexpr std::uint32_t kNodeCount = 0x56E214;

// Node types with a layout of their own.
inline constexpr std::uint32_t kObjectNode = 1;       // subtype, word, links at +6, preamble, position
inline constexpr std::uint32_t kPowerupNode = 5;      // kind byte, links at +4, position
inline constexpr std::uint32_t kCommandPoint = 6;     // links, checksum, command stream
inline constexpr std::uint32_t kPulsedObjectNode = 7; // as type 1, made on demand only
inline constexpr std::uint32_t kRestartNode = 8;      // links, position, angles, name, stream
inline constexpr std::uint32_t kEndNode = 255;
inline constexpr std::uint32_t kLightNode = 500;
inline constexpr std::uint32_t kPulsedLightNode = 501;

// The byte that ends an object preamble.
inline constexpr std::uint8_t kPreambleEnd = 0xFF;

// Nodes whose link block sits at +2 and whose position follows it.
constexpr bool has_position_after_links(std::uint32_t type) {
  return type == 3 || type == kRestartNode || type == 10 || type == 11 || type == 13 || type == 1000 ||
         type == 1001;
}

constexpr bool is_object_node(std::uint32_t type) { return type == kObjectNode || type == kPulsedObjectNode; }

// The first 4-aligned address after a part that ends at `end` (exclusive),
// as the readers find it: (end + 3) with the low two bits cleared.
constexpr std::uint32_t align4(std::uint32_t end) { return (end + 3) & ~3u; }

// The link block (u16 count, then the indices) of a node of type `type` at
// `node`, as the link reader answers it; nullopt for the types it refuses
// (4, 7, 15, 255, 500 and 501 among them).
constexpr std::optional<std::uint32_t> link_block(std::uint32_t type, std::uint32_t node) {
  if (type == kObjectNode) return node + 6;
  if (type == kPowerupNode) return node + 4;
  if (type == 2 || type == 3 || type == kCommandPoint || (type >= kRestartNode && type <= 14) || type == 1000 ||
      type == 1001) {
    return node + 2;
  }
  return std::nullopt;
}

// The address of the 0xFF that ends the object preamble starting at
// `preamble`, searching at most `limit` bytes; nullopt when none of them is
// the end byte.
template <typename Memory>
std::optional<std::uint32_t> preamble_end(const Memory& memory, std::uint32_t preamble, std::uint64_t limit) {
  for (std::uint64_t i = 0; i < limit; ++i) {
    const std::uint32_t at = preamble + static_cast<std::uint32_t>(i);
    if (guest::read_scalar<std::uint8_t>(memory, at) == kPreambleEnd) return at;
  }
  return std::nullopt;
}

// Where the position (three i32 x, y, z in whole units) of the node at
// `node` of type `type` starts:
// - types 500 and 501: the first 4-aligned address after the type word;
// - the types with their links at +2: the first 4-aligned address after the links;
// - types 1 and 7: 4 past the preamble's 0xFF with the low two bits cleared
//   (the preamble starts after the links at +6; at most `preamble_limit`
//   bytes of it are searched);
// - type 5: the first 4-aligned address after the links at +4.
// nullopt for the other types and for a preamble without its end byte.
template <typename Memory>
std::optional<std::uint32_t> position_address(const Memory& memory, std::uint32_t node, std::uint32_t type,
                                              std::uint64_t preamble_limit) {
  using guest::read_scalar;
  if (type == kLightNode || type == kPulsedLightNode) return align4(node + 2);
  if (has_position_after_links(type)) return align4(node + 4 + 2 * read_scalar<std::uint16_t>(memory, node + 2));
  if (type == kPowerupNode) return align4(node + 6 + 2 * read_scalar<std::uint16_t>(memory, node + 4));
  if (is_object_node(type)) {
    const std::uint32_t preamble = node + 8 + 2 * read_scalar<std::uint16_t>(memory, node + 6);
    const std::optional<std::uint32_t> end = preamble_end(memory, preamble, preamble_limit);
    if (!end) return std::nullopt;
    return (*end & ~3u) + 4;
  }
  return std::nullopt;
}

}  // namespace plankrun::runtime::worldkit::trigger

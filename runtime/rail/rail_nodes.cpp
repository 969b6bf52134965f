// The rail node questions: the rail trigger word, rail-node admission, the
// link list and the successor and predecessor walks over it.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/replay_fill.h"
#include "runtime/rail/node_decode.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/rail/rail_layout.h"

namespace plankrun::runtime::rail {

namespace {

namespace views = core::views;
using namespace layout;

constexpr std::uint32_t kPositionBytes = 12;
constexpr std::uint32_t kLaterLevelOffset = 6;  // the extra position words of the later levels
// Node indices are 16-bit: a successor walk longer than this has looped.
constexpr std::uint64_t kNodeWalkLimit = 0x10000;

std::uint32_t low16(std::uint32_t node) { return node & 0xFFFF; }

}  // namespace

std::uint32_t decode_node(pcplatform::PcKit& bridge, std::uint32_t node) {
  const std::string name = pcplatform::engine_service_name(kDecodeNodePosition);
  bridge.engine(kDecodeNodePosition, {kDecoded, node});
  core::take_filled(bridge, kDecoded, kPositionBytes, name);
  return bridge.services.value(name, 0);
}

void RailKit::take_filled(std::uint32_t address, std::uint32_t size, const std::string& name) {
  core::take_filled(bridge, address, size, name);
}

std::uint32_t RailKit::decode_node(std::uint32_t node) { return rail::decode_node(bridge, node); }

std::array<std::int32_t, 3> RailKit::decode_position(std::uint32_t node) {
  decode_node(node);
  return {views::int_at(bridge.memory, kDecoded), views::int_at(bridge.memory, kDecoded + 4),
          views::int_at(bridge.memory, kDecoded + 8)};
}

std::uint32_t RailKit::trigger_pointer(std::uint32_t node) {
  const std::uint32_t end = decode_node(node);
  const std::uint32_t level = views::global_word(bridge.memory, kLevel);
  return level < 10 || level == 13 ? end : end + kLaterLevelOffset;
}

std::uint32_t RailKit::node_count() { return views::global_word(bridge.memory, kNodeCount); }

std::uint32_t RailKit::node_address(std::uint32_t node) {
  return views::word_at(bridge.memory, views::global_word(bridge.memory, kNodeTable) + 4 * node);
}

std::uint32_t RailKit::node_type(std::uint32_t node) {
  return static_cast<std::uint16_t>(views::half_at(bridge.memory, node_address(low16(node))));
}

std::uint32_t RailKit::links_of(std::uint32_t node) { return bridge.engine_value(kGetNodeLinks, {low16(node)}); }

// 0x4A9F70 TRG_ReadRailTriggerWord
std::uint32_t RailKit::read_trigger_word(std::uint32_t node) {
  const std::uint32_t word = views::half_at(bridge.memory, trigger_pointer(low16(node)));
  return word == 0xFFFF ? 0 : word;
}

// 0x4A9FD0 Rail_Type
std::uint32_t RailKit::rail_type(std::uint32_t node) { return read_trigger_word(node) & 0xF; }

// 0x4A9FF0 Rail_FlagsPointer
std::uint32_t RailKit::flags_pointer(std::uint32_t node) {
  const std::uint32_t address = trigger_pointer(low16(node));
  return views::half_at(bridge.memory, address) == 0xFFFF ? 0 : address;
}

// 0x4AA040 Rail_IsRailNode
// Types 10 and 11; a node with a player-count mask only in the game modes
// whose player count the mask names.
std::uint32_t RailKit::is_rail_node(std::uint32_t node) {
  if ((node_type(node) & ~1u) != kFreeRailNode) return 0;
  const std::uint32_t word = read_trigger_word(node);
  if ((word & 0x30) == 0) return 1;
  return ((word >> 4) & 3 & views::global_word(bridge.memory, kPlayerCount)) != 0 ? 1 : 0;
}

// 0x4AA1C0 Rail_NumLinks
std::uint32_t RailKit::num_links(std::uint32_t node) {
  const std::int32_t count = static_cast<std::int32_t>(node_count());
  if (static_cast<std::int32_t>(low16(node)) >= count) bridge.services.assert_failed(kNodeRangeAssert);
  return views::half_at(bridge.memory, links_of(node));
}

// 0x4AA090 Rail_GetLink
std::uint32_t RailKit::get_link(std::uint32_t node, std::uint32_t index) {
  const std::int32_t count = static_cast<std::int32_t>(node_count());
  if (static_cast<std::int32_t>(low16(node)) >= count) bridge.services.assert_failed(kLinkNodeAssert);
  const std::uint32_t list = links_of(node);
  const std::int32_t at = static_cast<std::int16_t>(index & 0xFFFF);
  if ((index & 0x8000) != 0 || at >= static_cast<std::int32_t>(views::half_at(bridge.memory, list))) {
    bridge.services.assert_failed(kLinkIndexAssert);
  }
  const std::int32_t link =
      static_cast<std::int16_t>(views::half_at(bridge.memory, list + 2 + 2 * static_cast<std::uint32_t>(at)));
  if (link < 0 || link >= static_cast<std::int32_t>(node_count())) bridge.services.assert_failed(kLinkValueAssert);
  return static_cast<std::uint16_t>(link);
}

// 0x4AA220 Rail_NextNode
// The last link that is a rail node with a trigger word below 0x8000 (a
// rail start is never a successor); 0 when none qualifies.
std::uint32_t RailKit::next_node(std::uint32_t node) {
  const std::uint32_t links = num_links(node);
  std::uint32_t successor = 0;
  for (std::uint32_t i = 0; i < links; ++i) {
    const std::uint32_t link = get_link(node, i);
    if (is_rail_node(link) != 0 && read_trigger_word(link) < 0x8000) successor = link;
  }
  return successor;
}

// 0x4AA290 Rail_PrevNode
// Scans from node 1 on, so node 0 is never a predecessor.
std::uint32_t RailKit::prev_node(std::uint32_t node) {
  const std::uint32_t target = low16(node);
  if (static_cast<std::int32_t>(target) >= static_cast<std::int32_t>(node_count())) {
    bridge.services.assert_failed(kNodeRangeAssert);
  }
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(node_count()); ++i) {
    const auto candidate = static_cast<std::uint32_t>(i);
    if (is_rail_node(candidate) != 0 && next_node(candidate) == target) return candidate;
  }
  return 0;
}

// 0x4AA330 Rail_PrevNodeQuick
// Follows successors from the hint until one leads to the node; stops at a
// rail's end or on coming back round to the hint.
std::uint32_t RailKit::prev_node_quick(std::uint32_t node, std::uint32_t hint) {
  const std::uint32_t target = low16(node);
  if (static_cast<std::int32_t>(target) >= static_cast<std::int32_t>(node_count())) {
    bridge.services.assert_failed(kNodeRangeAssert);
  }
  BoundedLoop walk("Rail_PrevNodeQuick", "the successor walk", kNodeWalkLimit);
  std::uint32_t current = low16(hint);
  for (;;) {
    walk.step();
    const std::uint32_t next = next_node(current);
    if (next == target) return current;
    if (next == 0 || next == low16(hint)) return 0;
    current = next;
  }
}

}  // namespace plankrun::runtime::rail

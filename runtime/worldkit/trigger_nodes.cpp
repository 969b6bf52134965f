// The node routines of the loaded trigger file: a node's position by its
// type, its link block, the object preamble's flags and end, and the step
// over an aligned C string. Nodes are found through the node table and read
// in place.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;

// Retail assertion texts.
constexpr std::uint32_t kDecodeIndexText = 0x5480CC;
constexpr std::uint32_t kDecodeTypeText = 0x5480A0;
constexpr std::uint32_t kLinksIndexText = 0x548078;
constexpr std::uint32_t kLinksTypeText = 0x548048;

constexpr std::uint32_t kDecodeLine = 2814;

// The preamble and string scans end at their end byte; a run this long
// means the data is not a node, and the game stops with a clear line.
constexpr std::uint64_t kScanLimit = 1u << 20;

[[noreturn]] void unended_preamble(const char* function) {
  throw RetailFailure(std::string("endless loop in ") + function + ": the object preamble did not end within " +
                      std::to_string(kScanLimit) + " steps");
}

}  // namespace

std::optional<std::uint32_t> WorldKit::trigger_node(std::uint32_t index, std::uint32_t range_text) {
  const auto& memory = bridge.memory;
  if (index >= global_word(memory, trigger::kNodeCount)) {
    bridge.services.assert_failed(range_text);
    return std::nullopt;
  }
  return word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * index);
}

// 0x4C8650 TRG_DecodeNodePosition
std::uint32_t WorldKit::trg_decode_node_position(std::uint32_t out, std::uint32_t index) {
  auto& memory = bridge.memory;
  trig_stamp(kDecodeLine, false);
  const std::optional<std::uint32_t> node = trigger_node(index, kDecodeIndexText);
  if (!node) return 0;
  const std::uint32_t type = half_at(memory, *node);
  const std::optional<std::uint32_t> position = trigger::position_address(memory, *node, type, kScanLimit);
  if (!position) {
    if (trigger::is_object_node(type)) unended_preamble("TRG_DecodeNodePosition");
    bridge.services.assert_failed(kDecodeTypeText);
    return 0;
  }
  for (std::uint32_t k = 0; k < 3; ++k) {
    set_word_at(memory, out + 4 * k, static_cast<std::uint32_t>(int_at(memory, *position + 4 * k)) << 12);
  }
  return *position + 12;
}

// 0x4C8550 TRG_GetNodeLinks
std::uint32_t WorldKit::trg_get_node_links(std::uint32_t index) {
  const std::optional<std::uint32_t> node = trigger_node(index, kLinksIndexText);
  if (!node) return 0;
  const std::optional<std::uint32_t> links = trigger::link_block(half_at(bridge.memory, *node), *node);
  if (!links) {
    bridge.services.assert_failed(kLinksTypeText);
    return 0;
  }
  return *links;
}

// 0x4C5420 TRG_FindObjectPreambleFlag
std::uint32_t WorldKit::trg_find_preamble_flag(std::uint32_t flag, std::uint32_t address) {
  BoundedLoop loop("TRG_FindObjectPreambleFlag", "the object preamble", kScanLimit);
  for (std::uint32_t at = address;; ++at) {
    loop.step();
    const std::uint32_t value = byte_at(bridge.memory, at);
    if (value == trigger::kPreambleEnd) return 0;
    if (value == (flag & 0xFF)) return 1;
  }
}

// 0x4C5440 TRG_FindObjectPreambleEnd
std::uint32_t WorldKit::trg_find_preamble_end(std::uint32_t address) {
  const std::optional<std::uint32_t> end = trigger::preamble_end(bridge.memory, address, kScanLimit);
  if (!end) unended_preamble("TRG_FindObjectPreambleEnd");
  return *end + 1;
}

// 0x4C5D70 TRG_SkipAlignedCString
std::uint32_t WorldKit::trg_skip_aligned_cstring(std::uint32_t address) {
  BoundedLoop loop("TRG_SkipAlignedCString", "the string", kScanLimit);
  std::uint32_t at = address;
  for (; byte_at(bridge.memory, at) != 0; ++at) loop.step();
  return (at & 1) == 0 ? at + 2 : at + 1;
}

}  // namespace plankrun::runtime::worldkit

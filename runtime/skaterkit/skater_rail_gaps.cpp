// The rail under the skater and the level's trick objects and rail gaps:
// the trick object linked to the rail node (or, stepping back along the
// rail, to an earlier one), the rail gap it names, and the handplant.

#include <algorithm>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;

// Holds the address of the table, not the table itself. Each 4-byte entry is the address of one
// node record, so reaching a node takes two reads before its fields.
constexpr std::uint32_t kNodeTable = 0x56E210;
constexpr std::uint32_t kCommandPoints = 0x56E220;  // first element: node at +0, next at +0x14
constexpr std::uint32_t kGapDefinitions = 0x56DD58;  // array of 44-byte records, gap number -1 ends it
constexpr std::uint32_t kGapRecordBytes = 44;
// Values of the half-word at the start of a node record.
constexpr std::uint32_t kTakenRailNode = 11, kGapNode = 201;

constexpr std::uint32_t kTrickBreak = rec::kTakeOffTrick;
constexpr std::uint32_t kRailFound = rec::kWord2E94;
// Byte offsets in the skater record. kContact is the first of three consecutive words, which the
// handplant copies into the position.
constexpr std::uint32_t kGrindStartHint = 0x2E9C, kGrindNode = 0x2EA0, kContact = 0x2EA8, kLastRailStart = 0x2EC8;
constexpr std::uint32_t kPointTimer = 0x2F54;
constexpr std::uint32_t kTrickRun = rec::kWord3064;

constexpr std::uint32_t kGetNodeLinks = 0x4C8550, kExecuteCommandList = 0x4C5B00, kFindEnviroItem = 0x4B1EF0,
                        kRegisterObject = 0x48F800, kActivateForObject = 0x4BD980, kApplyDefinitionState = 0x48F690,
                        kCompleteDefinition = 0x414C50, kTakeOff = 0x48F5F0;
constexpr std::uint32_t kNotRailNodeAssert = 0x536B74, kNoObjectAssert = 0x536B40, kHandplantText = 0x536B88;
constexpr std::uint32_t kGapSound = 161, kHandplantSound = 231;
constexpr std::uint32_t kBackstepMode = 8, kTagMode = 1;

}  // namespace

std::uint32_t SkaterKit::node_type(std::uint32_t node) {
  // The number is not range-checked here, so callers must pass one that the table covers.
  auto& memory = bridge.memory;
  return views::half_at(memory, views::word_at(memory, views::global_word(memory, kNodeTable) + 4 * node));
}

std::uint32_t SkaterKit::linked_object(std::uint32_t list) {
  auto& memory = bridge.memory;
  // The list is a half-word count followed by 16-bit node numbers. At most the first two links are
  // looked at, so a match in third place is not found.
  const std::uint32_t count = std::min<std::uint32_t>(views::half_at(memory, list), 2);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto node = static_cast<std::uint32_t>(static_cast<std::int16_t>(views::half_at(memory, list + 2 + 2 * i)));
    const std::uint32_t address = views::word_at(memory, views::global_word(memory, kNodeTable) + 4 * node);
    const std::uint32_t type = views::half_at(memory, address);
    // Returns the record's address rather than its number, since callers go on to read the
    // identifier behind it. The first match in list order wins.
    if (type == 12 || type == 14) return address;
  }
  return 0;
}

std::uint32_t SkaterKit::linked_identifier_at(std::uint32_t node_address) {
  // The identifier follows the node's links: the count is at +2, the links start at +4, and the
  // end is rounded up to a 4-byte boundary. For a node at 0x1000, one link ends at 0x1006 and
  // gives 0x1008, while two links end at 0x1008 and need no padding.
  const std::uint32_t a = node_address + 2 * views::half_at(bridge.memory, node_address + 2);
  return ((a + 4) & 3) != 0 ? a + 6 : a + 4;
}

// The trick object linked to rail node `node`, stepping back along the rail
// on a miss when `step_back`; its node address (0: none) and the node that
// links it.
std::pair<std::uint32_t, std::uint32_t> SkaterKit::rail_linked_object(std::uint32_t skater, std::uint32_t node,
                                                                      bool step_back, const char* routine) {
  const SkaterFields f(bridge.memory, skater);
  rail::RailKit rails(bridge.memory, bridge.services);
  BoundedLoop walk(routine, "the walk back along the rail", 0x10000);
  for (std::uint32_t n = node;;) {
    walk.step();
    // Checked for every node visited, not just the first, so the walk is expected to stay on nodes
    // of type 11.
    if (node_type(n) != kTakenRailNode) bridge.services.assert_failed(kNotRailNodeAssert);
    const std::uint32_t object = linked_object(bridge.engine_value(kGetNodeLinks, {n}));
    if (object != 0) return {object, n};
    if (!step_back) return {0, 0};
    const auto hint = static_cast<std::uint32_t>(f.i16(kGrindStartHint));
    const std::uint32_t previous = rails.prev_node_quick(n, hint);
    // Node 0 means there is no previous node. Comparing with the starting node ends the walk on a
    // closed rail after one lap: with 5, 6, 7 joined in a ring and a start at 6, it tries 6, 5, 7
    // and then gives up.
    if (previous == 0 || previous == node) return {0, 0};
    n = previous;
  }
}

// 0x490AE0 Skater_RegisterRailTrickObject
void SkaterKit::register_rail_trick_object(std::uint32_t skater, std::uint32_t node) {
  auto& memory = bridge.memory;
  const auto mode = views::global_word(memory, core::globals::kGameMode);
  // The low 16 bits are taken as a signed number, so upper bits in the caller's word have no
  // effect.
  const auto start = static_cast<std::uint32_t>(static_cast<std::int16_t>(node & 0xFFFF));
  // Outside mode 8 a miss on this node ends the search and nothing is registered.
  const std::uint32_t object = rail_linked_object(skater, start, mode == kBackstepMode, "Skater_RegisterRailTrickObject").first;
  if (object == 0) return;
  const std::uint32_t id = views::word_at(memory, linked_identifier_at(object));
  const std::uint32_t item = bridge.engine_value(kFindEnviroItem, {id});
  if (item == 0) bridge.services.assert_failed(kNoObjectAssert);
  bridge.engine(kRegisterObject, {skater, item});
  if (mode == kTagMode) bridge.engine(kActivateForObject, {item, skater, 0xFFFFFFFFu});
}

// 0x490C70 Skater_CompleteRailGap
void SkaterKit::complete_rail_gap(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // Steps back in every game mode, unlike the registration above. The linking node is kept because
  // its links, not those of the node being ground, are run as commands at the end.
  const auto [object, linking] = rail_linked_object(skater, f.u32(kGrindNode), true, "Skater_CompleteRailGap");
  if (object == 0) return;
  const std::uint32_t id = views::word_at(memory, linked_identifier_at(object));
  std::uint32_t gap = 0;
  bool named = false;
  BoundedLoop points("Skater_CompleteRailGap", "the command-point list", kObjectListLimit);
  for (std::uint32_t e = views::global_word(memory, kCommandPoints); e != 0; e = views::word_at(memory, e + 0x14)) {
    points.step();
    const std::uint32_t node = views::word_at(memory, e);
    if (views::half_at(memory, node) != kGapNode) continue;
    // The identifier is the first aligned word after the type half-word, that is node + 2 rounded
    // up to 4. Nodes at 0x1000 and 0x1002 both give 0x1004. The gap number is the half-word after
    // it.
    const std::uint32_t at = (node + 5) & ~3u;
    if (views::word_at(memory, at) != id) continue;
    gap = views::half_at(memory, at + 4);
    named = true;
    break;
  }
  // A separate flag is needed because 0 can be a real gap number.
  if (!named) return;
  const std::uint32_t records = views::global_word(memory, kGapDefinitions);
  BoundedLoop definitions("Skater_CompleteRailGap", "the gap definitions", kObjectListLimit);
  for (std::uint32_t index = 0;; ++index) {
    definitions.step();
    const std::uint32_t record = records + kGapRecordBytes * index;
    const auto number = static_cast<std::int16_t>(views::half_at(memory, record + 4));
    // The end mark is tested before the match, so a gap number of 0xFFFF ends the search instead
    // of matching the terminator.
    if (number == -1) return;
    if (static_cast<std::uint16_t>(number) != gap) continue;
    const auto score = static_cast<std::int16_t>(views::half_at(memory, record + 6));
    // The score is sign-extended and then passed negated: a stored 500 goes out as -500, or
    // 0xFFFFFE0C.
    bridge.engine(kApplyDefinitionState,
                  {skater, record + 8, static_cast<std::uint32_t>(-static_cast<std::int32_t>(score)), 0, index});
    f.set32(kTrickBreak, 1u);
    bridge.engine(kCompleteDefinition, {record});
    bridge.engine(physics::calls::kSfxPlay, {kGapSound, 0x2000, 0});
    bridge.engine(kExecuteCommandList, {bridge.engine_value(kGetNodeLinks, {linking})});
    return;
  }
}

// 0x490E30 Skater_EnterHandplant
void SkaterKit::enter_handplant(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // Cleared before the trick run is checked, so it stays cleared even when the handplant does not
  // go ahead.
  f.set32(kPointTimer, 0u);
  if (f.u32(kTrickRun) == 0) {
    // Trick_TakeOff sets the trick run itself; scripted replay takes its queued answer.
    if (replaying()) {
      f.set32(kTrickRun, bridge.engine_answer(kTakeOff, {skater}, 0));
    } else {
      bridge.engine(kTakeOff, {skater});
    }
    // Read again because the take-off may have left it at zero. In that case the rail is dropped,
    // and the state, position and velocity are not changed here.
    if (f.u32(kTrickRun) == 0) {
      f.set32(kRailFound, 0u);
      return;
    }
  }
  // The same routine as for a rail gap, but with a positive 1000 and all ones in place of a record
  // index.
  bridge.engine(kApplyDefinitionState, {skater, kHandplantText, 1000, 1, 0xFFFFFFFFu});
  animation_request_start_default_end(skater, 34, 8);
  state_transition(skater, 8);
  bridge.engine(physics::calls::kSfxPlay, {kHandplantSound, 0x1000, 0});
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(rec::kPosition + 4 * i, f.u32(kContact + 4 * i));
  // Uses the node stored in the skater record; a node without a linked object does not stop the
  // handplant.
  register_rail_trick_object(skater, f.u32(kGrindNode) & 0xFFFF);
  // Reverses the vertical velocity and drops the other two axes, so 4096 becomes -4096. The
  // unsigned subtraction wraps, which keeps the lowest 32-bit value defined: it stays as it is.
  const std::int32_t up = static_cast<std::int32_t>(0u - f.u32(rec::kVelocity + 4));
  f.set32(rec::kVelocity, 0u);
  f.set32(rec::kVelocity + 8, 0u);
  f.set32(kLastRailStart, f.u32(kGrindStartHint));
  f.set32(rec::kVelocity + 4, up);
}

}  // namespace plankrun::runtime::skaterkit

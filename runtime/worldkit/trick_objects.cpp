// Trick and goal objects: the trick records made from the trigger file's
// nodes of types 12 and 14, their list and its clean-up, and the claiming of
// an object by a landed trick, a grind on a linked rail or a trigger pulse,
// with the steals of the two-player claiming mode, the sounds, the replay
// event and the pulses to the node's links. Beside them the offer of every
// object at game start while all objects are open.

#include <optional>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/trick_record.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace trick;

constexpr std::uint32_t kModelChecksum = 0x4B1F40;     // PSX_GetModelNameChecksum
constexpr std::uint32_t kOnPoint = 0x4DF2C0;           // NetGame_OnPoint
constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;    // NetGame_IsRemotePlayer
constexpr std::uint32_t kShowSteals = 0x48E950;        // Panel_ShowStealsMessage
constexpr std::uint32_t kRecordTrickObject = 0x4CB4C0; // Replay_RecordTrickObject
constexpr std::uint32_t kSendPulse = 0x4C58B0;         // TRG_SendPulse
constexpr std::uint32_t kRegisterObject = 0x48F800;    // Trick_RegisterObject
constexpr std::uint32_t kPlaySound = 0x4AD620;         // SFX_PlayX

// Retail assertion texts.
constexpr std::uint32_t kNodeRangeText = 0x5415C0;
constexpr std::uint32_t kKindText = 0x5415A4;
constexpr std::uint32_t kNodeTypeText = 0x541588;
constexpr std::uint32_t kChecksumText = 0x541574;
constexpr std::uint32_t kNoItemText = 0x5415F8;

// Skater fields of the claiming mode.
constexpr std::uint32_t kOtherPlayer = 0x29BC;
constexpr std::uint32_t kRoundScore = 0x2CDC;
constexpr std::uint32_t kSteals = 0x2CE0;
constexpr std::uint32_t kPanel = 0x168;

constexpr std::uint32_t kGoalSound = 20;
constexpr std::uint32_t kClaimSoundId = 24;
constexpr std::uint32_t kStealSoundId = 382;
constexpr std::int32_t kGrind = -1;  // the value of a grind on a linked rail

struct Found {
  std::uint32_t record;
  std::uint32_t index;  // the record's position from the list head
};

// The first record of the trick list that `wanted` accepts.
template <typename Wanted>
std::optional<Found> find_record(const flat_memory::RetailMemory& memory, const char* routine, Wanted wanted) {
  BoundedLoop walk(routine, "the trick list", kObjectListLimit);
  std::uint32_t index = 0;
  for (std::uint32_t r = core::views::global_word(memory, kHead); r != 0;
       r = core::views::word_at(memory, r + kNext), ++index) {
    walk.step();
    if (wanted(r)) return Found{r, index};
  }
  return std::nullopt;
}

// The type of node `index`; nothing for an index past the node table.
std::optional<std::uint32_t> node_type(const flat_memory::RetailMemory& memory, std::uint32_t index) {
  if (index >= core::views::global_word(memory, trigger::kNodeCount)) return std::nullopt;
  const std::uint32_t node =
      core::views::word_at(memory, core::views::global_word(memory, trigger::kNodeTable) + 4 * index);
  return core::views::half_at(memory, node);
}

void mark_claimed(const SkaterFields& item) {
  item.set8(kItemFlags, item.u8(kItemFlags) | kClaimed);
  item.set32(kItemColour, kClaimedColour);
}

}  // namespace

// 0x4BD740 TRG_IsGoalObjectNode; a node past the table is none.
std::uint32_t WorldKit::trg_is_goal_object_node(std::uint32_t index) {
  return node_type(bridge.memory, index & 0xFFFF) == kGoalNode ? 1 : 0;
}

// 0x4BD760 TrickObject_Construct: pushed onto the trick list with the
// checksum of the item its node names. The checks go on with what they have.
std::uint32_t WorldKit::trick_object_construct(std::uint32_t record, std::uint32_t index, std::uint32_t kind) {
  auto& memory = bridge.memory;
  const SkaterFields r(memory, record);
  r.set32(0, kTrickClass);
  const std::optional<std::uint32_t> node = trigger_node(index, kNodeRangeText);
  if ((kind & 0xFFFF) > 2) bridge.services.assert_failed(kKindText);
  if (node && (core::views::half_at(memory, *node) & ~2u) != kTrickNode) bridge.services.assert_failed(kNodeTypeText);
  r.set32(kNext, core::views::global_word(memory, kHead));
  core::views::set_global_word(memory, kHead, record);
  r.set32(kItem, 0u);
  r.set16(kNode, index);
  r.set8(kActivated, 0);
  const std::uint32_t checksum = node ? trig_enviro_checksum(*node) : 0;
  r.set32(kChecksum, checksum);
  if (checksum == 0) bridge.services.assert_failed(kChecksumText);
  return record;
}

// 0x4BD920 TrickObject_ScalarDelete
std::uint32_t WorldKit::trick_object_scalar_delete(std::uint32_t record, std::uint32_t flags) {
  trick_object_destruct(record);
  if ((flags & 1) != 0) core.class_delete(record);
  return record;
}

// 0x4BD940 TrickObject_Destruct: off the list; a record not on it leaves the
// list as it is.
void WorldKit::trick_object_destruct(std::uint32_t record) {
  auto& memory = bridge.memory;
  core::views::set_word_at(memory, record, kTrickClass);
  const std::uint32_t next = core::views::word_at(memory, record + kNext);
  if (core::views::global_word(memory, kHead) == record) {
    core::views::set_global_word(memory, kHead, next);
  } else if (const auto before =
                 find_record(memory, "TrickObject_Destruct",
                             [&](std::uint32_t r) { return core::views::word_at(memory, r + kNext) == record; })) {
    core::views::set_word_at(memory, before->record + kNext, next);
  }
  core::views::set_word_at(memory, record, kBaseClass);
}

// 0x4BD700 TrickObject_DeleteAll: the head, deleted, until there is none.
void WorldKit::trick_delete_all() {
  auto& memory = bridge.memory;
  BoundedLoop walk("TrickObject_DeleteAll", "the trick list", kObjectListLimit);
  for (std::uint32_t r = core::views::global_word(memory, kHead); r != 0; r = core::views::global_word(memory, kHead)) {
    walk.step();
    delete_trick_record(r);
  }
}

// 0x4BD720 TrickObject_DeleteAllPreserve: each record's next link is read
// before the record is deleted.
void WorldKit::trick_delete_all_preserve() {
  auto& memory = bridge.memory;
  BoundedLoop walk("TrickObject_DeleteAllPreserve", "the trick list", kObjectListLimit);
  for (std::uint32_t r = core::views::global_word(memory, kHead); r != 0;) {
    walk.step();
    const std::uint32_t next = core::views::word_at(memory, r + kNext);
    delete_trick_record(r);
    r = next;
  }
}

// One record through its class's scalar-deleting destructor. Without a host
// no destructor runs: the call's scripted result stands for the new head.
void WorldKit::delete_trick_record(std::uint32_t record) {
  const std::uint32_t result = bridge.virtual_call(record, 0, {1});
  if (bridge.services.host == nullptr) core::views::set_global_word(bridge.memory, kHead, result);
}

// 0x4BD980 TrickObject_ActivateForObject
void WorldKit::trick_object_activate_for_object(std::uint32_t item, std::uint32_t skater, std::uint32_t value) {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  const std::uint32_t player = skater == globals.u32(kPlayerOne) ? 1 : 2;
  const std::uint32_t checksum = bridge.engine_value(kModelChecksum, {item});
  const auto found = find_record(memory, "TrickObject_ActivateForObject",
                                 [&](std::uint32_t r) { return core::views::word_at(memory, r + kChecksum) == checksum; });
  if (!found) return;
  const SkaterFields r(memory, found->record);
  const SkaterFields i(memory, item);
  const auto v = static_cast<std::int32_t>(value);
  const bool goal = trg_is_goal_object_node(r.u16(kNode)) != 0;
  if (v == kGrind && !goal) return;
  const std::uint32_t mode = globals.u32(kGameMode);
  const bool all_objects = globals.u32(kAllObjects) != 0;
  const bool was_activated = r.u8(kActivated) != 0;
  if (was_activated && !((mode == kClaiming && r.u8(kOwner) != player) || all_objects)) return;

  if (goal && mode == kCareer) {
    bridge.engine(kPlaySound, {kGoalSound, 8192, 0});
    mark_claimed(i);
  } else {
    if (mode != kClaiming && !all_objects) return;
    if (v < static_cast<std::int32_t>(r.u16(kValue))) return;
    r.set16(kValue, value);
    i.set8(kItemFlags, i.u8(kItemFlags) | kClaimed);
    bridge.engine(kOnPoint, {item, skater, value, found->record});
    i.set32(kItemColour, kClaimedColour);
    if (!all_objects && bridge.engine_value(kIsRemotePlayer, {skater}) == 0) {
      if (globals.u32(kClaimSound) != 0) {
        globals.set32(kClaimSound, 0u);
        bridge.engine(kPlaySound, {kClaimSoundId, 8192, 0});
      }
      if (was_activated) {
        const SkaterFields s(memory, skater);
        const SkaterFields victim(memory, s.u32(kOtherPlayer));
        victim.set32(kRoundScore, victim.u32(kRoundScore) - 1);
        s.set32(kSteals, s.u32(kSteals) + 1);
        thiscall(kShowSteals, skater + kPanel);
        if (globals.u32(kStealSound) != 0) {
          globals.set32(kStealSound, 0u);
          bridge.engine(kPlaySound, {kStealSoundId, 8192, 0});
        }
      }
    }
    r.set8(kOwner, player);
  }

  globals.set32(kLastPlayer, player);
  globals.set32(kLastValue, value);
  bridge.engine(kRecordTrickObject, {player, found->index});
  const std::uint32_t links = trg_get_node_links(r.u16(kNode));
  const std::uint32_t count = links != 0 ? core::views::half_at(memory, links) : 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t link = core::views::half_at(memory, links + 2 + 2 * k);
    const std::optional<std::uint32_t> type = node_type(memory, link);
    if (type && (*type & ~2u) == kTrickNode) {
      trick_object_activate_goal_object(link);
    } else {
      globals.set32(kPulsing, 1u);
      bridge.engine(kSendPulse, {link});
      globals.set32(kPulsing, 0u);
    }
  }
  r.set8(kActivated, 1);
  r.set32(kItem, item);
}

// 0x4BDC40 TrickObject_ActivateGoalObject: the record of the node takes the
// last activation's player and value, silently. An item that is not there
// is reported and left alone.
void WorldKit::trick_object_activate_goal_object(std::uint32_t index) {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  if (index == 0 || globals.u32(kGameMode) != kClaiming) return;
  const auto found = find_record(memory, "TrickObject_ActivateGoalObject",
                                 [&](std::uint32_t r) { return core::views::half_at(memory, r + kNode) == index; });
  if (!found) return;
  const SkaterFields r(memory, found->record);
  const std::uint32_t item = spool_find_enviro_item(r.u32(kChecksum));
  if (item == 0) {
    bridge.services.assert_failed(kNoItemText);
    return;
  }
  r.set32(kItem, item);
  r.set16(kValue, globals.u16(kLastValue));
  r.set8(kOwner, globals.u8(kLastPlayer));
  mark_claimed(SkaterFields(memory, item));
  r.set8(kActivated, 1);
}

// 0x4BDBD0 TrickObject_Take: a pulse reached a trick-object node.
void WorldKit::trick_object_take(std::uint32_t index) {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  if (globals.u32(kPulsing) != 0) {
    trick_object_activate_goal_object(index);
    return;
  }
  if (index == 0 || globals.u32(kGameMode) != kClaiming || globals.u32(kHead) == 0) return;
  const std::uint32_t skater = globals.u32(kTriggerSkater);
  if (skater == 0) return;
  const auto found = find_record(memory, "TrickObject_Take",
                                 [&](std::uint32_t r) { return core::views::half_at(memory, r + kNode) == index; });
  if (!found) return;
  const std::uint32_t item = spool_find_enviro_item(core::views::word_at(memory, found->record + kChecksum));
  thiscall(kRegisterObject, skater, {item});
}

// 0x4BE350 TrickObject_OfferAll: while all objects are open, player one
// claims every item of the level with a value of 1000 to 1999.
void WorldKit::trick_object_offer_all() {
  auto& memory = bridge.memory;
  const SkaterFields globals(memory, 0);
  if (globals.u32(kGameMode) == kClaiming) {
    globals.set32(kAllObjects, 0u);
    return;
  }
  BoundedLoop walk("TrickObject_OfferAll", "the environment list", kObjectListLimit);
  for (std::uint32_t item = globals.u32(kEnviroList); item != 0 && globals.u32(kAllObjects) != 0;
       item = core::views::word_at(memory, item + kItemNext)) {
    walk.step();
    trick_object_activate_for_object(item, globals.u32(kPlayerOne), 1000 + rnd(1000));
  }
}

}  // namespace plankrun::runtime::worldkit

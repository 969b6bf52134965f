// The level's pick-ups made from power-up nodes (or by an object script):
// the record set up from the node's kind, position and flags, its model, and
// whether the item already counts as collected in this level.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace record;

// The last field written here is the word at 0xFC, which ends at byte 256, so a field beyond it
// needs a larger request.
constexpr std::uint32_t kPowerupStorage = 256;
constexpr std::uint32_t kVelocityScratch = 0x7FF0EA60;

// Power-up fields.
constexpr std::uint32_t kKind = 0x3C;
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kWord5C = 0x5C;
// 0x6D is the byte powerup_set_fields later writes as the damping shift, so 5 is just the starting
// value.
constexpr std::uint32_t kFiveBytes[] = {0x6C, 0x6D, 0x6E};
constexpr std::uint32_t kHalf72 = 0x72;
constexpr std::uint32_t kModelSet = 0xD1;
// The same byte as kFalling in powerup_record.h. The kFalling below is a bit of the creation
// flags, not a record offset.
constexpr std::uint32_t kPlacement = 0xD2;
constexpr std::uint32_t kByteD3 = 0xD3;
constexpr std::uint32_t kByteD4 = 0xD4;
constexpr std::uint32_t kGroundHeight = 0xD8;
constexpr std::uint32_t kHome = 0xDC;
constexpr std::uint32_t kHalvesEA[] = {0xEA, 0xEC};
constexpr std::uint32_t kPhase = 0xEE;
// The same half as kLife in powerup_record.h, where 0xFFFF means unlimited. Marking an item
// collected therefore overwrites its lifetime with 1; there is no separate flag.
constexpr std::uint32_t kCollected = 0xF0;
constexpr std::uint32_t kWordFC = 0xFC;

// Flags.
constexpr std::uint32_t kOnGround = 0x04;
constexpr std::uint32_t kFalling = 0x08;
constexpr std::uint32_t kPlaced = 0x10;
// Negative y is up (fudge_angles builds its up vector as 0, -4096, 0), so a falling item starts by
// moving upward. At 4096 to the unit this is -60.
constexpr std::int32_t kFallingSpeed = -0x3C000;

// Guest data.
constexpr std::uint32_t kPowerupRegionName = 0x52CA44;
constexpr std::uint32_t kSpecialRegionName = 0x5348E8;
constexpr std::uint32_t kPowerupSlot = 0x56DCAC;
constexpr std::uint32_t kSpecialSlot = 0x56DCAD;
constexpr std::uint32_t kObjectRegionSlot = 0x56DCB4;
constexpr std::uint32_t kLevelIndex = 0x56A898;
// For level 2 and goal 3 the checksum is read at 0x53C2B4 + 856 + 72 = 0x53C654.
constexpr std::uint32_t kGoalModels = 0x53C2B4;  // + 428 x level + 24 x goal
constexpr std::uint32_t kLevelRecordSize = 428;
constexpr std::uint32_t kGoalRecordSize = 24;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kCareerMode = 1;
constexpr std::uint32_t kVideoMask = 0x568A24;
constexpr std::uint32_t kLevelGoal = 3;  // the goal type of the level's own item
constexpr std::uint32_t kLastPowerupLevel = 9;
constexpr std::uint32_t kExtraPowerupLevel = 13;

constexpr std::uint32_t kGoalItem = 33;
constexpr std::uint32_t kDefaultModel = 0x2328A71C;  // the model of kind 4

// Retail routines reached by address.
constexpr std::uint32_t kAllocObjectStorage = 0x47FD30;
constexpr std::uint32_t kObjectConstruct = 0x480060;
constexpr std::uint32_t kWantSprite = 0x480420;
constexpr std::uint32_t kSelectRegion = 0x47FE30;
constexpr std::uint32_t kPushHead = 0x4801D0;
constexpr std::uint32_t kGroundHeightAt = 0x4CA140;  // Utils_GetGroundHeight
constexpr std::uint32_t kFindModelIndex = 0x4B1DE0;
constexpr std::uint32_t kGoalIndex = 0x414540;
constexpr std::uint32_t kGotMoney = 0x415060;
constexpr std::uint32_t kDestroyModel = 0x4A8250;    // maybe_destroy_model
constexpr std::uint32_t kPowerupList = 0x56B830;

constexpr std::uint32_t kUnknownKindText = 0x5373D8;
constexpr std::uint32_t kUnknownKindLine = 329;

// The model checksum of the kinds that have a fixed one (0 for the others).
std::uint32_t fixed_model(std::uint32_t kind) {
  // Kind 33 is absent because its model depends on the level and is looked up in
  // powerup_construct. Kinds 16 and 18 share one model.
  switch (kind) {
    case 4: return kDefaultModel;
    case 5: return 0x311D55D4;
    case 6: return 0x2EBF22CA;
    case 10: return 0x29B68A16;
    case 15: return 0x34524351;
    case 16:
    case 18: return 0x7C1B2C4A;
    case 24: return 0x694ED947;
    case 25: return 0x260F4F80;
    case 26: return 0xCC4E141F;
    case 1636: return 0x54636518;
    case 1637: return 0xBA6D0434;
    case 1638: return 0x2364558E;
    default: return 0;
  }
}

bool is_item(std::uint32_t kind) { return kind == 4 || kind == 5 || kind == 6 || kind == 10 || kind == 15; }
bool is_money(std::uint32_t kind) { return kind >= 24 && kind <= 26; }

// Whether the kind counts as collected in this game mode with this video mask.
bool counts_as_collected(std::uint32_t kind, std::uint32_t mode, std::uint32_t mask) {
  // In career mode each group has its own mask bit: with mask 2 a letter (kind 5) counts as
  // collected and kind 16 does not. Money is left out here because powerup_construct asks about it
  // per node. In other modes the mask is ignored and money counts too. Kind 18 never counts.
  if (mode == kCareerMode) {
    return (is_item(kind) && (mask & 2) != 0) || (kind == 16 && (mask & 1) != 0) ||
           (kind == kGoalItem && (mask & 4) != 0);
  }
  return is_item(kind) || kind == 16 || is_money(kind) || kind == kGoalItem;
}

}  // namespace

// 0x4A8E50 Powerup_CreateFromTrigger
std::uint32_t WorldKit::powerup_create_from_trigger(std::uint32_t kind, std::uint32_t position, std::uint32_t flags,
                                                    std::uint32_t parameter, std::uint32_t node) {
  // powerup_construct reads the velocity through a guest address, so a zero vector has to exist in
  // guest memory. It is rewritten on each call, as the scratch words may have changed since.
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(bridge.memory, kVelocityScratch + 4 * k, 0);
  const std::uint32_t object = bridge.engine_value(kAllocObjectStorage, {kPowerupStorage});
  // When storage runs out nothing has been linked or set up, and the caller gets 0.
  if (object == 0) return 0;
  return powerup_construct(object, kind, position, kVelocityScratch, flags, parameter, node);
}

// 0x4A7C50 Powerup_Construct
std::uint32_t WorldKit::powerup_construct(std::uint32_t object, std::uint32_t kind, std::uint32_t position,
                                          std::uint32_t velocity, std::uint32_t flags, std::uint32_t parameter,
                                          std::uint32_t node) {
  auto& memory = bridge.memory;
  // The base constructor runs before any field is set, so the values below, the class table among
  // them, are the ones that remain.
  thiscall(kObjectConstruct, object);
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, object + kHome + 4 * k, 0);
  set_half_at(memory, object + kNodeIndex, node & 0xFFFF);
  set_half_at(memory, object + kKind, kind & 0xFFFF);
  set_half_at(memory, object + kCollected, parameter & 0xFFFF);
  set_word_at(memory, object + kClassTable, kPowerupClass);
  set_word_at(memory, object + kWordFC, 0);
  set_byte_at(memory, object + kByteD4, 0);
  // Home and current position start out equal. Home must be filled before the ground lookup below,
  // which is given its address.
  for (std::uint32_t k = 0; k < 3; ++k) {
    const std::uint32_t word = word_at(memory, position + 4 * k);
    set_word_at(memory, object + kHome + 4 * k, word);
    set_word_at(memory, object + kPosition + 4 * k, word);
  }
  // A falling item ignores the `velocity` argument and sets y alone; x and z stay as the base
  // constructor left them.
  if ((flags & kFalling) != 0) {
    set_word_at(memory, object + kVelocity + 4, static_cast<std::uint32_t>(kFallingSpeed));
  } else {
    for (std::uint32_t k = 0; k < 3; ++k) {
      set_word_at(memory, object + kVelocity + 4 * k, word_at(memory, velocity + 4 * k));
    }
  }
  for (std::uint32_t offset : kFiveBytes) set_byte_at(memory, object + offset, 5);
  set_half_at(memory, object + kHalf72, 100);
  set_word_at(memory, object + kWord5C, 0x8000);
  set_half_at(memory, object + kPhase, (rnd(20) + 90) & 0xFFFF);
  for (std::uint32_t offset : kHalvesEA) set_half_at(memory, object + offset, 50);
  // kPlaced wins when both bits are given: flags 0x14 set the two bytes and skip the ground
  // lookup, leaving kGroundHeight unwritten. Without either bit, none of these fields is touched.
  if ((flags & kPlaced) != 0) {
    set_byte_at(memory, object + kPlacement, 1);
    set_byte_at(memory, object + kByteD3, 1);
  } else if ((flags & kOnGround) != 0) {
    set_byte_at(memory, object + kPlacement, 1);
    set_word_at(memory, object + kGroundHeight, bridge.engine_value(kGroundHeightAt, {object + kHome, 0, 500}));
  }
  set_half_at(memory, object + kClassHalfAE, 300);
  thiscall(kWantSprite, object);
  set_half_at(memory, object + kSpritePeriod, 300);
  thiscall(kSelectRegion, object, {kPowerupRegionName});

  // Looks the checksum up in the region slot whose number is stored at `slot_byte`, and keeps the
  // low 16 bits of the index. The kModelSet byte set here is what keeps the object from being
  // hidden near the end.
  const auto set_model = [&](std::uint32_t checksum, std::uint32_t slot_byte) {
    set_byte_at(memory, object + kModelSet, 1);
    const std::uint32_t model = bridge.engine_value(kFindModelIndex, {checksum, global_byte(memory, slot_byte)});
    set_half_at(memory, object + kModelIndex, model & 0xFFFF);
  };
  // Cleared for kinds that must not be compared with the collected state of the level.
  bool collected_check = true;
  if (is_item(kind)) {
    set_model(fixed_model(kind), kPowerupSlot);
  } else if (kind == 16 || kind == 18) {
    set_half_at(memory, object + kHalf72, 150);
    set_model(fixed_model(kind), kPowerupSlot);
    set_half_at(memory, object + kClassHalfAE, 500);
  } else if (is_money(kind)) {
    set_half_at(memory, object + kHalf72, 200);
    set_model(fixed_model(kind), kPowerupSlot);
    // Asked in every game mode, by node index, so kNodeIndex has to be stored before this point.
    // In career mode this is the only test that marks money as collected.
    if (bridge.engine_value(kGotMoney, {half_at(memory, object + kNodeIndex)}) != 0) {
      set_half_at(memory, object + kCollected, 1);
    }
  } else if (kind == kGoalItem) {
    const std::uint32_t goal = bridge.engine_value(kGoalIndex, {kLevelGoal});
    const std::uint32_t checksum = word_at(
        memory, kGoalModels + kLevelRecordSize * global_word(memory, kLevelIndex) + kGoalRecordSize * goal);
    // A level without a model for its goal item falls back to the model of kind 4, from the
    // power-up region.
    if (checksum == 0) {
      set_model(kDefaultModel, kPowerupSlot);
      set_half_at(memory, object + kHalf72, 400);
    } else {
      set_model(checksum, kObjectRegionSlot);
      // This model comes from the object region, so the record's slot must be changed to match the
      // one the index was found in.
      set_byte_at(memory, object + kModelSlot, global_byte(memory, kObjectRegionSlot));
    }
  } else if (kind >= 1636 && kind <= 1638) {
    thiscall(kSelectRegion, object, {kSpecialRegionName});
    set_model(fixed_model(kind), kSpecialSlot);
    collected_check = false;
  } else {
    // Construction goes on if the assertion returns. No model is set on this path, so the object
    // is still linked into the list but can be hidden below.
    source_stamp(kUnknownKindLine, kPowerupFile);
    bridge.services.assert_failed(kUnknownKindText);
    collected_check = kind >= 4 && kind <= kGoalItem;
  }
  if (collected_check &&
      counts_as_collected(kind, global_word(memory, kGameMode), global_byte(memory, kVideoMask))) {
    set_half_at(memory, object + kCollected, 1);
  }

  // powerup_destruct removes the object from this same list, so every constructed object is
  // linked, even one that is hidden or dying straight away.
  thiscall(kPushHead, object, {kPowerupList});
  // This address is powerup_kill: it hides the object in both views and calls its hide slot, but
  // leaves the record allocated and linked.
  if (byte_at(memory, object + kModelSet) == 0) thiscall(kDestroyModel, object);
  const std::uint32_t level = global_word(memory, kLevelIndex);
  // Levels 0 to 9 and level 13 keep their power-ups. On level 10, 11, 12, 14 or above the object
  // is hidden and marked dying at once, yet its address is still returned, so a non-zero result
  // does not mean the item is in play.
  if (level > kLastPowerupLevel && level != kExtraPowerupLevel) {
    thiscall(kDestroyModel, object);
    set_half_at(memory, object + kState, half_at(memory, object + kState) | kDying);
  }
  return object;
}

}  // namespace plankrun::runtime::worldkit

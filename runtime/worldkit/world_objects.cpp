// The world object record and the object lists: construction and
// destruction of the base record, the intrusive doubly linked lists, the
// suspension of far objects and their waking, and the per-frame passes the
// engine core runs over the lists. Every walk reads an object's next word
// before it processes the object, which may leave the list during its turn.

#include <algorithm>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/options/host_options.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace record;

// List heads.
using core::globals::kEnvironmentList;
using core::globals::kSkaterList;
using core::globals::kSuspendedList;

// Game-wide words.
constexpr std::uint32_t kPlayer1 = core::globals::kFirstPlayer;
constexpr std::uint32_t kPlayer2 = core::globals::kSecondPlayer;
using core::globals::kPlayerCount;
constexpr std::uint32_t kSuspendReach = 0x535AF8;
// Player model table: 68-byte records; +0 the environment checksum table.
constexpr std::uint32_t kPlayerModelTable = 0x56D434;
constexpr std::uint32_t kModelRecordSize = 68;

// Retail routines reached by address.
constexpr std::uint32_t kInitObjectRecord = 0x47FDB0;     // PSX_InitObjectRecord
constexpr std::uint32_t kDestroyObjectRecord = 0x47FE20;  // PSX_DestroyObjectRecord
constexpr std::uint32_t kObjectFree = 0x47FD60;           // Object_Free
constexpr std::uint32_t kFindLoadedRegion = 0x4B3230;     // PSX_FindLoadedRegionByName

// Retail assertion texts.
constexpr std::uint32_t kAlreadySuspended = 0x535B68;
constexpr std::uint32_t kNoSuspendList = 0x535B60;
constexpr std::uint32_t kUnalignedNodeData = 0x535B50;
constexpr std::uint32_t kNoRegionName = 0x535AFC;

// Source lines of the object module's checks.
constexpr std::uint32_t kSuspendLine = 391;
constexpr std::uint32_t kSuspendListLine = 393;
constexpr std::uint32_t kAiSuspendedLine = 918;

constexpr double kReachLimit = 4294967295.0;

// The u32 words and u16 halves the constructor clears, and its bytes set to 1.
constexpr std::uint32_t kClearedWords[] = {0x4C, 0x50, 0x54, 0x58, 0x5C, 0x60, 0x90, 0x94, 0x98, 0xBC, 0xC0, 0xC4};
constexpr std::uint32_t kClearedHalves[] = {0x70, 0x72, 0x74, 0x76, 0x78, 0x7A, 0x80, 0x82, 0x84, 0x9C, 0x9E, 0xA0};
constexpr std::uint32_t kOneBytes[] = {0x6C, 0x6D, 0x6E, 0x7C, 0x7D, 0x7E};

}  // namespace

std::uint32_t fog_scaled_reach(std::uint32_t reach) {
  const float factor = host_options().fog_distance;
  if (!(factor > 1.0f)) return reach;
  const double scaled = std::min(static_cast<double>(reach) * static_cast<double>(factor), kReachLimit);
  return static_cast<std::uint32_t>(scaled);
}

std::uint32_t suspend_reach(const flat_memory::RetailMemory& memory, std::uint32_t object) {
  const std::uint32_t reach = global_word(memory, kSuspendReach);
  if (word_at(memory, object + kClassTable) != kPowerupClass) return reach;
  return fog_scaled_reach(reach);
}

// 0x480060 Object_Construct
std::uint32_t WorldKit::object_construct(std::uint32_t object) {
  auto& memory = bridge.memory;
  thiscall(kInitObjectRecord, object);
  for (std::uint32_t offset : kClearedWords) set_word_at(memory, object + offset, 0);
  for (std::uint32_t offset : kClearedHalves) set_half_at(memory, object + offset, 0);
  for (std::uint32_t offset : kOneBytes) set_byte_at(memory, object + offset, 1);
  set_word_at(memory, object + kClassTable, kObjectClass);
  set_byte_at(memory, object + kState, byte_at(memory, object + kState) | kConstructedState);
  set_half_at(memory, object + kSpriteSize, 50);
  set_half_at(memory, object + kClassHalfAE, 50);
  set_half_at(memory, object + kNodeIndex, 0xFFFF);
  set_half_at(memory, object + kSpritePeriod, 300);
  return object;
}

// 0x480160 Object_Destruct, 0x480720 Object_DestructThunk
// The sprite deletes itself; the sprite word keeps its value and the object
// stays on its list.
void WorldKit::object_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kClassTable, kObjectClass);
  const std::uint32_t sprite = word_at(memory, object + kSprite);
  if (sprite != 0) bridge.virtual_call(sprite, kDeleteSlot, {1});
  thiscall(kDestroyObjectRecord, object);
}

// 0x480140 Object_ScalarDelete
std::uint32_t WorldKit::object_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  object_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

// 0x4801C0 Object_RecordDestructThunk
void WorldKit::record_destruct_thunk(std::uint32_t object) { thiscall(kDestroyObjectRecord, object); }

// 0x4801D0 ObjectList_PushHead
void WorldKit::object_list_push_head(std::uint32_t object, std::uint32_t head) {
  auto& memory = bridge.memory;
  const std::uint32_t old = word_at(memory, head);
  set_word_at(memory, object + kPrevious, 0);
  set_word_at(memory, object + kNext, old);
  set_word_at(memory, head, object);
  if (old != 0) set_word_at(memory, old + kPrevious, object);
}

// 0x4801F0 ObjectList_Remove
// The object's own links keep their values.
void WorldKit::object_list_remove(std::uint32_t object, std::uint32_t head) {
  auto& memory = bridge.memory;
  if (head != kSuspendedList && (half_at(memory, object + kState) & kSuspended) != 0) object_unsuspend(object);
  const std::uint32_t next = word_at(memory, object + kNext);
  const std::uint32_t previous = word_at(memory, object + kPrevious);
  if (next != 0) set_word_at(memory, next + kPrevious, previous);
  if (previous != 0) set_word_at(memory, previous + kNext, next);
  if (word_at(memory, head) == object) set_word_at(memory, head, next);
}

// 0x4802F0 Object_SuspendToList
void WorldKit::object_suspend_to_list(std::uint32_t object, std::uint32_t list) {
  auto& memory = bridge.memory;
  ob_stamp(kSuspendLine);
  if ((half_at(memory, object + kState) & kSuspended) != 0) bridge.services.assert_failed(kAlreadySuspended);
  ob_stamp(kSuspendListLine);
  if (list == 0) bridge.services.assert_failed(kNoSuspendList);
  bridge.virtual_call(object, kSuspendSlot);
  set_word_at(memory, object + kHomeList, list);
  object_list_remove(object, list);
  object_list_push_head(object, kSuspendedList);
  set_half_at(memory, object + kState, half_at(memory, object + kState) | kSuspended);
}

// 0x4803B0 CBody__UnSuspend
void WorldKit::object_unsuspend(std::uint32_t object) {
  auto& memory = bridge.memory;
  if ((half_at(memory, object + kState) & kSuspended) == 0) return;
  object_list_remove(object, kSuspendedList);
  object_list_push_head(object, word_at(memory, object + kHomeList));
  set_half_at(memory, object + kState, half_at(memory, object + kState) & ~kSuspended);
}

// 0x4803E0 Object_SetStateBit
// Switching on succeeds only when none of the bits is set yet.
std::uint32_t WorldKit::set_state_bit(std::uint32_t object, std::uint32_t on, std::uint32_t bits) {
  auto& memory = bridge.memory;
  const std::uint32_t byte = byte_at(memory, object + kStateBits);
  const std::uint32_t mask = bits & 0xFF;
  if (on != 1) {
    set_byte_at(memory, object + kStateBits, byte & ~mask);
    return 0;
  }
  if ((byte & mask) != 0) return 0;
  set_byte_at(memory, object + kStateBits, byte | mask);
  return 1;
}

// 0x4805F0 Object_IsDying
std::uint32_t WorldKit::is_dying(std::uint32_t object) {
  return (half_at(bridge.memory, object + kState) & kDying) != 0 ? 1 : 0;
}

// 0x4805D0 Object_MarkDyingIfIdle
void WorldKit::mark_dying_if_idle(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t state = byte_at(memory, object + kState);
  if ((state & kDying) == 0) set_byte_at(memory, object + kState, state | kDying);
}

// 0x480240 TRG_ReadFixedPosition
// Whole units in the node data, Q12 in the object.
std::uint32_t WorldKit::read_fixed_position(std::uint32_t object, std::uint32_t data) {
  auto& memory = bridge.memory;
  if ((data & 3) != 0) bridge.services.assert_failed(kUnalignedNodeData);
  for (std::uint32_t i = 0; i < 3; ++i) {
    set_word_at(memory, object + kPosition + 4 * i, word_at(memory, data + 4 * i) << 12);
  }
  return data + 12;
}

// 0x4802C0 TRG_ReadObjectParameters
std::uint32_t WorldKit::read_object_parameters(std::uint32_t object, std::uint32_t data) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) set_half_at(memory, object + kAngles + 2 * i, half_at(memory, data + 2 * i));
  return data + 6;
}

// 0x47FE30 Object_SelectNamedPsxRegion
void WorldKit::select_psx_region(std::uint32_t object, std::uint32_t name) {
  auto& memory = bridge.memory;
  if (name == 0) bridge.services.assert_failed(kNoRegionName);
  const std::uint32_t region = bridge.engine_value(kFindLoadedRegion, {name});
  set_byte_at(memory, object + kModelSlot, region & 0xFF);
  set_half_at(memory, object + kModelIndex, 0);
}

// 0x4B1EF0 Spool_FindEnviroItem
// The item nearer the head wins when two carry the checksum.
std::uint32_t WorldKit::spool_find_enviro_item(std::uint32_t checksum) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Spool_FindEnviroItem", "the environment object list", kObjectListLimit);
  std::uint32_t slot = 0;
  std::uint32_t table = 0;
  bool have_table = false;
  for (std::uint32_t item = global_word(memory, kEnvironmentList); item != 0;) {
    loop.step();
    const std::uint32_t next = word_at(memory, item + kNext);
    const std::uint32_t item_slot = byte_at(memory, item + kModelSlot);
    if (!have_table || item_slot != slot) {
      slot = item_slot;
      table = word_at(memory, kPlayerModelTable + kModelRecordSize * slot);
      have_table = true;
    }
    if (word_at(memory, table + 4 * half_at(memory, item + kModelIndex)) == checksum) return item;
    item = next;
  }
  return 0;
}

// 0x480FF0 Ob_AI
// A dying object gets its deletion due on one pass and is deleted on the
// next; a suspendable object farther than its reach is suspended; the rest
// run their animation step and hooks, then their sprite.
void WorldKit::object_ai_frame(std::uint32_t head) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Ob_AI", "the object list", kObjectListLimit);
  for (std::uint32_t object = word_at(memory, head); object != 0;) {
    loop.step();
    const std::uint32_t next = word_at(memory, object + kNext);
    if (half_at(memory, object + kFlashCounter) != 0) item_flash_update(object);
    ob_stamp(kAiSuspendedLine);
    if ((half_at(memory, object + kState) & kSuspended) != 0) bridge.services.assert_failed(kAlreadySuspended);
    const std::uint32_t state = half_at(memory, object + kState);
    if ((state & kDying) != 0) {
      if ((state & kDeletionDue) != 0) {
        bridge.virtual_call(object, kDeleteSlot, {1});
      } else {
        set_half_at(memory, object + kState, state | kDeletionDue);
      }
      object = next;
      continue;
    }
    std::uint32_t distance = static_cast<std::uint32_t>(
        core.crap_distance(global_word(memory, kPlayer1) + kPosition, object + kPosition));
    const std::uint32_t player2 = global_word(memory, kPlayer2);
    if (global_word(memory, kPlayerCount) == 2 && player2 != 0) {
      distance = std::min(distance,
                          static_cast<std::uint32_t>(core.crap_distance(player2 + kPosition, object + kPosition)));
    }
    set_word_at(memory, object + kPlayerDistance, distance);
    if ((state & kSuspendable) != 0 && distance > suspend_reach(memory, object)) {
      object_suspend_to_list(object, head);
    } else {
      invoke_update_hooks(object);
      if ((half_at(memory, object + kState) & kSpriteWanted) != 0) sprite_update(object);
    }
    object = next;
  }
}

// 0x481110 Ob_QuickAI
void WorldKit::object_quick_ai(std::uint32_t head) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Ob_QuickAI", "the object list", kObjectListLimit);
  for (std::uint32_t object = word_at(memory, head); object != 0;) {
    loop.step();
    const std::uint32_t next = word_at(memory, object + kNext);
    const std::uint32_t state = half_at(memory, object + kState);
    if ((state & kDying) == 0) {
      bridge.virtual_call(object, kAiSlot);
    } else if ((state & kDeletionDue) != 0) {
      bridge.virtual_call(object, kDeleteSlot, {1});
    } else {
      set_half_at(memory, object + kState, state | kDeletionDue);
    }
    object = next;
  }
}

// 0x480FD0 Ob_ClearInputFlags
// Only the trigger's signal bit survives the frame.
void WorldKit::object_clear_input_flags(std::uint32_t first) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Ob_ClearInputFlags", "the object list", kObjectListLimit);
  for (std::uint32_t object = first; object != 0;) {
    loop.step();
    const std::uint32_t next = word_at(memory, object + kNext);
    set_half_at(memory, object + kInput, half_at(memory, object + kInput) & 1);
    object = next;
  }
}

// 0x481150 Ob_MaybeUnSuspendOrCull
// Suspendable objects back within reach of a skater wake; the others wait
// for a trigger.
void WorldKit::object_maybe_unsuspend() {
  auto& memory = bridge.memory;
  BoundedLoop loop("Ob_MaybeUnSuspendOrCull", "the suspended-object list", kObjectListLimit);
  for (std::uint32_t object = global_word(memory, kSuspendedList); object != 0;) {
    loop.step();
    const std::uint32_t next = word_at(memory, object + kNext);
    if ((half_at(memory, object + kState) & kSuspendable) != 0) {
      const std::uint32_t skater = global_word(memory, kSkaterList);
      std::uint32_t distance =
          static_cast<std::uint32_t>(core.crap_distance(skater + kPosition, object + kPosition));
      if (global_word(memory, kPlayerCount) == 2) {
        const std::uint32_t other = word_at(memory, skater + kNext);
        if (other != 0) {
          distance = std::min(distance,
                              static_cast<std::uint32_t>(core.crap_distance(other + kPosition, object + kPosition)));
        }
      }
      if (distance <= suspend_reach(memory, object)) object_unsuspend(object);
    }
    object = next;
  }
}

}  // namespace plankrun::runtime::worldkit

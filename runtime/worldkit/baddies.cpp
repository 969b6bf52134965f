// The baddy record, base of the level's scripted actors: its construction
// and destruction with the live baddy count and its voice, the per-frame
// motion step, dying with the one death pulse to the nodes its trigger node
// links to, and the view tests towards and from the first skater. Beside it
// the scripted baddy's construction and clean-up, and the script objects of
// the trigger interpreter with the visibility bit that commands switch by id.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace baddy;

constexpr std::uint32_t kObjectFree = 0x47FD60;          // Object_Free
constexpr std::uint32_t kPushHead = 0x4801D0;            // ObjectList_PushHead
constexpr std::uint32_t kRemove = 0x4801F0;              // ObjectList_Remove
constexpr std::uint32_t kStopVoice = 0x4AD9F0;           // SFX_StopVoice
constexpr std::uint32_t kExecuteCommandList = 0x4C5B00;  // TRG_ExecuteCommandList
constexpr std::uint32_t kPlatformAi = 0x4C9FD0;          // CPlatform__AI
constexpr std::uint32_t kApplyScriptField = 0x4027F0;    // TRG_ApplyScriptFieldWord

// Retail assertion texts.
constexpr std::uint32_t kTooManyBaddiesGone = 0x5241B0;
constexpr std::uint32_t kNoScriptObjectLeft = 0x524160;

constexpr std::uint32_t kHiddenInBothViews = 0x41;
constexpr std::uint32_t kNoNode = 0xFFFF;
constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;
constexpr std::uint32_t kBaddyClassWord = 128;
// The link list of a node of kind 1: a 16-bit count, then the indices.
constexpr std::uint32_t kNodeLinks = 6;

}  // namespace

// 0x401270 Baddy_Construct
std::uint32_t WorldKit::baddy_construct(std::uint32_t object) {
  auto& memory = bridge.memory;
  animated_construct(object);
  for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, object + kCleared1C4 + 4 * i, 0);
  set_word_at(memory, object + record::kClassTable, kBaddyClass);
  set_global_word(memory, kLiveBaddies, global_word(memory, kLiveBaddies) + 1);
  set_word_at(memory, object + kWait, 0);
  set_half_at(memory, object + record::kNodeIndex, kNoNode);
  set_word_at(memory, object + kVoice, kNoVoice);
  set_word_at(memory, object + kClassWord1D4, kNoVoice);
  set_half_at(memory, object + kClassWord, kBaddyClassWord);
  return object;
}

// 0x4012F0 Baddy_Destruct: the count goes down even past 0, after the check.
void WorldKit::baddy_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + record::kClassTable, kBaddyClass);
  const std::int32_t live = core::views::global_int(memory, kLiveBaddies);
  if (live < 1) bridge.services.assert_failed(kTooManyBaddiesGone);
  set_global_word(memory, kLiveBaddies, static_cast<std::uint32_t>(live) - 1);
  const std::uint32_t voice = word_at(memory, object + kVoice);
  if (voice != kNoVoice) bridge.engine(kStopVoice, {voice});
  animated_destruct(object);
}

// 0x4012D0 Baddy_ScalarDelete
std::uint32_t WorldKit::baddy_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  baddy_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

// 0x401410 Baddy_StepPhysics: velocity from acceleration, damped and dead
// below one unit's half, moves the position; spin from its acceleration,
// damped and snapped to rest near zero, turns the angles.
void WorldKit::step_physics(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kStepVector, global_word(memory, kStepSource));
  set_half_at(memory, object + kStepCleared, 0);
  set_half_at(memory, object + kStepVector + 4, half_at(memory, kStepSource + 4));
  damped_motion_step(object);
}

void WorldKit::damped_motion_step(std::uint32_t object) {
  vec3_add(object + kVelocity, object + kAcceleration);
  vec3_decay_shift(object + kVelocity, object + kVelocityShifts);
  core.vector_dead_zone(object + kVelocity);
  vec3_add(object + record::kPosition, object + kVelocity);
  vec3s_add(object + record::kAngles, object + kSpin);
  vec3s_mask12(object + record::kAngles);
  vec3s_add(object + kSpin, object + kSpinAcceleration);
  vec3s_decay_shift(object + kSpin, object + kSpinShifts);
  vec3s_snap_near_zero(object + kSpin);
}

// 0x4013B0 CBaddy__Die
void WorldKit::baddy_die(std::uint32_t object) {
  auto& memory = bridge.memory;
  if (is_dying(object) != 0) return;
  baddy_send_death_pulse(object);
  set_byte_at(memory, object + record::kState, byte_at(memory, object + record::kState) | record::kDying);
  set_byte_at(memory, object + record::kFlags, byte_at(memory, object + record::kFlags) | kHiddenInBothViews);
}

// 0x4013D0 CBaddy__SendDeathPulse: once, and only for an object made from a node.
void WorldKit::baddy_send_death_pulse(std::uint32_t object) {
  auto& memory = bridge.memory;
  if (byte_at(memory, object + kPulseSent) != 0) return;
  const std::uint32_t node_index = half_at(memory, object + record::kNodeIndex);
  if (node_index == kNoNode) return;
  set_byte_at(memory, object + kPulseSent, 1);
  const std::uint32_t node = word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * node_index);
  bridge.engine(kExecuteCommandList, {node + kNodeLinks});
}

// 0x402F80 Object_AiViewOfPlayer: from the first skater towards the object.
std::uint32_t WorldKit::ai_view_of_player(std::uint32_t object, std::uint32_t yaw, std::uint32_t pitch,
                                          std::uint32_t range) {
  const std::uint32_t skater = global_word(bridge.memory, kSkaterList);
  if (is_dying(skater) != 0) return 0;
  return bridge.engine_value(kPlatformAi, {skater, object, yaw, pitch, range});
}

// 0x402FC0 Object_AiViewByPlayer: from the object towards the first skater.
std::uint32_t WorldKit::ai_view_by_player(std::uint32_t object, std::uint32_t yaw, std::uint32_t pitch,
                                          std::uint32_t range) {
  const std::uint32_t skater = global_word(bridge.memory, kSkaterList);
  if (is_dying(skater) != 0) return 0;
  return bridge.engine_value(kPlatformAi, {object, skater, yaw, pitch, range});
}

// 0x403000 TRG_ConstructSubtype0x00cb: a scripted baddy, hidden, whose
// script starts just past its node's position and parameters.
std::uint32_t WorldKit::construct_subtype_0xcb(std::uint32_t object, std::uint32_t parameters, std::uint32_t node) {
  auto& memory = bridge.memory;
  baddy_construct(object);
  set_word_at(memory, object + record::kClassTable, kScriptedBaddyClass);
  set_word_at(memory, object + kTargetSkater, global_word(memory, kTriggerSkater));
  const std::uint32_t script = read_object_parameters(object, read_fixed_position(object, parameters));
  set_byte_at(memory, object + record::kFlags, byte_at(memory, object + record::kFlags) | kHiddenInBothViews);
  set_half_at(memory, object + record::kState, half_at(memory, object + record::kState) & ~0x10u);
  set_word_at(memory, object + kSoundInterval, kNoVoice);
  set_word_at(memory, object + kCursor, script);
  set_byte_at(memory, object + kRunning, 1);
  set_half_at(memory, object + record::kNodeIndex, node & 0xFFFF);
  thiscall(kPushHead, object, {kBaddyList});
  set_half_at(memory, object + kClassWord, 0);
  set_half_at(memory, object + kObjectSubtype, kScriptedBaddySubtype);
  return object;
}

// 0x4030D0 Subtype0x00cb_Destruct: its voice, its attached object and its
// drops' objects go with it, then the drop records' block.
void WorldKit::subtype_0xcb_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + record::kClassTable, kScriptedBaddyClass);
  thiscall(kRemove, object, {kBaddyList});
  const std::uint32_t voice = word_at(memory, object + kOwnVoice);
  if (voice != kNoVoice) bridge.engine(kStopVoice, {voice});
  const std::uint32_t attached = word_at(memory, object + kAttached);
  if (attached != 0) bridge.virtual_call(attached, kSlotDelete, {1});
  const std::uint32_t drops = word_at(memory, object + kDrops);
  if (drops != 0) {
    const std::uint32_t count = half_at(memory, object + kDropCount);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t drop = word_at(memory, drops + kDropSize * i + 12);
      if (drop != 0) bridge.virtual_call(drop, kSlotDelete, {1});
    }
    mem_delete(drops);
  }
  baddy_destruct(object);
}

// 0x4030B0 Subtype0x00cb_ScalarDelete
std::uint32_t WorldKit::subtype_0xcb_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  subtype_0xcb_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

// 0x403400 TRG_ApplyScriptFieldWordThunk: the scripted baddy's fields are the base fields.
std::uint32_t WorldKit::apply_script_field_word_thunk(std::uint32_t object, std::uint32_t word) {
  return thiscall_value(kApplyScriptField, object, {word});
}

namespace {

// The first script object of the id (low 16 bits) from the list's head, or 0.
std::uint32_t find_script_object(const flat_memory::RetailMemory& memory, std::uint32_t id) {
  BoundedLoop loop("ScriptObject_SetFlag", "the script-object list", kObjectListLimit);
  for (std::uint32_t object = global_word(memory, kScriptObjectList); object != 0;
       object = word_at(memory, object + record::kNext)) {
    loop.step();
    if (half_at(memory, object + kScriptObjectId) == (id & 0xFFFF)) return object;
  }
  return 0;
}

}  // namespace

// 0x401030 ScriptObject_SetFlag: hidden in the first player's view.
void WorldKit::script_object_set_flag(std::uint32_t id) {
  const std::uint32_t object = find_script_object(bridge.memory, id);
  if (object == 0) return;
  set_half_at(bridge.memory, object + record::kFlags, half_at(bridge.memory, object + record::kFlags) | 1);
}

// 0x401000 ScriptObject_ClearFlag: shown again.
void WorldKit::script_object_clear_flag(std::uint32_t id) {
  const std::uint32_t object = find_script_object(bridge.memory, id);
  if (object == 0) return;
  set_half_at(bridge.memory, object + record::kFlags, half_at(bridge.memory, object + record::kFlags) & ~1u);
}

// 0x401120 ScriptObject_Destruct
void WorldKit::script_object_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + record::kClassTable, kScriptObjectClass);
  thiscall(kRemove, object, {kScriptObjectList});
  const std::uint32_t count = half_at(memory, kScriptObjectCount);
  if (count == 0) bridge.services.assert_failed(kNoScriptObjectLeft);
  set_half_at(memory, kScriptObjectCount, (count - 1) & 0xFFFF);
  object_destruct(object);
}

// 0x401100 ScriptObject_ScalarDelete
std::uint32_t WorldKit::script_object_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  script_object_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

}  // namespace plankrun::runtime::worldkit

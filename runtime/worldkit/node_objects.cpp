// The world objects made from object and power-up nodes of the trigger file:
// the creator that picks the class from the node's subtype and decides from
// the node's preamble whether the new object starts awake, and the
// constructors beside it: the platform, the traffic car and the script
// object of the trigger interpreter.

#include "runtime/bridge/scalar_views.h"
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
using namespace record;

// Subtypes of object nodes, with the storage their objects take.
constexpr std::uint32_t kBaddySubtype = 203;
// The range is inclusive and gives eight subtypes. kCarRegions and kCarSounds are indexed by
// subtype - 213, so the bounds and both tables must change together.
constexpr std::uint32_t kFirstCar = 213;
constexpr std::uint32_t kLastCar = 220;
constexpr std::uint32_t kSilentCar = 214;
constexpr std::uint32_t kPlatformSubtype = 402;
constexpr std::uint32_t kBaddyStorage = 500;
constexpr std::uint32_t kCarStorage = 488;
// The last platform word, at 0x214, ends exactly at byte 536; a field added behind it needs more
// storage.
constexpr std::uint32_t kPlatformStorage = 536;

// Preamble flags.
constexpr std::uint32_t kStartsAwake = 2;
constexpr std::uint32_t kNotByDistance = 4;
// The state bit of an object made from a type-7 node.
constexpr std::uint32_t kFromPulsedNode = 0x04;

// Lists.
constexpr std::uint32_t kPowerupList = 0x56B830;
constexpr std::uint32_t kCollisionObjectList = 0x56AF40;
constexpr std::uint32_t kBaddyList = 0x55F6BC;
constexpr std::uint32_t kScriptObjectList = 0x55F6B0;

// Guest words.
constexpr std::uint32_t kRegionName = 0x56E218;        // region name chosen by the trigger interpreter
constexpr std::uint32_t kTriggeringSkater = 0x56A954;
constexpr std::uint32_t kCheatFlag = 0x56A86C;         // non-zero: power-up nodes make nothing
constexpr std::uint32_t kCarCounter = 0x55FAEC;
constexpr std::uint32_t kTrafficUpdate = 0x55FAE8;
constexpr std::uint32_t kNextScriptId = 0x55F6B4;      // s16
constexpr std::uint32_t kNodeScratch = 0x7FF0EA30;     // the node position scratch

// Class-table words.
constexpr std::uint32_t kPlatformClass = 0x5194F8;
constexpr std::uint32_t kTrafficClass = 0x5184E0;
constexpr std::uint32_t kScriptObjectClass = 0x51836C;

// Platform fields.
constexpr std::uint32_t kPlatformHalves[] = {0x1FC, 0x1FE, 0x200};
constexpr std::uint32_t kPlatformWords[] = {0x20C, 0x210, 0x214};
constexpr std::uint32_t kPlatformSkater = 0x1D8;
constexpr std::uint32_t kPlatformSubtypeWord = 0x1F2;
constexpr std::uint32_t kPlatformData = 0x17C;
constexpr std::uint32_t kPlatformTarget = 0x208;
constexpr std::uint32_t kPlatformHalf1A0 = 0x1A0;
constexpr std::uint32_t kPlatformByte16C = 0x16C;

// Traffic car fields.
constexpr std::uint32_t kCarSubtype = 0x3C;
constexpr std::uint32_t kCarClassHalf = 0xB4;
constexpr std::uint32_t kCarHalf1AC = 0x1AC;
constexpr std::uint32_t kCarHalf1AE = 0x1AE;
constexpr std::uint32_t kCarVoice = 0x1D0;
constexpr std::uint32_t kCarSoundOn = 0x1D4;
constexpr std::uint32_t kCarTarget = 0x1DC;
constexpr std::uint32_t kCarNumber = 0x1E0;
// Subtracted from the second word of the car's position once the target node's position has been
// decoded.
constexpr std::int32_t kCarDrop = 0x6E000;

// Per car subtype (subtype - 213): its region name text and its sound.
constexpr std::uint32_t kCarRegions[] = {0x524E74, 0x524E68, 0x524E60, 0x524E58,
                                         0x524E50, 0x524E48, 0x524E40, 0x524E38};
// The entry of subtype 214 is not used, since that car starts no sound. The last entry, for
// subtype 220, is passed on as it stands.
constexpr std::uint32_t kCarSounds[] = {113, 0, 289, 134, 273, 221, 325, 0xFFFFFFFF};

// Script object field.
constexpr std::uint32_t kScriptId = 0xC8;

// Retail routines reached by address.
constexpr std::uint32_t kFindPreambleFlag = 0x4C5420;
constexpr std::uint32_t kFindPreambleEnd = 0x4C5440;
constexpr std::uint32_t kDecodePosition = 0x4C8650;
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;
constexpr std::uint32_t kAllocObjectStorage = 0x47FD30;
constexpr std::uint32_t kBaddyConstruct = 0x401270;
constexpr std::uint32_t kConstructBaddy203 = 0x403000;
constexpr std::uint32_t kPowerupSetNode = 0x4A82C0;
constexpr std::uint32_t kPowerupCreate = 0x4A8E50;
constexpr std::uint32_t kObjectConstruct = 0x480060;
constexpr std::uint32_t kSelectRegion = 0x47FE30;
constexpr std::uint32_t kPushHead = 0x4801D0;
constexpr std::uint32_t kReadFixedPosition = 0x480240;
constexpr std::uint32_t kReadObjectParameters = 0x4802C0;
constexpr std::uint32_t kSuspendToList = 0x4802F0;
constexpr std::uint32_t kFindModelIndex = 0x4B1DE0;
constexpr std::uint32_t kPlayPositionalSound = 0x4AD7D0;
constexpr std::uint32_t kUpdatePositionalSound = 0x4AD950;
constexpr std::uint32_t kAnimationCycle = 0x480890;

// Retail assertion texts and the lines they are stamped with.
constexpr std::uint32_t kIndexText = 0x5479FC;
constexpr std::uint32_t kSubtypeText = 0x54797C;
constexpr std::uint32_t kTypeText = 0x5479D4;
constexpr std::uint32_t kNoListText = 0x5479A4;
constexpr std::uint32_t kCarLinksText = 0x524E04;
constexpr std::uint32_t kCreateLine = 668;
constexpr std::uint32_t kSubtypeLine = 744;
constexpr std::uint32_t kTypeLine = 782;
constexpr std::uint32_t kSuspendLine = 805;
constexpr std::uint32_t kCarLinksLine = 190;

bool is_car(std::uint32_t subtype) { return subtype >= kFirstCar && subtype <= kLastCar; }

}  // namespace

// 0x4C5460 TRG_CreateObject
std::uint32_t WorldKit::trg_create_object(std::uint32_t index) {
  auto& memory = bridge.memory;
  // The stamp comes before trigger_node because that call is given the assertion text for a bad
  // index; each stamp further down likewise precedes the check it belongs to.
  trig_stamp(kCreateLine, false);
  const std::optional<std::uint32_t> node = trigger_node(index, kIndexText);
  if (!node) return 0;
  const auto type = static_cast<std::int16_t>(half_at(memory, *node));
  // The scratch is cleared before the type is examined, so it is zeroed even when an object node
  // or an unknown type follows.
  for (std::uint32_t k = 0; k < 3; ++k) set_word_at(memory, kNodeScratch + 4 * k, 0);

  std::uint32_t object = 0;
  // Only object nodes change this. A power-up keeps it true and so returns before the suspension
  // step at the end.
  bool awake = true;
  bool not_by_distance = false;
  bool from_pulsed_node = false;
  if (trigger::is_object_node(static_cast<std::uint32_t>(type))) {
    const std::uint32_t subtype = half_at(memory, *node + 2);
    // The half at +6 is a signed count of words lying between +8 and the preamble: a count of 3
    // puts the preamble at node + 14.
    const std::uint32_t preamble =
        *node + 8 + 2 * static_cast<std::uint32_t>(static_cast<std::int16_t>(half_at(memory, *node + 6)));
    awake = bridge.engine_value(kFindPreambleFlag, {kStartsAwake, preamble}) != 0;
    not_by_distance = bridge.engine_value(kFindPreambleFlag, {kNotByDistance, preamble}) != 0;
    const std::uint32_t end = bridge.engine_value(kFindPreambleEnd, {preamble});
    from_pulsed_node = type == static_cast<std::int16_t>(trigger::kPulsedObjectNode);
    // Tested before storage is taken, so a subtype without a constructor leaves nothing allocated.
    if (subtype != kBaddySubtype && !is_car(subtype) && subtype != kPlatformSubtype) {
      trig_stamp(kSubtypeLine, false);
      bridge.services.assert_failed(kSubtypeText);
      return 0;
    }
    // This choice must agree with the constructor chosen below, which writes fields up to the end
    // of its own class's storage.
    const std::uint32_t bytes =
        subtype == kBaddySubtype ? kBaddyStorage : (is_car(subtype) ? kCarStorage : kPlatformStorage);
    const std::uint32_t storage = bridge.engine_value(kAllocObjectStorage, {bytes});
    if (storage == 0) return 0;
    // The constructor data starts at the first multiple of 4 at or after the preamble's end.
    const std::uint32_t data = trigger::align4(end);
    if (subtype == kBaddySubtype) {
      // The baddy's constructor is a retail routine and its return value is taken as the object;
      // the two constructors in this file return the storage address itself.
      object = thiscall_value(kConstructBaddy203, storage, {data, index});
    } else if (is_car(subtype)) {
      object = construct_traffic_object(storage, data, index, subtype);
    } else {
      object = construct_subtype_0x0192(storage, data, index);
    }
  } else if (type == static_cast<std::int16_t>(trigger::kPowerupNode)) {
    const std::uint32_t kind = byte_at(memory, *node + 2);
    // Writes the node's position to the scratch and returns an address; the halves at +2 and +4
    // from there give the ground choice and the creation parameter.
    const std::uint32_t p = bridge.engine_value(kDecodePosition, {kNodeScratch, index});
    const auto on_ground = static_cast<std::int16_t>(half_at(memory, p + 2)) == 0;
    const std::uint32_t parameter = half_at(memory, p + 4);
    // The position has already been decoded here, so the scratch holds it even when the flag stops
    // the creation.
    if (global_word(memory, kCheatFlag) != 0) return 0;
    object = bridge.engine_value(kPowerupCreate, {kind, kNodeScratch, on_ground ? 4u : 0u, parameter, index});
    const std::uint32_t links = bridge.engine_value(kGetNodeLinks, {index});
    // A power-up that was not made is not given its node.
    if (object != 0 && links != 0 && half_at(memory, links) != 0) thiscall(kPowerupSetNode, object, {index});
  } else {
    trig_stamp(kTypeLine, false);
    bridge.services.assert_failed(kTypeText);
    return 0;
  }
  if (object == 0) return 0;

  // The car and platform constructors have stored the same index already; this store also covers
  // baddies and power-ups. Only the low 16 bits are kept.
  set_half_at(memory, object + kNodeIndex, index & 0xFFFF);
  // Clears the suspendable bit in the new object's state and leaves the other bits as the
  // constructor set them.
  if (not_by_distance) set_half_at(memory, object + kState, half_at(memory, object + kState) & ~kSuspendable);
  // Works on the low byte of the state half that the line above may have changed, so both edits
  // hold.
  if (from_pulsed_node) set_byte_at(memory, object + kState, byte_at(memory, object + kState) | kFromPulsedNode);
  if (awake) return object;

  // The constructor has just pushed the object: it heads its home list.
  trig_stamp(kSuspendLine, false);
  // The list is found by comparing heads, which works only while the new object is still first. A
  // constructor must therefore push to one of these lists, and nothing may be pushed onto that
  // list between construction and this search. A platform is found on kCollisionObjectList, a
  // traffic car on kBaddyList.
  std::uint32_t list = 0;
  for (std::uint32_t head : {kPowerupList, kCollisionObjectList, kBaddyList}) {
    if (global_word(memory, head) == object) {
      list = head;
      break;
    }
  }
  if (list == 0) {
    bridge.services.assert_failed(kNoListText);
    return object;  // heading no list, it is not suspended
  }
  // The suspend routine is told which list the object is on by the address of that list's head
  // word.
  thiscall(kSuspendToList, object, {list});
  return object;
}

// 0x49F250 TRG_ConstructSubtype0x0192: a platform.
std::uint32_t WorldKit::construct_subtype_0x0192(std::uint32_t storage, std::uint32_t data, std::uint32_t index) {
  auto& memory = bridge.memory;
  const std::uint32_t object = storage;
  // The base constructor has to run first: the class table, flags and fields written below would
  // otherwise be open to being overwritten by it.
  thiscall(kBaddyConstruct, object);
  for (std::uint32_t offset : kPlatformHalves) set_half_at(memory, object + offset, 0);
  for (std::uint32_t offset : kPlatformWords) set_word_at(memory, object + offset, 0);
  set_word_at(memory, object + kClassTable, kPlatformClass);
  set_word_at(memory, object + kPlatformSkater, global_word(memory, kTriggeringSkater));
  // The region is the one the trigger interpreter last chose, unlike a traffic car's, which comes
  // from a table by subtype.
  thiscall(kSelectRegion, object, {global_word(memory, kRegionName)});
  thiscall(kPushHead, object, {kCollisionObjectList});
  // The mask clears bits 0x113 and the OR sets 0x111, so the net effect is that 0x100, 0x10 and
  // 0x01 are set, 0x02 is cleared and the rest is kept: 0x00FF becomes 0x01FD.
  set_half_at(memory, object + kFlags, (half_at(memory, object + kFlags) & 0xFEEC) | 0x111);
  set_half_at(memory, object + kPlatformSubtypeWord, kPlatformSubtype);
  // The two reads are chained: the first consumes the position and returns where the parameters
  // begin, and the second starts from that address. Its result is kept in the platform.
  const std::uint32_t angles = thiscall_value(kReadFixedPosition, object, {data});
  set_word_at(memory, object + kPlatformData, thiscall_value(kReadObjectParameters, object, {angles}));
  set_half_at(memory, object + kNodeIndex, index & 0xFFFF);
  // All ones cannot be mistaken for a node index, since indices are stored in 16 bits.
  set_word_at(memory, object + kPlatformTarget, 0xFFFFFFFF);
  set_half_at(memory, object + kPlatformHalf1A0, 32);
  set_byte_at(memory, object + kPlatformByte16C, 1);
  return object;
}

// 0x412640 TRG_ConstructTrafficObject: a traffic car, with its sound, placed
// at the node it drives to, below the node's height.
std::uint32_t WorldKit::construct_traffic_object(std::uint32_t storage, std::uint32_t data, std::uint32_t index,
                                                 std::uint32_t subtype) {
  auto& memory = bridge.memory;
  const std::uint32_t object = storage;
  thiscall(kBaddyConstruct, object);
  set_word_at(memory, object + kClassTable, kTrafficClass);
  // Each car takes the counter's current value and then advances it, so cars are numbered in order
  // of creation.
  const std::uint32_t number = global_word(memory, kCarCounter);
  set_word_at(memory, object + kCarNumber, number);
  set_global_word(memory, kCarCounter, number + 1);
  set_half_at(memory, object + kCarSubtype, subtype & 0xFFFF);
  // Sound is assumed on and switched off only for subtype 214, before the flag is tested below.
  set_word_at(memory, object + kCarSoundOn, 1);
  // Guards the table lookups: a subtype outside 213 to 220 would index past the eight entries.
  if (is_car(subtype)) {
    // Subtype 219, for example, gives k = 6, region text 0x524E40 and sound 325.
    const std::uint32_t k = subtype - kFirstCar;
    if (subtype == kSilentCar) set_word_at(memory, object + kCarSoundOn, 0);
    thiscall(kSelectRegion, object, {kCarRegions[k]});
    if (subtype != kSilentCar) {
      // The returned voice is stored because the update call below passes it back to the sound
      // code.
      set_word_at(memory, object + kCarVoice,
                  bridge.engine_value(kPlayPositionalSound, {kCarSounds[k], object + kPosition, 0}));
    }
  }
  if (word_at(memory, object + kCarSoundOn) != 0) {
    bridge.engine(kUpdatePositionalSound, {word_at(memory, object + kCarVoice), 0, 0});
  }
  // Every new car sets this word back to 300, whatever value it had reached.
  set_global_word(memory, kTrafficUpdate, 300);
  // trg_create_object relies on this push: a car that starts asleep is looked up as the head of
  // this list.
  thiscall(kPushHead, object, {kBaddyList});
  set_word_at(memory, object + kSpeed, 0x10000);
  thiscall(kAnimationCycle, object, {0, 1});
  set_half_at(memory, object + kCarHalf1AC, 52);
  set_half_at(memory, object + kCarHalf1AE, 32);
  set_half_at(memory, object + kCarClassHalf, 60);
  // The inner call runs first and returns the address the parameters are read from. It is needed
  // for that address even though the position it reads is replaced at the end of this constructor.
  // Unlike the platform, the car does not keep the result.
  thiscall(kReadObjectParameters, object, {thiscall_value(kReadFixedPosition, object, {data})});
  set_half_at(memory, object + kNodeIndex, index & 0xFFFF);

  // The car drives to the first node it links to. A node without a link
  // block (type 7) gives none: the car then targets its own node.
  const std::uint32_t links = bridge.engine_value(kGetNodeLinks, {index});
  source_stamp(kCarLinksLine, kCarFile);
  // The default for a node without links.
  std::uint32_t target = index;
  if (links != 0) {
    // One link is expected. If the assertion returns with another count, the first link is used
    // all the same.
    if (static_cast<std::int16_t>(half_at(memory, links)) != 1) bridge.services.assert_failed(kCarLinksText);
    target = half_at(memory, links + 2);
  }
  set_word_at(memory, object + kCarTarget, target);
  // Overwrites the position read from the car's own data, so this must stay after the parameter
  // reads, and the drop below must stay after it.
  bridge.engine(kDecodePosition, {object + kPosition, target});
  // The subtraction is unsigned so that a result below zero wraps in a defined way: 0x100000
  // becomes 0x92000, and 0x10000 becomes 0xFFFA2000.
  set_word_at(memory, object + kPosition + 4,
              static_cast<std::uint32_t>(int_at(memory, object + kPosition + 4)) - static_cast<std::uint32_t>(kCarDrop));
  return object;
}

// 0x401060 TRG_CreateScriptObject: an object of the trigger interpreter's
// script, with the model of the checksum and the next script-object id.
std::uint32_t WorldKit::construct_script_object(std::uint32_t object, std::uint32_t checksum, std::uint32_t) {
  auto& memory = bridge.memory;
  thiscall(kObjectConstruct, object);
  set_word_at(memory, object + kClassTable, kScriptObjectClass);
  thiscall(kSelectRegion, object, {global_word(memory, kRegionName)});
  // The lookup takes the model slot byte as it stands after the region has been selected, so the
  // two calls must keep this order.
  const std::uint32_t model = bridge.engine_value(kFindModelIndex, {checksum, byte_at(memory, object + kModelSlot)});
  set_half_at(memory, object + kFlags, half_at(memory, object + kFlags) & ~kAnimatedFlag);
  // Clears state bits 0x02 and 0x04; the second is the bit trg_create_object sets for objects of
  // pulsed nodes.
  set_half_at(memory, object + kState, half_at(memory, object + kState) & ~0x6u);
  set_half_at(memory, object + kModelIndex, model & 0xFFFF);
  thiscall(kPushHead, object, {kScriptObjectList});
  const std::uint32_t id = half_at(memory, kNextScriptId);
  set_half_at(memory, object + kScriptId, id);
  // The id wraps within 16 bits, 0xFFFF being followed by 0, so ids repeat after 65536 objects.
  set_half_at(memory, kNextScriptId, (id + 1) & 0xFFFF);
  return object;
}

}  // namespace plankrun::runtime::worldkit

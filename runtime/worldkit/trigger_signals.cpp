// Trigger signalling: pulses that start what a node stands for, signals to
// the objects made from nodes, suspending and waking them, showing and hiding
// them, and kills. Lists are link lists of the trigger file: a u16 count and
// that many u16 node indices.

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/command_run.h"
#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::word_at;

// Object lists.
constexpr std::uint32_t kObjectListA = 0x55F6BC;
constexpr std::uint32_t kObjectListB = 0x56AF40;
constexpr std::uint32_t kSuspendedList = 0x56AF44;
constexpr std::uint32_t kPowerupList = 0x56B830;
constexpr std::uint32_t kBitList = 0x55F704;
// Passed by address, not by value: kill_in_list hands this address itself to the object's virtual
// call.
constexpr std::uint32_t kKillTarget = 0x56AF28;
constexpr std::uint32_t kEffectsBusy = 0x5244CC;

// Object record fields.
constexpr std::uint32_t kFlags = 4, kNext = 32, kSignal = 104, kNodeIndex = 176, kKillWord = 180;
constexpr std::uint32_t kPlatformMarked = 0x171, kPlatformFlags = 0x178;
// Light bit fields.
constexpr std::uint32_t kBitNext = 8, kBitNode = 0x0E, kBitKind = 0x3B, kNodeLightBit = 2;

// Retail routines reached by address.
constexpr std::uint32_t kTakeTrickObject = 0x4BDBD0;
constexpr std::uint32_t kRailActivate = 0x4AA420, kRailClear = 0x4AA410;
constexpr std::uint32_t kCreateObject = 0x4C5460;
constexpr std::uint32_t kFindCommandPointLink = 0x4C5AC0;
constexpr std::uint32_t kInterpretCommandStream = 0x4C5DC0;
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;
constexpr std::uint32_t kBitNew = 0x403D30, kBitDie = 0x403E40;
constexpr std::uint32_t kLightRecord = 0x45C390;  // TRG_InitializeExtendedRecord
constexpr std::uint32_t kSuspendToList = 0x4802F0, kUnSuspend = 0x4803B0;
constexpr std::uint32_t kFindEnviroItem = 0x4B1EF0;
constexpr std::uint32_t kHitEnvItem = 0x448860;
constexpr std::uint32_t kPlatformBounce = 0x49F4C0;

constexpr std::uint32_t kLightBitSize = 0x58;
// The both-views mask is the two single-view bits together: 0x40 | 0x01 = 0x41. In a flags word a
// set bit hides the thing from that view.
constexpr std::uint32_t kBothViews = 0x41, kFirstView = 0x40, kSecondView = 0x01;
constexpr std::uint32_t kActivate = 4, kSuspend = 5;

bool made_object_type(std::uint32_t type) { return trigger::is_object_node(type); }

// The u16 count of a link list; a list the link reader refused (0) is empty.
std::uint32_t list_count(const flat_memory::RetailMemory& memory, std::uint32_t list) {
  // The test for 0 must come before the read, since address 0 is the reader's refusal and not a
  // list.
  return list != 0 ? half_at(memory, list) : 0;
}

// The type of node `index`, or nullopt when the index lies outside the table.
std::optional<std::uint32_t> node_type(const flat_memory::RetailMemory& memory, std::uint32_t index) {
  // Indices come straight out of link lists, so the bound is checked before the table is read;
  // callers skip or assert on nullopt.
  if (index >= global_word(memory, trigger::kNodeCount)) return std::nullopt;
  return half_at(memory, word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * index));
}

// Does no range check of its own. Both callers reach it after node_type has returned a type for
// the same index, and a new caller must do the same.
std::uint32_t node_address(const flat_memory::RetailMemory& memory, std::uint32_t index) {
  return word_at(memory, global_word(memory, trigger::kNodeTable) + 4 * index);
}

}  // namespace

// The checksum sits after the type, the link count and the links, at the next multiple of 4. A
// node at 0x1000 with one link ends its links at 0x1006, so the word is read at 0x1008.
// command_c_write lays its node out to the same rule.
std::uint32_t WorldKit::trig_enviro_checksum(std::uint32_t node) {
  const auto& memory = bridge.memory;
  return word_at(memory, trigger::align4(node + 4 + 2 * half_at(memory, node + 2)));
}

// Builds the light of one node. `position` is the address of a 12-byte buffer in guest memory,
// which is zeroed, filled by the position decode and then passed on to the light's record routine.
void WorldKit::make_light_bit(std::uint32_t index, std::uint32_t position) {
  auto& memory = bridge.memory;
  for (std::uint32_t k = 0; k < 3; ++k) core::views::set_word_at(memory, position + 4 * k, 0);
  // The decode writes the three coordinates shifted left by 12 (5 becomes 20480) and returns the
  // address just past them in the node, which is where the light's own parameters start.
  const std::uint32_t p = bridge.engine_value(kDecodeNodePosition, {position, index});
  // Held at 0 while the light is allocated and set up. The store of 1 below stands outside the
  // null test, so the word is set again even when the allocation yields 0.
  set_global_word(memory, kEffectsBusy, 0);
  const std::uint32_t bit = bridge.engine_value(kBitNew, {kLightBitSize});
  if (bit != 0) {
    // The parameters are four u16 values, then six bytes taken from every second address, so each
    // byte is the low half of its own 16-bit slot.
    thiscall(kLightRecord, bit,
             {position, index, half_at(memory, p), half_at(memory, p + 2), half_at(memory, p + 4), half_at(memory, p + 6),
              byte_at(memory, p + 8), byte_at(memory, p + 10), byte_at(memory, p + 12), byte_at(memory, p + 14),
              byte_at(memory, p + 16), byte_at(memory, p + 18)});
  }
  set_global_word(memory, kEffectsBusy, 1);
}

// 0x4C58B0 TRG_SendPulse
void WorldKit::trg_send_pulse(std::uint32_t index) {
  // The node's type picks the routine, and most routines get the node index rather than its
  // address. An index outside the table has already been asserted by trigger_node, so the pulse
  // just ends.
  auto& memory = bridge.memory;
  trig_stamp(818, false);
  const std::optional<std::uint32_t> node = trigger_node(index, 0x547A64);
  if (!node) return;
  switch (half_at(memory, *node)) {
    case 12:
    case 14:
      bridge.engine(kTakeTrickObject, {index});
      return;
    case 10:
    case 11:
      bridge.engine(kRailActivate, {index});
      return;
    case trigger::kObjectNode:
    case trigger::kPowerupNode:
    case trigger::kPulsedObjectNode:
      bridge.engine(kCreateObject, {index});
      return;
    case trigger::kCommandPoint: {
      const std::uint32_t record = bridge.engine_value(kFindCommandPointLink, {index});
      trig_stamp(852, false);
      if (record == 0) {
        bridge.services.assert_failed(0x547A20);
        return;  // no stream to run
      }
      // The pulse is counted before the stream is interpreted, so whatever the stream sets off
      // finds this pulse already in the count.
      set_byte_at(memory, record + command_point::kPulses, byte_at(memory, record + command_point::kPulses) + 1);
      bridge.engine(kInterpretCommandStream, {word_at(memory, record + command_point::kStream), index, 0});
      return;
    }
    case trigger::kPulsedLightNode:
      // The fixed address is a scratch buffer in guest memory; make_light_bit overwrites its 12
      // bytes on each call.
      make_light_bit(index, 0x7FF0EA40);
      return;
    default:  // 2, 3, 4 and the rest: nothing
      return;
  }
}

// 0x4C5B00 TRG_ExecuteCommandList
void WorldKit::trg_execute_command_list(std::uint32_t list) {
  // The count is read once, the indices one by one as the loop goes. With a count of 2 they lie at
  // list + 2 and list + 4. An index listed twice is pulsed twice, and a refused list does nothing.
  const std::uint32_t count = list_count(bridge.memory, list);
  for (std::uint32_t i = 0; i < count; ++i) trg_send_pulse(half_at(bridge.memory, list + 2 + 2 * i));
}

// 0x4C5B30 SendSignalToNode
void WorldKit::send_signal_to_node(std::uint32_t first, std::uint32_t node) {
  // Takes the first object itself, not the address of a list head. The walk does not stop at a
  // match, because several objects may carry the same node index; the other signal bits are kept.
  auto& memory = bridge.memory;
  for (std::uint32_t o = first; o != 0; o = word_at(memory, o + kNext)) {
    if (half_at(memory, o + kNodeIndex) == node) set_half_at(memory, o + kSignal, half_at(memory, o + kSignal) | 1);
  }
}

// 0x4C5B60 TRG_SendSignalToNodes
void WorldKit::trg_send_signal_to_nodes(std::uint32_t list) {
  auto& memory = bridge.memory;
  trig_stamp(1272, false);
  const std::uint32_t count = list_count(memory, list);
  // A refused list counts as 0 too, so both it and a truly empty list end in the assertion, unlike
  // in trg_execute_command_list.
  if (count == 0) {
    bridge.services.assert_failed(0x547A8C);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t n = half_at(memory, list + 2 + 2 * i);
    const std::optional<std::uint32_t> type = node_type(memory, n);
    // Links to nodes outside the table or of a type that makes no object are passed over without
    // an assertion.
    if (!type || !made_object_type(*type)) continue;
    send_signal_to_node(global_word(memory, kObjectListA), n);
    send_signal_to_node(global_word(memory, kObjectListB), n);
  }
}

// 0x4C5C00 TRG_SuspendObjectByNode
void WorldKit::trg_suspend_object_by_node(std::uint32_t head, std::uint32_t node) {
  // `head` is the address of the word holding the first object, since the suspend routine needs to
  // know which list the object is leaving.
  auto& memory = bridge.memory;
  for (std::uint32_t o = word_at(memory, head); o != 0;) {
    // The next link is saved before the call, which may relink the object; reading it afterwards
    // could lead the walk into another list.
    const std::uint32_t next = word_at(memory, o + kNext);
    if (half_at(memory, o + kNodeIndex) == node) thiscall(kSuspendToList, o, {head});
    o = next;
  }
}

// 0x4C5C40 SendUnSuspend
void WorldKit::send_unsuspend(std::uint32_t node) {
  auto& memory = bridge.memory;
  // As when suspending, the next link is taken first, because waking an object may take it off
  // this list.
  for (std::uint32_t o = global_word(memory, kSuspendedList); o != 0;) {
    const std::uint32_t next = word_at(memory, o + kNext);
    if (half_at(memory, o + kNodeIndex) == node) thiscall(kUnSuspend, o);
    o = next;
  }
}

// 0x4C5C70 TRG_ApplyActivationOrSuspendList
void WorldKit::trg_apply_activation_or_suspend_list(std::uint32_t list, std::uint32_t mode) {
  auto& memory = bridge.memory;
  if (mode != kActivate && mode != kSuspend) {
    trig_stamp(1335, false);
    bridge.services.assert_failed(0x547B00);
  }
  trig_stamp(1344, false);
  const std::uint32_t count = list_count(memory, list);
  if (count == 0) {
    bridge.services.assert_failed(0x547AC0);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t n = half_at(memory, list + 2 + 2 * i);
    const std::optional<std::uint32_t> type = node_type(memory, n);
    if (!type || !made_object_type(*type)) continue;
    // Suspending has to search both live lists, while waking searches the one suspended list,
    // wherever the object came from.
    if (mode == kSuspend) {
      trg_suspend_object_by_node(kObjectListA, n);
      trg_suspend_object_by_node(kObjectListB, n);
    } else {
      send_unsuspend(n);
    }
  }
}

// 0x4C77F0 TRG_SendVisible
void WorldKit::trg_send_visible(std::uint32_t index, std::uint32_t visible) {
  auto& memory = bridge.memory;
  const std::uint32_t skater = global_word(memory, trigger_words::kTriggeringSkater);
  std::uint32_t bits = kBothViews;
  // With one player, or with no triggering skater, the change applies to both views. Otherwise the
  // skater at the head of the skater list changes the first view and any other skater the second.
  if (skater != 0 && global_word(memory, trigger_words::kPlayerCount) != 1) {
    bits = skater == global_word(memory, trigger_words::kSkaterList) ? kFirstView : kSecondView;
  }
  const auto apply = [&](std::uint32_t flags) {
    const std::uint32_t value = half_at(memory, flags);
    // Hiding sets the view bits and showing clears them, leaving the rest alone. Flags 0x0100
    // hidden in both views become 0x0141; shown again in the first view alone they become 0x0101.
    set_half_at(memory, flags, visible == 0 ? value | bits : value & ~bits);
  };
  trig_stamp(978, false);
  if (!trigger_node(index, 0x547F1C)) return;
  const std::uint32_t links = trg_get_node_links(index);
  const std::uint32_t count = list_count(memory, links);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t n = half_at(memory, links + 2 + 2 * i);
    const std::optional<std::uint32_t> type = node_type(memory, n);
    // The low byte alone decides here, so a type of 0x010C is handled as 12;
    // trg_send_kill_from_node compares the whole type instead.
    const std::uint32_t kind = type ? (*type & 0xFF) : 0xFF;  // a node outside the table has no rule
    if (kind == 2 || kind == 9 || kind == 12 || kind == 14) {
      const std::uint32_t item = bridge.engine_value(kFindEnviroItem, {trig_enviro_checksum(node_address(memory, n))});
      if (item != 0) apply(item + kFlags);
    } else if (kind == trigger::kPowerupNode) {
      for (std::uint32_t o = global_word(memory, kPowerupList); o != 0; o = word_at(memory, o + kNext)) {
        if (half_at(memory, o + kNodeIndex) == n) {
          apply(o + kFlags);
          // Just the first powerup carrying this node index is changed, unlike the object walks,
          // which go through the whole list.
          break;
        }
      }
    } else {
      trig_stamp(1084, false);
      bridge.services.assert_failed(0x547F00);
    }
  }
}

// 0x4C7A00 TRG_SendKillFromNode
void WorldKit::trg_send_kill_from_node(std::uint32_t index, std::uint32_t mode) {
  auto& memory = bridge.memory;
  trig_stamp(1097, false);
  if (!trigger_node(index, 0x547F3C)) return;
  const std::uint32_t skater = global_word(memory, trigger_words::kTriggeringSkater);
  const std::uint32_t links = trg_get_node_links(index);
  const std::uint32_t count = list_count(memory, links);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t n = half_at(memory, links + 2 + 2 * i);
    const std::optional<std::uint32_t> type = node_type(memory, n);
    if (!type) continue;
    switch (*type) {
      case trigger::kObjectNode: {
        // A platform that bounces takes the place of the kill: one bounce is enough to spare the
        // node's objects in both lists.
        bool bounced = false;
        for (std::uint32_t o = global_word(memory, kObjectListB); o != 0; o = word_at(memory, o + kNext)) {
          const std::uint32_t platform = word_at(memory, o + kPlatformFlags);
          if (half_at(memory, o + kNodeIndex) != n || (half_at(memory, o + kFlags) & 0x100) == 0 || (platform & 0x10) == 0) {
            continue;
          }
          // This flag is set before the 0x20 platform test, so a platform with that bit is still
          // flagged. It does not count as bounced, though, and is killed below if no other object
          // of the node bounced.
          set_half_at(memory, o + kFlags, half_at(memory, o + kFlags) | 0x20);
          if ((platform & 0x20) != 0) continue;
          // The object's node index equals the linked node here, so this pulses the links of the
          // linked node, not those of the node that sent the kill.
          trg_execute_command_list(trg_get_node_links(half_at(memory, o + kNodeIndex)));
          set_byte_at(memory, o + kPlatformMarked, 1);
          thiscall(kPlatformBounce, o, {skater, skater + 0x4C});
          bounced = true;
        }
        if (!bounced) {
          kill_in_list(n, global_word(memory, kObjectListA), mode);
          kill_in_list(n, global_word(memory, kObjectListB), mode);
        }
        break;
      }
      case 2:
      case 9: {
        const std::uint32_t item = bridge.engine_value(kFindEnviroItem, {trig_enviro_checksum(node_address(memory, n))});
        if (item == 0) break;
        // Mode 1 hits the item; any other mode hides it by setting the same two view bits that
        // trg_send_visible uses. Both fit in the low byte, so a byte write is enough.
        if (mode == 1) {
          bridge.engine(kHitEnvItem, {item, 0, 0xFFFF});
        } else {
          set_byte_at(memory, item + kFlags, byte_at(memory, item + kFlags) | kBothViews);
        }
        break;
      }
      case trigger::kLightNode:
      case trigger::kPulsedLightNode:
        for (std::uint32_t b = global_word(memory, kBitList); b != 0; b = word_at(memory, b + kBitNext)) {
          if (byte_at(memory, b + kBitKind) == kNodeLightBit && half_at(memory, b + kBitNode) == n) {
            thiscall(kBitDie, b);
            // Leaving the loop right after the call means the light's next link is not read once
            // it has been told to die.
            break;
          }
        }
        break;
      case 10:
      case 11:
        bridge.engine(kRailClear, {n});
        break;
      default:
        break;
    }
  }
}

// 0x4C7BF0 KillInList
void WorldKit::kill_in_list(std::uint32_t node, std::uint32_t first, std::uint32_t mode) {
  // Mode 1 makes virtual call 6 with the object's kill word, mode 0 makes virtual call 2, and
  // other modes leave the objects untouched. Every object with the node index is handled.
  auto& memory = bridge.memory;
  for (std::uint32_t o = first; o != 0; o = word_at(memory, o + kNext)) {
    if (half_at(memory, o + kNodeIndex) != node) continue;
    if (mode == 1) {
      // The stored 16 bits are signed and must be widened as such: 0xFFFF is passed as 0xFFFFFFFF,
      // that is -1, and not as 65535.
      const auto word = static_cast<std::uint32_t>(static_cast<std::int16_t>(half_at(memory, o + kKillWord)));
      bridge.virtual_call(o, 6, {word, kKillTarget, 0});
    } else if (mode == 0) {
      bridge.virtual_call(o, 2);
    }
  }
}

}  // namespace plankrun::runtime::worldkit

// The base fields and variables of the object scripts: the numbered parts
// of a baddy record (and of the platform that begins with one) that a
// script writes with a field word and reads with a variable word, and the
// variables that measure the first skater from the object.

#include <algorithm>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/object_script.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_half;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;
using namespace baddy;
using namespace script;

constexpr std::uint32_t kFindModelIndex = 0x4B1DE0;  // PSX_FindModelIndexByChecksum
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;    // TRG_GetNodeLinks
constexpr std::uint32_t kXzDistance = 0x4C95E0;      // Utils_XZDist
constexpr std::uint32_t kLineOfSight = 0x4CA0C0;     // Utils_LineOfSight
constexpr std::uint32_t kWord561CFC = 0x561CFC;

// Retail assertion texts.
constexpr std::uint32_t kTableIndexText = 0x5243FC;
constexpr std::uint32_t kTableAIndexText = 0x524428;
constexpr std::uint32_t kUnknownFieldText = 0x5243E4;
constexpr std::uint32_t kNoNodeText = 0x52447C;
constexpr std::uint32_t kVariable212EText = 0x5244A4;
constexpr std::uint32_t kUnknownVariableText = 0x524448;

// Cap for the distance variable, and its answer when there is no skater, so a missing skater reads
// as far away. As 8191 it stays positive when compare() sign-extends the low 16 bits.
constexpr std::uint32_t kFarthest = 0x1FFF;
constexpr std::uint32_t kGroundSpriteFlag = 0x08;

}  // namespace

// 0x4027F0 TRG_ApplyScriptFieldWord
void WorldKit::base_script_field(std::uint32_t object, std::uint32_t word) {
  // Each case must consume exactly its own operand words, because the cursor it leaves is where
  // the script resumes. ScriptCommands::arithmetic lays the operands in scratch first and the new
  // value after them, so an indexed field has to read its index before its value.
  auto& memory = bridge.memory;
  const auto half = [&](std::uint32_t offset) { set_half_at(memory, object + offset, script_raw(object) & 0xFFFF); };
  switch (word) {
    case 0x2100: half(kHitPoints); return;
    case 0x2101: half(kClassWord); return;
    case 0x2114: half(kWord1BC); return;
    case 0x2115: half(kWord1BE); return;
    case 0x2120: {
      // Just the low byte selects the entry: a word of 0x0203 gives index 3. The variable of the
      // same number masks alike, so both reach the same entry.
      const std::uint32_t k = script_raw(object) & 0xFF;
      baddy_stamp(172);
      const bool inside = k < kTableEntries;
      if (!inside) bridge.services.assert_failed(kTableIndexText);
      // The value is read even when the index was refused; otherwise the cursor would stop on it
      // and the script would run it as a command.
      const std::uint32_t value = script_operand(object);
      if (inside) set_half_at(memory, object + kTableB + 2 * k, value & 0xFFFF);
      return;
    }
    case 0x2121:
      // Widened with its sign to a full word: 0xFFFE is stored as 0xFFFFFFFE, that is -2.
      set_word_at(memory, object + kWord108, static_cast<std::uint32_t>(static_cast<std::int16_t>(script_raw(object))));
      return;
    case 0x2122: half(kWord1AC); return;
    case 0x2125: {
      // Two statements fix the order, index then value, and both are consumed before the check can
      // return. Here the whole index word is tested, not its low byte.
      const std::uint32_t k = script_raw(object);
      const std::uint32_t value = script_raw(object);
      baddy_stamp(1385);
      if (k >= kTableEntries) {
        bridge.services.assert_failed(kTableAIndexText);
        return;
      }
      set_half_at(memory, object + kTableA + 2 * k, value);
      return;
    }
    case 0x212C: set_byte_at(memory, object + kSignalCounter, script_raw(object) & 0xFF); return;
    case 0x212D: set_byte_at(memory, object + kHitCounter, script_raw(object) & 0xFF); return;
    // The operand is dropped, but reading it keeps the cursor in step.
    case 0x212E: script_raw(object); return;
    case 0x212F: {
      const std::uint32_t checksum = script_aligned_word(object);
      const std::uint32_t model =
          bridge.engine_value(kFindModelIndex, {checksum, byte_at(memory, object + record::kModelSlot)});
      set_half_at(memory, object + record::kModelIndex, model & 0xFFFF);
      return;
    }
    case 0x2131: {
      // One bit changes and the rest of the half-word is kept: 0x0041 becomes 0x0049 for a nonzero
      // operand, and zero turns it back.
      const std::uint32_t flags = half_at(memory, object + record::kFlags);
      set_half_at(memory, object + record::kFlags,
                  script_raw(object) != 0 ? flags | kGroundSpriteFlag : flags & ~kGroundSpriteFlag);
      return;
    }
    case 0x2135: script_aligned_word(object); return;
    case 0x2140:
    case 0x2141:
    case 0x2142: {
      // Whole units become fixed point with 12 fraction bits, and the word number picks the axis:
      // 0x2141 with operand 0xFFFF stores -4096 at offset 4.
      const auto units = static_cast<std::int16_t>(script_operand(object) & 0xFFFF);
      set_word_at(memory, object + record::kPosition + 4 * (word - 0x2140), static_cast<std::uint32_t>(units) * 4096u);
      return;
    }
    default:
      // No operand is consumed, since the length of an unknown field can't be known; the script
      // resumes at the word right after it.
      baddy_stamp(1434);
      bridge.services.assert_failed(kUnknownFieldText);
      return;
  }
}

// 0x402BB0 TRG_GetScriptVariable
std::uint32_t WorldKit::base_script_variable(std::uint32_t object, std::uint32_t word) {
  // Reading a variable may move the cursor past its operands. ScriptCommands::arithmetic measures
  // that movement to learn which words to copy for the write back.
  auto& memory = bridge.memory;
  // Zero when the list is empty, so each case that measures the skater tests it before use.
  const std::uint32_t skater = global_word(memory, kSkaterList);
  const std::uint32_t position = object + record::kPosition;
  switch (word) {
    case 0x2100: return half_at(memory, object + kHitPoints);
    case 0x2120: {
      const std::uint32_t k = script_raw(object) & 0xFF;
      baddy_stamp(173);
      if (k >= kTableEntries) {
        bridge.services.assert_failed(kTableIndexText);
        return 0;
      }
      return half_at(memory, object + kTableB + 2 * k);
    }
    case 0x2129: return rnd(script_raw(object));
    case 0x212A: {
      baddy_stamp(1567);
      // 0xFFFF marks an object without a node; after the assertion it is still returned as it
      // stands.
      const std::uint32_t node = half_at(memory, object + record::kNodeIndex);
      if (node == 0xFFFF) bridge.services.assert_failed(kNoNodeText);
      return node;
    }
    case 0x212B: {
      const std::uint32_t links = bridge.engine_value(kGetNodeLinks, {script_value(object) & 0xFFFF});
      // A null list and a leading zero half-word both give 0; otherwise the answer is the
      // half-word that follows the first.
      if (links == 0 || half_at(memory, links) == 0) return 0;
      return half_at(memory, links + 2);
    }
    case 0x212C: return byte_at(memory, object + kSignalCounter);
    case 0x212D: return byte_at(memory, object + kHitCounter);
    case 0x212E:
      baddy_stamp(1485);
      bridge.services.assert_failed(kVariable212EText);
      return 0;
    case 0x2132:
      if (skater == 0) return kFarthest;
      return std::min(bridge.engine_value(kXzDistance, {position, skater + record::kPosition}), kFarthest);
    case 0x2133: {
      if (skater == 0) return 0;
      // The sight line starts from a scratch copy of the position, leaving the object unmoved. The
      // signed height is scaled to fixed point and subtracted from the second coordinate: 100
      // lowers it by 409600.
      const std::int32_t eye = short_at(memory, object + kEyeHeight);
      set_word_at(memory, kScratchEye, word_at(memory, position));
      set_word_at(memory, kScratchEye + 4, word_at(memory, position + 4) - static_cast<std::uint32_t>(eye) * 4096u);
      set_word_at(memory, kScratchEye + 8, word_at(memory, position + 8));
      return bridge.engine_value(kLineOfSight, {kScratchEye, skater + record::kPosition},
                                 guest_bytes(memory, kScratchEye, kScratchEye + 12));
    }
    case 0x2136: return global_half(memory, kWord561CFC);
    case 0x2140:
    case 0x2141:
    // The shift rounds down, not toward zero: 6144 reads as 1 and -6144 as -2. compare() keeps 16
    // bits, so a coordinate of 40000 units would test as -25536.
    case 0x2142: return static_cast<std::uint32_t>(int_at(memory, position + 4 * (word - 0x2140)) >> 12);
    case 0x2150:
    case 0x2151:
    case 0x2152:
      // Without a skater the coordinate reads 0, which a script can't tell from a skater standing
      // at 0.
      if (skater == 0) return 0;
      return static_cast<std::uint32_t>(int_at(memory, skater + record::kPosition + 4 * (word - 0x2150)) >> 12);
    default:
      baddy_stamp(1589);
      bridge.services.assert_failed(kUnknownVariableText);
      return 0;
  }
}

}  // namespace plankrun::runtime::worldkit

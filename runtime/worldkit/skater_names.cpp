// The skater's name table: up to 100 entries that count how often a text was
// added, kept by the text's hash (so texts of one hash share an entry). The
// table is the last 804 bytes of the skater record.

#include <bit>

#include "runtime/bridge/retail_checks.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace skater_object;

constexpr std::uint32_t kEntrySize = 8;
constexpr std::uint32_t kUses = 4;  // u16 inside an entry

std::uint32_t entry(std::uint32_t index) { return kNames + kEntrySize * index; }

}  // namespace

// 0x46CDF0 Skater_NameHash
std::uint32_t WorldKit::name_hash(std::uint32_t text, std::uint32_t seed) {
  std::uint32_t hash = seed & 1;
  // A text without a NUL ends the walk once it has covered the address space.
  BoundedLoop loop("Skater_NameHash", "bytes of a name", 0x100000000ull);
  for (std::uint32_t address = text;; ++address) {
    loop.step();
    const std::uint32_t c = guest::read_scalar<std::uint8_t>(bridge.memory, address);
    if (c == 0) return hash;
    hash = std::rotl(hash, 1) ^ c;
  }
}

// 0x46CE20 Skater_NameFind
std::int32_t WorldKit::name_find(std::uint32_t skater, std::uint32_t text, std::uint32_t seed) {
  const SkaterFields s(bridge.memory, skater);
  const std::uint32_t hash = name_hash(text, seed);
  const std::int32_t count = s.i32(kNameCount);
  for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(kNameEntries); ++i) {
    if (s.u32(entry(i)) == hash) return i;
  }
  return -1;
}

// 0x46CE70 Skater_NameAdd
std::uint32_t WorldKit::name_add(std::uint32_t skater, std::uint32_t text, std::uint32_t seed) {
  const SkaterFields s(bridge.memory, skater);
  std::int32_t index = name_find(skater, text, seed);
  if (index < 0) {
    const std::int32_t count = s.i32(kNameCount);
    if (count > 99) {
      bridge.services.assert_failed(kNamesFullText);
      index = 0;
    } else {
      index = count < 0 ? 0 : count;
      s.set32(kNameCount, index + 1);
    }
    s.set32(entry(index), name_hash(text, seed));
    s.set16(entry(index) + kUses, 0);
  }
  const std::uint32_t uses = (s.u16(entry(index) + kUses) + 1) & 0xFFFF;
  s.set16(entry(index) + kUses, uses);
  return uses;
}

// 0x46CF20 Skater_NameRelease
void WorldKit::name_release(std::uint32_t skater, std::uint32_t text, std::uint32_t seed) {
  const SkaterFields s(bridge.memory, skater);
  const std::int32_t index = name_find(skater, text, seed);
  if (index < 0) {
    bridge.services.assert_failed(kNameMissingText);
    return;
  }
  const std::uint32_t uses = s.u16(entry(index) + kUses);
  if (uses == 0) bridge.services.assert_failed(kNameUnusedText);
  s.set16(entry(index) + kUses, uses - 1);
}

// 0x46CFE0 Skater_NameCount
std::uint32_t WorldKit::name_count(std::uint32_t skater, std::uint32_t text, std::uint32_t seed) {
  const std::int32_t index = name_find(skater, text, seed);
  return index < 0 ? 0 : SkaterFields(bridge.memory, skater).u16(entry(index) + kUses);
}

// 0x46CE60 Skater_NameReset
void WorldKit::name_reset(std::uint32_t skater) { SkaterFields(bridge.memory, skater).set32(kNameCount, 0u); }

}  // namespace plankrun::runtime::worldkit

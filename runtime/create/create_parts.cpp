// Body parts and groups of a custom skater: which part group a part name
// belongs to, which texture row a name has in a group, and the part map that
// puts each visible model of the definition region into one of the model's
// 19 part slots.
#include <array>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/create_parts.h"
#include "runtime/create/custom_model_layout.h"

namespace plankrun::runtime::create {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace model;

constexpr std::uint32_t kPartGroups = 0x525DB0;  // four 0-ended lists of name addresses
// The names of part slots 0..3, in the order they are tested.
constexpr std::array<std::uint32_t, 4> kSlotNames = {0x525F70, 0x525FD0, 0x525FC8, 0x525FD8};
// Slots 0 to 3 are reserved for the four names above, so numbering of the unnamed parts starts
// here and offers slots 4 to 18, fifteen in all.
constexpr std::uint32_t kFirstFreeSlot = 4;
constexpr std::uint32_t kLastSlot = kPartSlots - 1;

constexpr std::uint32_t kAssertNullName = 0x526048, kAssertNoGroup = 0x526038;
constexpr std::uint32_t kAssertGroupRange = 0x526204, kAssertNullTextureName = 0x5261F4;
constexpr std::uint32_t kAssertNoRegion = 0x526274, kAssertNoDatabase = 0x5262C4;
constexpr std::uint32_t kAssertNoCounter = 0x526398, kAssertSlotRange = 0x526388;
constexpr std::uint32_t kAssertNoMap = 0x5263A8;

}  // namespace

// Stops at the first differing byte or at a NUL shared by both. A string that is a prefix of the
// other sorts first, because its NUL is the smaller byte: "ab" against "abc" gives -1. There is no
// length limit, so both strings must be terminated.
int CreateParts::compare(std::uint32_t a, std::uint32_t b) const {
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t x = byte_at(bridge.memory, a + i), y = byte_at(bridge.memory, b + i);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

std::int32_t CreateParts::group_index(std::uint32_t name) {
  if (name == 0) bridge.services.assert_failed(kAssertNullName);
  // The lists lie back to back with no table of starts, so this one cursor runs on through all
  // groups and is not reset between them.
  std::uint32_t entry = kPartGroups;
  for (std::int32_t group = 0; group < static_cast<std::int32_t>(database::kGroups); ++group) {
    for (;; entry += 4) {
      const std::uint32_t listed = word_at(bridge.memory, entry);
      if (listed == 0) break;
      if (compare(listed, name) == 0) return group;
    }
    // Steps over the 0 word that ended this list. Without it the next group would stop at once on
    // the same terminator.
    entry += 4;
  }
  bridge.services.assert_failed(kAssertNoGroup);
  return -1;
}

// Scans the rows of one group in order and returns the first whose text equals the name byte for
// byte, so a duplicate further down is not reached. A name that is not found is an ordinary result
// and raises no assertion.
std::int32_t CreateParts::find_body_group(std::uint32_t db, std::uint32_t name, std::uint32_t group) {
  if (group >= database::kGroups) {
    // No row table outside the four groups: nothing is read past the database.
    bridge.services.assert_failed(kAssertGroupRange);
    return -1;
  }
  if (name == 0) bridge.services.assert_failed(kAssertNullTextureName);
  std::uint32_t rows = word_at(bridge.memory, db + database::kGroupTextureCount + 4 * group);
  if (rows > database::kRowsPerGroup) rows = database::kRowsPerGroup;  // the table holds 16 rows
  for (std::uint32_t r = 0; r < rows; ++r) {
    if (compare(texture_row(db, r, group), name) == 0) return static_cast<std::int32_t>(r);
  }
  return -1;
}

std::int32_t CreateParts::checked_region(std::uint32_t skater) {
  const std::int32_t region = int_at(bridge.memory, skater + skater::kRegion);
  // The assertion only reports: -1 is still handed back to the caller.
  if (region == -1) bridge.services.assert_failed(kAssertNoRegion);
  return region;
}

std::uint32_t CreateParts::region_record(std::uint32_t skater) {
  return model::region_record(word_at(bridge.memory, skater + skater::kRegion));
}

void CreateParts::free_palettes(std::uint32_t skater) {
  const std::uint32_t buffer = word_at(bridge.memory, skater + skater::kTextureBuffer);
  if (buffer != 0) {
    bridge.services.note("mem_delete", {buffer}, {});
    // Clearing the word keeps a second call from deleting the same buffer again.
    set_word_at(bridge.memory, skater + skater::kTextureBuffer, 0);
  }
  // Done even when there was no buffer, so no slot keeps a table address after this call.
  for (std::uint32_t i = 0; i < kTextureSlots; ++i) set_word_at(bridge.memory, skater + skater::kHsvTables + 4 * i, 0);
}

// Tests the fixed names first and takes a number from the counter only when none matches. Named
// parts therefore leave the counter alone, and two parts with the same fixed name get the same
// slot.
std::uint32_t CreateParts::classify(std::uint32_t skater, std::uint32_t part, std::uint32_t& counter) {
  const std::uint32_t db = word_at(bridge.memory, skater + skater::kPartDatabase);
  const std::uint32_t name = part_record(db, part) + part::kName;
  for (std::uint32_t slot = 0; slot < kSlotNames.size(); ++slot) {
    if (compare(name, kSlotNames[slot]) == 0) return slot;
  }
  const std::uint32_t slot = counter;
  if (slot > kLastSlot) bridge.services.assert_failed(kAssertSlotRange);
  // The counter moves on even past the last slot, and the number is still returned. Starting from
  // 4, the sixteenth unnamed part gets 19, so a caller must check the range before using it as an
  // index.
  counter += 1;
  return slot;
}

std::uint32_t CreateParts::classify_part(std::uint32_t skater, std::uint32_t part, std::uint32_t counter) {
  if (word_at(bridge.memory, skater + skater::kPartDatabase) == 0) bridge.services.assert_failed(kAssertNoDatabase);
  if (counter == 0) bridge.services.assert_failed(kAssertNoCounter);
  // The guest counter is worked on as a host copy and written back afterwards, which lets this
  // routine and build_part_map share one slot rule.
  std::uint32_t value = word_at(bridge.memory, counter);
  const std::uint32_t slot = classify(skater, part, value);
  set_word_at(bridge.memory, counter, value);
  return slot;
}

void CreateParts::build_part_map(std::uint32_t skater, std::uint32_t map) {
  if (map == 0) bridge.services.assert_failed(kAssertNoMap);
  const std::uint32_t db = word_at(bridge.memory, skater + skater::kPartDatabase);
  if (db == 0) bridge.services.assert_failed(kAssertNoDatabase);
  const std::uint32_t definition = model::region_record(word_at(bridge.memory, db + database::kDefinitionRegion));
  const std::uint32_t models = half_at(bridge.memory, definition + region::kModelCount);
  const std::uint32_t table = word_at(bridge.memory, definition + region::kModelTable);
  std::uint32_t counter = kFirstFreeSlot;
  // The index i serves both as the model number in the definition region and as the number of the
  // part record, so the two must be in the same order.
  for (std::uint32_t i = 0; i < models; ++i) {
    if (i >= kMapEntries) {
      // The map and the part records end at 120: later models stay unmapped.
      bridge.services.assert_failed(kAssertSlotRange);
      return;
    }
    const std::uint32_t entry = map + 8 * i;
    set_word_at(bridge.memory, entry, i);
    // Starts as -1 so that a hidden model, or one that gets no slot, still has an entry that says
    // it is unmapped.
    set_word_at(bridge.memory, entry + 4, 0xFFFFFFFF);
    const std::uint32_t m = word_at(bridge.memory, table + 4 * i);
    // Hidden models are skipped before classify runs, so they use up no free slot.
    if ((byte_at(bridge.memory, m + psx_model::kFlags) & psx_model::kHidden) != 0) continue;
    const std::uint32_t slot = classify(skater, i, counter);
    // A slot past the 19 has no part-order word and no model slot: the part stays out.
    if (slot > kLastSlot) continue;
    set_word_at(bridge.memory, entry + 4, slot);
    // The part order is indexed by part slot, not by model number, and holds the animation slot
    // from the part record. If two models share a slot, the later one's value stays.
    set_word_at(bridge.memory, skater + skater::kPartOrder + 4 * slot,
                word_at(bridge.memory, part_record(db, i) + part::kAnimationSlot));
  }
}

}  // namespace plankrun::runtime::create

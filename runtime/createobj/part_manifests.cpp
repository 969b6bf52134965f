// The three passes that fill a part database: the part manifest's parts and
// their groups' texture rows, the animation slot of each part from the slot
// manifest, and the material checksums of each part's model.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::half_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

constexpr std::uint32_t kLoadPartManifest = 0x4B47A0;  // PlayerSpool_LoadPartManifest
constexpr std::uint32_t kFindNoCase = 0x4B82B0;        // String_FindNoCase
constexpr std::uint32_t kAnimationSlots = kPartSlots;

constexpr std::uint32_t kAssertGroupFull = 0x526058, kAssertSlotCount = 0x5260BC, kAssertNoSlot = 0x52609C;
constexpr std::uint32_t kAssertPartCount = 0x5261CC, kAssertNoRegion = 0x5261C0;
constexpr std::uint32_t kAssertTooManyChecksums = 0x52619C, kAssertNoChecksums = 0x52618C;

// The entries a manifest table holds: the loader is told 120 at most.
std::uint32_t bounded(std::uint32_t count) { return std::min(count, database::kPartLimit); }

}  // namespace

// With a host, the engine call itself fills the count word and the tables, and the service value
// is the manifest's block. Without one, the recorded values are written to the same addresses
// here, so callers read one layout either way. The name words are addresses of strings, and both
// callers hand the block to delete_block only after their last read through them.
std::uint32_t CreateObjKit::load_manifest(std::uint32_t manifest, std::uint32_t names, std::uint32_t textures,
                                          std::uint32_t count_word) {
  const std::string name = bridge.memory.cstring(manifest, kNameLimit);
  bridge.engine(kLoadPartManifest, {manifest, names, textures, count_word, database::kPartLimit}, name);
  const std::string service = pcplatform::engine_service_name(kLoadPartManifest);
  if (bridge.services.host != nullptr) return bridge.services.value(service, 0);
  // Scripted replay: the count, the names, the texture names, then the block.
  const std::uint32_t count = bounded(bridge.services.value(service, 0));
  // All replayed values share one service name, so only the order of the reads tells a count from
  // a name or the block. The count is cut to the limit before the loops use it as their length.
  set_word_at(bridge.memory, count_word, count);
  for (std::uint32_t i = 0; i < count; ++i) set_word_at(bridge.memory, names + 4 * i, bridge.services.value(service, 0));
  // A zero `textures` means the caller wants no texture names. The replay then reads none, and the
  // next value is already the block.
  if (textures != 0) {
    for (std::uint32_t i = 0; i < count; ++i) {
      set_word_at(bridge.memory, textures + 4 * i, bridge.services.value(service, 0));
    }
  }
  return bridge.services.value(service, 0);
}

// Each manifest entry becomes the part record of the same index: its name is copied, its group
// comes from that name, and its texture is looked up among the group's rows or added as a new one.
// This has to run before find_animation_indexes, which reads the part count and names left here.
void CreateObjKit::process_spooler_entry(std::uint32_t db, std::uint32_t manifest) {
  auto& memory = bridge.memory;
  set_word_at(memory, db + database::kPartCount, 0);
  // New rows are numbered from these counters, so they must start at 0, or a second fill would
  // continue behind the rows of the first.
  for (std::uint32_t g = 0; g < database::kGroups; ++g) set_word_at(memory, db + database::kGroupTextureCount + 4 * g, 0);
  const std::uint32_t block =
      load_manifest(manifest, scratch::kManifestNames, scratch::kManifestTextures, db + database::kPartCount);
  // With a host the count word was written by the engine call and not cut by load_manifest, so the
  // loop length is bounded again.
  const std::uint32_t count = bounded(word_at(memory, db + database::kPartCount));
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t record = part_record(db, i);
    copy_string_into(record + part::kName, word_at(memory, scratch::kManifestNames + 4 * i),
                             kTextureNameSize);
    // The group is looked up by the name in the record, so the copy above has to come first.
    const std::int32_t group = parts.group_index(record + part::kName);
    const std::uint32_t texture = word_at(memory, scratch::kManifestTextures + 4 * i);
    std::int32_t row = parts.find_body_group(db, texture, static_cast<std::uint32_t>(group));
    // Only a miss in a valid group opens a row. The range test also protects the counter's
    // address, as a negative group cast to unsigned would point outside the counters. With 3 rows
    // in use, the new texture goes to row 3 and the counter becomes 4.
    if (row == -1 && group >= 0 && group < static_cast<std::int32_t>(database::kGroups)) {
      const std::uint32_t counter = db + database::kGroupTextureCount + 4 * static_cast<std::uint32_t>(group);
      const std::uint32_t rows = word_at(memory, counter);
      if (rows < database::kRowsPerGroup) {
        set_word_at(memory, counter, rows + 1);
        copy_string_into(texture_row(db, rows, static_cast<std::uint32_t>(group)), texture,
                                 kTextureNameSize);
        row = static_cast<std::int32_t>(rows);
      } else {
        bridge.services.assert_failed(kAssertGroupFull);  // a 17th texture of the group is not stored
      }
    }
    // Both words are stored whatever the lookups gave, so a record can hold a negative group or
    // row -1.
    set_word_at(memory, record + part::kGroup, static_cast<std::uint32_t>(group));
    set_word_at(memory, record + part::kTextureRow, static_cast<std::uint32_t>(row));
  }
  delete_block(block);
}

// Each slot name of the slot manifest is tried against each part name, and the index of the
// matching slot is stored in the part's record. Loading overwrites the name table that
// process_spooler_entry used.
void CreateObjKit::find_animation_indexes(std::uint32_t db, std::uint32_t manifest) {
  auto& memory = bridge.memory;
  set_word_at(memory, scratch::kAnimationCount, 0);
  const std::uint32_t block = load_manifest(manifest, scratch::kManifestNames, 0, scratch::kAnimationCount);
  const std::uint32_t slots = bounded(word_at(memory, scratch::kAnimationCount));
  if (slots != kAnimationSlots) bridge.services.assert_failed(kAssertSlotCount);
  const std::uint32_t count = bounded(word_at(memory, db + database::kPartCount));
  for (std::uint32_t p = 0; p < count; ++p) {
    const std::uint32_t name = part_record(db, p) + part::kName;
    std::int32_t slot = -1;
    for (std::uint32_t i = 0; i < slots; ++i) {
      const std::uint32_t slot_name = word_at(memory, scratch::kManifestNames + 4 * i);
      // The search does not stop at a match, so the last one wins: if slots 2 and 7 both match, 7
      // is stored.
      if (bridge.engine_value(kFindNoCase, {slot_name, name}, memory.cstring(slot_name, kNameLimit)) != 0) {
        slot = static_cast<std::int32_t>(i);
      }
    }
    set_word_at(memory, part_record(db, p) + part::kAnimationSlot, static_cast<std::uint32_t>(slot));
    if (slot == -1) bridge.services.assert_failed(kAssertNoSlot);
  }
  delete_block(block);
}

// Model h of the region belongs to part record h. Its checksums are gathered in the first scratch
// list and then copied to the record, so whatever that list held before is lost.
std::uint32_t CreateObjKit::build_checksums(std::uint32_t db, std::uint32_t r) {
  auto& memory = bridge.memory;
  const std::uint32_t parts_in_use = word_at(memory, db + database::kPartCount);
  if (parts_in_use != half_at(memory, r + region::kModelCount)) bridge.services.assert_failed(kAssertPartCount);
  if (r == 0) bridge.services.assert_failed(kAssertNoRegion);
  // Only models that both the region and the part records have.
  const std::uint32_t models = std::min({parts_in_use, half_at(memory, r + region::kModelCount), database::kPartLimit});
  const std::uint32_t table = word_at(memory, r + region::kModelTable);
  std::int32_t total = 0;
  for (std::uint32_t h = 0; h < models; ++h) {
    // collect_checksums appends to the list, so without this reset each part would also get the
    // checksums of the parts before it.
    set_word_at(memory, scratch::kFirstCount, 0);
    collect_checksums(db, r, word_at(memory, table + 4 * h), scratch::kFirstList, scratch::kFirstCount);
    std::int32_t found = int_at(memory, scratch::kFirstCount);
    // The total is taken before the cut below and counts a checksum once for each part that uses
    // it.
    total += found;
    if (found > static_cast<std::int32_t>(database::kChecksumsPerPart)) {
      bridge.services.assert_failed(kAssertTooManyChecksums);  // a sixth checksum is not stored
      found = database::kChecksumsPerPart;
    }
    const std::uint32_t record = part_record(db, h);
    // Of 7 checksums found, the first 5 in face order are copied and the stored count is 5. Words
    // of the record behind that count keep their old content.
    for (std::int32_t i = 0; i < found; ++i) {
      const std::uint32_t at = 4 * static_cast<std::uint32_t>(i);
      set_word_at(memory, record + part::kChecksums + at, word_at(memory, scratch::kFirstList + at));
    }
    set_word_at(memory, record + part::kChecksumCount, static_cast<std::uint32_t>(found));
  }
  if (total <= 0) bridge.services.assert_failed(kAssertNoChecksums);
  // This is the database's own part count, not the possibly smaller number of models walked.
  return parts_in_use;
}

}  // namespace plankrun::runtime::createobj

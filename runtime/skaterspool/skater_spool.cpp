// The spool's per-character slots: model buffers, face images, part orders,
// and installing a model into a PSX region.

#include "runtime/skaterspool/skater_spool.h"

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/skaterspool/spool_layout.h"

namespace plankrun::runtime::skaterspool {

using namespace layout;

// Reports a character outside 0..19 to the assertion service and returns false. The caller must
// still give up by itself, because control comes back here after the report.
bool SkaterSpool::character_checked(std::int32_t character) {
  if (in_characters(character)) return true;
  bridge.services.assert_failed(kCharacterRange);
  return false;
}

bool SkaterSpool::is_custom(std::int32_t character) const {
  if (!in_characters(character)) return false;
  // Records lie 368 bytes apart, so character 3 has its record at 0x53A3B8 + 1104 = 0x53A808. The
  // range test above has to come first, since a negative number would wrap in this unsigned sum.
  const std::uint32_t record = kCharacterRecords + kCharacterSize * static_cast<std::uint32_t>(character);
  return (get<std::uint32_t>(record + kFlagsOffset) & kCustomFlag) != 0;
}

void SkaterSpool::set_slot_buffer(std::uint32_t spool, std::int32_t character, std::uint32_t buffer) {
  // A character past the table has no slot: its word would lie in the part table.
  if (!character_checked(character)) return;
  const std::uint32_t old = get<std::uint32_t>(word_of(spool, kBuffers, character));
  // The old buffer is freed before its word is overwritten, so the slot is the owner of what it
  // holds. Passing 0 evicts the model; a new buffer must not be the one already held.
  if (old != 0) bridge.services.note("mem_delete", {old}, {});
  put<std::uint32_t>(word_of(spool, kBuffers, character), buffer);
}

std::uint32_t SkaterSpool::preview(std::uint32_t spool, std::int32_t character) {
  return character_checked(character) ? get<std::uint32_t>(word_of(spool, kFaces, character)) : 0;
}

bool SkaterSpool::slot_usable(std::uint32_t spool, std::int32_t character) {
  if (!character_checked(character)) return false;
  return get<std::uint32_t>(word_of(spool, kBuffers, character)) != 0 || is_custom(character);
}

// Counts buffer words that are set, not the loaded flags, so a character without a buffer does not
// count whatever its flag says. load_resources decides by this number whether to evict.
std::int32_t SkaterSpool::loaded_count(std::uint32_t spool) const {
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < kCharacters; ++c) count += get<std::uint32_t>(word_of(spool, kBuffers, c)) != 0 ? 1 : 0;
  return count;
}

void SkaterSpool::resolve_part_indices(std::uint32_t spool, std::int32_t character, std::uint32_t reference_list,
                                       std::int32_t reference_count, std::uint32_t part_list,
                                       std::int32_t part_count) {
  if (reference_list == 0) bridge.services.assert_failed(kNoReferenceList);
  if (part_list == 0) bridge.services.assert_failed(kNoPartList);
  if (reference_count == 0) bridge.services.assert_failed(kNoReferences);
  if (part_count == 0) {
    bridge.services.assert_failed(kNoParts);
    return;
  }
  // The range is tested without an assertion. Part names are still read for an out-of-range
  // character or a row past the table; just the write is skipped.
  const bool writable = in_characters(character);
  for (std::int32_t r = 0; r < part_count; ++r) {
    const std::string part =
        bridge.memory.cstring(get<std::uint32_t>(part_list + 4 * static_cast<std::uint32_t>(r)), kNameLimit);
    // The table has a row for each of the first 19 parts only.
    if (!writable || static_cast<std::uint32_t>(r) >= kPartRows) continue;
    for (std::int32_t i = 0; i < reference_count; ++i) {
      const std::uint32_t name = get<std::uint32_t>(reference_list + 4 * static_cast<std::uint32_t>(i));
      if (bridge.memory.cstring(name, kNameLimit) != part) continue;
      // A row is 80 bytes, 20 characters of 4 bytes each, so part 2 of character 5 goes to spool +
      // 84 + 160 + 20 = spool + 264. The first reference of the same name wins; a part with no
      // match keeps the word it had.
      put<std::int32_t>(word_of(spool, kPartIndices + 80 * static_cast<std::uint32_t>(r), character), i);
      break;
    }
  }
}

// Sends an index for each of the 19 rows, whatever number of parts the character has. The low byte
// of the stored word is passed on, and a character out of range gets index 0 in every row.
void SkaterSpool::apply_part_indices(std::uint32_t spool, std::uint32_t model, std::int32_t character) {
  if (model == 0) bridge.services.assert_failed(kNoModelObject);
  for (std::uint32_t r = 0; r < kPartRows; ++r) {
    const std::uint32_t index =
        in_characters(character) ? get<std::uint32_t>(word_of(spool, kPartIndices + 80 * r, character)) & 0xFF : 0;
    bridge.thiscall(kAssignModelPartOrder, model, {r, index});
  }
}

void SkaterSpool::install_model(std::uint32_t spool, std::uint32_t region, std::int32_t character) {
  // This also reports a character out of range, and leaves the region untouched when the character
  // has no model to give.
  if (!slot_usable(spool, character)) return;
  const std::uint32_t model = get<std::uint32_t>(word_of(spool, kBuffers, character));
  if (model == 0) bridge.services.assert_failed(kNoModel);
  const std::uint32_t index =
      checked_table_index(region, psx::kRegionCount, "the PSX regions", "SkaterSpool_InstallModel");
  const std::uint32_t base = psx::region_record(index) + kRegionFileBase;
  if (get<std::uint32_t>(base) != 0) {
    // The old model's scene materials go first.
    psx->decrement_material_usage(static_cast<std::int32_t>(index));
    // The clean-up runs after the usage counts were lowered, so materials used by the old model
    // alone can count as unused by now.
    bridge.engine(kFreeUnusedMaterials);
    bridge.engine(kPaletteClearLookup);
    bridge.engine(kOptionsNothingH);
    // The old block is freed after the material steps, and its word is zeroed so that the check
    // below finds the region empty.
    bridge.services.note("mem_delete", {get<std::uint32_t>(base)}, {});
    put<std::uint32_t>(base, 0);
  }
  if (get<std::uint32_t>(base) != 0) bridge.services.assert_failed(kRegionInUse);
  const std::uint32_t size = bridge.engine_value(kBlockSize, {model});
  bridge.services.note("alloc", {size, 0, 1, 0}, {});
  const std::uint32_t block = bridge.services.value("alloc", 0);
  // The block's address must be in the region record before the parse, which is handed the region
  // number and not the block.
  put<std::uint32_t>(base, block);
  // The region gets its own copy; the spool keeps its buffer.
  if (block != 0 && model != 0) bridge.memory.copy(block, model, size);
  bridge.engine(kParseEnvironment, {region});
}

}  // namespace plankrun::runtime::skaterspool

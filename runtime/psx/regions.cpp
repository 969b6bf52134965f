// The 20 PSX regions: the spool reset, taking, finding and clearing regions,
// their saved images and the host's parse wrapper.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;
namespace rf = region_field;

namespace {

// An empty region record: no parsed tables, no name, on the default heap. The
// file base word and the items are the callers' business.
void clear_region_fields(flat_memory::RetailMemory& m, std::uint32_t r) {
  // The hierarchy word, the items and the file base are left as they stand. clear_region relies on
  // the last: it calls this first and still finds the file block to release afterwards.
  for (std::uint32_t field : {rf::kAnimation, rf::kChunk7, rf::kChunk6}) views::set_word_at(m, r + field, 0);
  views::set_byte_at(m, r + rf::kKeep, 0);
  views::set_byte_at(m, r + rf::kState, 0);
  views::set_word_at(m, r + rf::kHooks, 0);
  views::set_word_at(m, r + rf::kModelTable, 0);
  views::set_byte_at(m, r + rf::kName, 0);
  views::set_byte_at(m, r + rf::kPalettesRead, 0);
  views::set_byte_at(m, r + rf::kTextureRefs, 0);
  // Heap 1 is the starting value. queue_resource writes the caller's heap over it, and the spooler
  // asserts on values above 1 when it allocates the file buffer.
  views::set_byte_at(m, r + rf::kHeap, 1);
}

// Retail assertion texts.
constexpr std::uint32_t kAllRegionsNamed = 0x52ADF0;
constexpr std::uint32_t kClearRegionRange = 0x537F80;
constexpr std::uint32_t kNoSavedImage = 0x537CB8;

// The deleting destructor's flag for an array of items.
constexpr std::uint32_t kDeleteArray = 3;

}  // namespace

// Puts the ring, the regions, the material buckets and the environment slots back to empty without
// looking at names or states. Item arrays are the exception to the plain zeroing: a non-zero
// pointer is first handed to the host for deletion, since the pointer is lost once the word is 0.
void PsxSpool::init() {
  auto& m = bridge.memory;
  // Clearing the valid byte is enough to empty an entry, because queue_resource rewrites the name,
  // type, region and texture byte before the spooler reads them. With the read and write words
  // both 0, the valid byte is also what tells an empty ring from a full one.
  for (std::uint32_t k = 0; k < kQueueCount; ++k) views::set_byte_at(m, queue_entry(k) + queue_field::kValid, 0);
  views::set_global_word(m, kQueueRead, 0);
  views::set_global_word(m, kQueueWrite, 0);
  for (std::uint32_t i = 0; i < kRegionCount; ++i) {
    const std::uint32_t r = region_record(i);
    views::set_byte_at(m, r + rf::kName, 0);
    views::set_byte_at(m, r + rf::kKeep, 0);
    views::set_byte_at(m, r + rf::kState, 0);
    views::set_word_at(m, r + rf::kModelTable, 0);
    views::set_word_at(m, r + rf::kFileBase, 0);
    if (const std::uint32_t items = views::word_at(m, r + rf::kItems); items != 0) {
      bridge.services.note("virtual_delete", {items, kDeleteArray}, {});
      views::set_word_at(m, r + rf::kItems, 0);
    }
    for (std::uint32_t field : {rf::kAnimation, rf::kHierarchy, rf::kChunk7, rf::kChunk6, rf::kHooks}) {
      views::set_word_at(m, r + field, 0);
    }
    views::set_byte_at(m, r + rf::kPalettesRead, 0);
    views::set_byte_at(m, r + rf::kTextureRefs, 0);
    views::set_byte_at(m, r + rf::kHeap, 1);
    views::set_byte_at(m, r + rf::kSkaterByteA, 0);
    views::set_byte_at(m, r + rf::kSkaterByteB, 0);
  }
  // File blocks and materials are dropped here, not freed.
  views::set_global_word(m, kNamedResources, 0);
  for (std::uint32_t b = 0; b < kMaterialBucketCount; ++b) views::set_word_at(m, kMaterialBuckets + 4 * b, 0);
  views::set_global_word(m, kEnvironmentList, 0);
  views::set_global_word(m, kNextEnvironmentSlot, 0);
  // Both slots must hold the empty mark rather than 0, since 0 is the index of a real region.
  views::set_global_word(m, kEnvironmentSlots, kNoRegion);
  views::set_global_word(m, kEnvironmentSlots + 4, kNoRegion);
}

// A region is free when its name starts with a zero byte; state and file base are not consulted.
// Nothing is reserved, so two calls in a row give the same index unless the first caller names its
// region. The lowest free index wins, and -1 comes back when all 20 are named.
std::int32_t PsxSpool::find_free_slot() {
  for (std::uint32_t i = 0; i < kRegionCount; ++i) {
    if (views::byte_at(bridge.memory, region_record(i) + rf::kName) == 0) return static_cast<std::int32_t>(i);
  }
  assert_failed(kAllRegionsNamed);
  return -1;
}

// The record is wiped but stays nameless, so it still counts as free until the caller gives it a
// name.
std::int32_t PsxSpool::init_free_slot() {
  const std::int32_t region = find_free_slot();
  if (region < 0) return region;  // no region is written when none is free
  auto& m = bridge.memory;
  const std::uint32_t r = region_record(static_cast<std::uint32_t>(region));
  clear_region_fields(m, r);
  views::set_word_at(m, r + rf::kFileBase, 0);
  return region;
}

// Returns the lowest matching index, or -1 when no region matches. Callers must test for -1 before
// turning the result into a record address.
std::int32_t PsxSpool::find_region_by_name(std::uint32_t name) {
  for (std::uint32_t i = 0; i < kRegionCount; ++i) {
    if (names_equal(name, region_record(i) + rf::kName, 0)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// A region whose state byte is 0 is left alone even if its name matches. An unknown name does
// nothing.
void PsxSpool::clear_named_region(std::uint32_t name) {
  const std::int32_t region = find_region_by_name(name);
  if (region >= 0 && views::byte_at(bridge.memory, region_record(static_cast<std::uint32_t>(region)) + rf::kState) != 0) {
    clear_region(region, 1, 0);
  }
}

// Materials go before palettes because a material that has been set up holds a palette node and
// has raised that node's count.
void PsxSpool::flush_materials() {
  free_unused_materials();
  bridge.services.note("palette_clear", {}, {});
}

// Releases a region in a fixed order: material usage, items, record fields, environment slot, file
// block, then the optional flush. With `materials_only` set it stops after the usage step and the
// region keeps its name, items and file. A second full clear of the same region does nothing,
// because the first one emptied its name.
void PsxSpool::clear_region(std::int32_t region, std::uint32_t flush, std::uint32_t materials_only) {
  // -1 stands for an empty environment slot and is accepted silently. The test has to come first:
  // cast to unsigned, -1 is 0xFFFFFFFF and would trip the range assertion below.
  if (region == -1) return;
  if (static_cast<std::uint32_t>(region) >= kRegionCount) {
    assert_failed(kClearRegionRange);
    return;  // a record past the table is never touched
  }
  auto& m = bridge.memory;
  const std::uint32_t r = region_record(static_cast<std::uint32_t>(region));
  if (views::byte_at(m, r + rf::kName) == 0) return;

  // State 2 takes a short way out: the file block and the name go, while material usage, items and
  // environment slots are not touched and both flags are ignored.
  if (views::byte_at(m, r + rf::kState) == 2) {
    if (const std::uint32_t base = views::word_at(m, r + rf::kFileBase); base != 0) mem_delete(base);
    views::set_word_at(m, r + rf::kFileBase, 0);
    views::set_byte_at(m, r + rf::kName, 0);
    return;
  }

  // Runs while the record and its file block are still whole; both are taken apart further down.
  decrement_material_usage(region);
  if (materials_only != 0) {
    if (flush != 0) flush_materials();
    return;
  }

  // The region's items are remembered for the environment list: the list is
  // cut where they stood, not where the cleared record's 0 would put it.
  const std::uint32_t items = views::word_at(m, r + rf::kItems);
  if (items != 0) bridge.services.note("virtual_delete", {items, kDeleteArray}, {});
  views::set_word_at(m, r + rf::kItems, 0);
  clear_region_fields(m, r);

  // The slot is emptied last, after the block map and the items have been dealt with under its
  // number. A region in neither slot gives a negative index and skips this.
  if (const std::int32_t slot = env_index(region); slot >= 0) {
    bridge.services.note("blockmap_clear", {static_cast<std::uint32_t>(slot)}, {});
    detach_items(static_cast<std::uint32_t>(slot), items);
    views::set_word_at(m, kEnvironmentSlots + 4 * static_cast<std::uint32_t>(slot), kNoRegion);
  }
  if (const std::uint32_t base = views::word_at(m, r + rf::kFileBase); base != 0) {
    mem_delete(base);
    views::set_word_at(m, r + rf::kFileBase, 0);
  }
  if (flush != 0) flush_materials();
}

// The drain comes first so that no queued file is still being read into a block that is about to
// be released. The environment regions go next whatever their keep byte says; the loop then spares
// other regions whose keep byte is set.
void PsxSpool::clear_all_psxs() {
  drain_spooler();
  clear_environment_regions();
  for (std::uint32_t i = 0; i < kRegionCount; ++i) {
    if (views::byte_at(bridge.memory, region_record(i) + rf::kKeep) == 0) clear_region(static_cast<std::int32_t>(i), 1, 0);
  }
  free_unused_materials();
}

// Clears both regions without a flush and frees the materials once at the end.
void PsxSpool::clear_environment_regions() {
  auto& m = bridge.memory;
  clear_region(views::global_int(m, kEnvironmentSlots), 0, 0);
  clear_region(views::global_int(m, kEnvironmentSlots + 4), 0, 0);
  // clear_region empties a slot only on its full path. Writing both here also covers a slot whose
  // region was unnamed or in state 2, where it returned early.
  views::set_global_word(m, kEnvironmentSlots, kNoRegion);
  views::set_global_word(m, kEnvironmentSlots + 4, kNoRegion);
  free_unused_materials();
  views::set_global_word(m, kNextEnvironmentSlot, 0);
}

// A region goes when it has a file block, its keep byte is 0 and it sits in neither environment
// slot. One that is named but not yet opened has no block from the spooler, so a pending load is
// passed over.
void PsxSpool::clear_unused_regions() {
  auto& m = bridge.memory;
  for (std::uint32_t i = 0; i < kRegionCount; ++i) {
    const std::uint32_t r = region_record(i);
    const auto region = static_cast<std::int32_t>(i);
    if (views::word_at(m, r + rf::kFileBase) == 0 || views::byte_at(m, r + rf::kKeep) != 0) continue;
    if (region == views::global_int(m, kEnvironmentSlots) || region == views::global_int(m, kEnvironmentSlots + 4)) {
      continue;
    }
    clear_region(region, 0, 0);
  }
  free_unused_materials();
}

// Copies the first kRegionImageSize bytes of the region's file into a block of its own. The block
// address is stored even when it is 0, so a later restore asserts instead of copying from an older
// address.
void PsxSpool::save_region_image(std::int32_t region) {
  const std::uint32_t index =
      checked_table_index(static_cast<std::uint32_t>(region), kRegionCount, "the region images", "PSX_SaveRegionImage");
  const std::uint32_t block = alloc(kRegionImageSize, 1);
  views::set_word_at(bridge.memory, kRegionImages + 4 * index, block);
  if (block == 0) return;  // the heap is full: nothing is saved
  bridge.memory.copy(block, views::word_at(bridge.memory, region_record(index) + rf::kFileBase), kRegionImageSize);
}

// Writes the image back over the region's current file block, so the region must have one at that
// moment. The image serves once: its block is released and its word zeroed, and a second restore
// asserts.
void PsxSpool::restore_region_image(std::int32_t region) {
  const std::uint32_t index = checked_table_index(static_cast<std::uint32_t>(region), kRegionCount,
                                                  "the region images", "PSX_RestoreRegionImage");
  const std::uint32_t block = views::word_at(bridge.memory, kRegionImages + 4 * index);
  if (block == 0) {
    assert_failed(kNoSavedImage);
    return;
  }
  bridge.memory.copy(views::word_at(bridge.memory, region_record(index) + rf::kFileBase), block, kRegionImageSize);
  mem_delete(block);
  views::set_word_at(bridge.memory, kRegionImages + 4 * index, 0);
}

// The note is recorded before the observer runs, and an unset observer is skipped.
void PsxSpool::parse_environment(std::uint32_t region) {
  bridge.services.note("parse_environment", {region}, {});
  if (environment_observer) environment_observer(region);
}

}  // namespace plankrun::runtime::psx

// The custom skater object and its part database: construction, destruction
// with the region, model blocks and material use counts it gives back, the
// release of the part database once the model is built, and the deleting
// dispatch over the guest classes of the custom-skater code.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

constexpr std::uint32_t kFindMaterial = 0x4B2030;         // PSX_FindSceneMaterial
constexpr std::uint32_t kFindRegionByName = 0x4B3230;     // PSX_FindLoadedRegionByName
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390;  // PSX_FreeUnusedMaterials
constexpr std::uint32_t kClearSourceLookup = 0x48A420;    // Palette_ClearSourceLookup

constexpr std::uint32_t kPartsManifest = 0x526008, kSlotsManifest = 0x525FFC;
constexpr std::uint32_t kDefinitionLimit = 10;

constexpr std::uint32_t kAssertDefinitionRange = 0x55FE10, kAssertNoDefinitionRegion = 0x526010;
constexpr std::uint32_t kAssertNullModel = 0x526264, kAssertNoModelTable = 0x526258;
constexpr std::uint32_t kAssertUnusedMaterial = 0x526240, kAssertNoMaterial = 0x52624C;
constexpr std::uint32_t kAssertNothingHeld = 0x526220, kAssertNullSkater = 0x526518;
constexpr std::uint32_t kAssertMaterialsHeld = 0x5262D8, kAssertNoDatabase = 0x5262C4;

// The first vtable slots of the guest classes the dispatch knows.
constexpr std::uint32_t kTextureDatabaseDelete = 0x41D7B0, kTextureManagerDelete = 0x41DBC0;
constexpr std::uint32_t kPartDatabaseDelete = 0x41F350, kSkaterDelete = 0x4200B0;
constexpr std::uint32_t kSpoolerDelete = 0x4245A0, kStitcherDelete = 0x424A60;
constexpr std::uint32_t kKeyConfigDelete = 0x41CDA0;
constexpr std::uint32_t kDefinitionDelete = 0x42F8B0;

}  // namespace

// Builds the name twice, as a host string and in the guest scratch buffer that the engine lookup
// is pointed at. The next call overwrites that buffer, so it has to be used straight away.
std::string CreateObjKit::region_name(const char* prefix, std::uint32_t number) {
  const std::string name = prefix + std::to_string(number);
  bridge.set_string(scratch::kRegionName, name);
  return name;
}

// Fills the object with its defaults and builds the part database at once, so the definition's
// region must already be loaded. A material count of 0 is a condition release_part_database checks
// later, and region 0xFFFFFFFF tells skater_destruct that there is no region to give back.
std::uint32_t CreateObjKit::skater_construct(std::uint32_t k, std::uint32_t definition, std::uint32_t /*unused*/,
                                             std::uint32_t buffer) {
  auto& memory = bridge.memory;
  set_word_at(memory, k, kSkaterVtable);
  set_word_at(memory, k + skater::kRegion, 0xFFFFFFFF);
  set_word_at(memory, k + skater::kTextureVariant, 0);
  set_word_at(memory, k + skater::kDirty, 0);
  set_word_at(memory, k + skater::kDefinitionIndex, definition);
  std::uint32_t db = operator_new(database::kSize);
  if (db != 0) db = part_database_construct(db, definition);
  set_word_at(memory, k + skater::kPartDatabase, db);
  for (std::uint32_t g = 0; g < database::kGroups; ++g) set_word_at(memory, k + skater::kGroupSelection + 4 * g, 0);
  if (buffer == 0) buffer = alloc(kTextureBufferSize, 1);
  set_word_at(memory, k + skater::kTextureBuffer, buffer);
  for (std::uint32_t i = 0; i < kTextureSlots; ++i) {
    set_word_at(memory, k + skater::kPaletteHandles + 4 * i, 0);
    const std::uint32_t shift = k + skater::kColourShifts + 16 * i;
    set_word_at(memory, shift, 0);
    set_word_at(memory, shift + 4, 128);
    set_word_at(memory, shift + 8, 128);
    // The tables are slices of the one texture buffer, table i starting kHsvTableSize * i bytes
    // in, so they are not separate blocks to be freed.
    set_word_at(memory, k + skater::kHsvTables + 4 * i, buffer + kHsvTableSize * i);
    copy_string_into(k + skater::kTextureNames + kTextureNameSize * i, kDefaultTextureName,
                             kTextureNameSize);
  }
  set_word_at(memory, k + skater::kSecondPalette, 0);
  set_word_at(memory, k + skater::kMaterialCount, 0);
  set_word_at(memory, k + skater::kUseSpooler, 0);
  set_word_at(memory, k + skater::kFattenMode, 0);
  set_word_at(memory, k + skater::kBoardChecksum, 0xFFFFFFFF);
  return k;
}

std::uint32_t CreateObjKit::part_database_construct(std::uint32_t db, std::uint32_t definition) {
  auto& memory = bridge.memory;
  set_word_at(memory, db, kPartDatabaseVtable);
  for (std::uint32_t i = 0; i < database::kPartLimit; ++i) {
    set_word_at(memory, part_record(db, i) + part::kChecksumCount, 0);
  }
  set_word_at(memory, db + database::kPartCount, 0);
  for (std::uint32_t g = 0; g < database::kGroups; ++g) {
    set_word_at(memory, db + database::kGroupTextureCount + 4 * g, 0);
  }
  if (definition >= kDefinitionLimit) bridge.services.assert_failed(kAssertDefinitionRange);
  const std::string name = region_name("vw2def", definition);
  const std::int32_t slot =
      static_cast<std::int32_t>(bridge.engine_value(kFindRegionByName, {scratch::kRegionName}, name));
  set_word_at(memory, db + database::kDefinitionRegion, static_cast<std::uint32_t>(slot));
  // The assertion reports a missing region, and the has_region test below then keeps -1 from being
  // turned into a record address.
  if (slot == -1) bridge.services.assert_failed(kAssertNoDefinitionRegion);
  process_spooler_entry(db, kPartsManifest);
  find_animation_indexes(db, kSlotsManifest);
  // Without a definition region there are no models to collect from.
  if (has_region(slot)) {
    build_checksums(db, create::model::region_record(static_cast<std::uint32_t>(slot)));
  }
  return db;
}

// Gives back, in this order, the region's models, the material uses, the part database and the
// palettes. All of this depends on a valid region word; without one, the vtable word is the only
// thing written.
void CreateObjKit::skater_destruct(std::uint32_t k) {
  auto& memory = bridge.memory;
  set_word_at(memory, k, kSkaterVtable);
  const std::int32_t slot = int_at(memory, k + skater::kRegion);
  if (has_region(slot)) {
    const std::uint32_t r = create::model::region_record(static_cast<std::uint32_t>(slot));
    const std::uint32_t table = word_at(memory, r + region::kModelTable);
    // The table starts 4 bytes into its block, as the delete_block(table - 4) below shows: a block
    // at 0x1000 has its table at 0x1004. A null block would give 4 and an unset word 0, so values
    // up to 4 mean there is no table.
    if (table <= 4) {
      // No model table was made: nothing to free.
      bridge.services.assert_failed(kAssertNoModelTable);
    } else {
      for (std::uint32_t i = 0; i < kPartSlots; ++i) {
        const std::uint32_t block = word_at(memory, table + 4 * i);
        if (block == 0) {
          bridge.services.assert_failed(kAssertNullModel);
          continue;
        }
        delete_block(block);
        set_word_at(memory, table + 4 * i, 0);
      }
      delete_block(table - 4);
    }
    set_word_at(memory, r + region::kWord32, 0);
    set_word_at(memory, r + region::kWord28, 0);
    set_word_at(memory, r + region::kFileBlock, 0);
    // The region record outlives the skater, and an empty name keeps a later lookup by the old
    // name from matching it.
    set_byte_at(memory, r + region::kName, 0);
    set_word_at(memory, r + region::kWord16, 0);

    std::uint32_t held = word_at(memory, k + skater::kMaterialCount);
    if (held > kMaterialListLimit) held = kMaterialListLimit;
    for (std::uint32_t i = 0; i < held; ++i) {
      const std::uint32_t checksum = word_at(memory, k + skater::kMaterialChecksums + 4 * i);
      // Undoes the uses taken in release_part_database. It walks the same list, so a checksum
      // listed twice was counted twice and is given back twice.
      const std::uint32_t material = bridge.engine_value(kFindMaterial, {checksum});
      if (material == 0) {
        bridge.services.assert_failed(kAssertNoMaterial);
        continue;
      }
      const std::uint32_t uses = half_at(memory, material + kMaterialUseCount);
      if (uses == 0) {
        // Not held: the count stays at 0 rather than wrap.
        bridge.services.assert_failed(kAssertUnusedMaterial);
        continue;
      }
      set_half_at(memory, material + kMaterialUseCount, uses - 1);
    }
    const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
    // After a finished build the database is gone and materials are expected to be held; a skater
    // torn down before that still has its database. With neither present, there is nothing to give
    // back.
    if (db == 0 && word_at(memory, k + skater::kMaterialCount) == 0) bridge.services.assert_failed(kAssertNothingHeld);
    if (db != 0) delete_object(db);
    parts.free_palettes(k);
    // Comes after the counts have been lowered, so that the uses given back above no longer keep a
    // material in use.
    bridge.engine(kFreeUnusedMaterials);
    bridge.engine(kClearSourceLookup);
  }
  set_word_at(memory, k, kClassVtable);
}

// Bit 0 of flags decides whether the memory is freed as well; delete_object passes 1. The returned
// address is then only a value and must not be read through.
std::uint32_t CreateObjKit::skater_scalar_delete(std::uint32_t k, std::uint32_t flags) {
  skater_destruct(k);
  if ((flags & 1) != 0) operator_delete(k);
  return k;
}

// Unlike delete_object, this treats null as an error to report. Otherwise the dispatch leads to
// skater_scalar_delete through the object's vtable.
void CreateObjKit::skater_delete(std::uint32_t k) {
  if (k == 0) {
    bridge.services.assert_failed(kAssertNullSkater);
    return;
  }
  delete_object(k);
}

// Ends the build: the skater takes one use on each listed material that is found, keeps the
// checksums for giving those uses back, and drops the database. It must run once, after the body
// groups, since a count of 0 and a database still present are both preconditions.
void CreateObjKit::release_part_database(std::uint32_t k) {
  auto& memory = bridge.memory;
  if (word_at(memory, k + skater::kMaterialCount) != 0) bridge.services.assert_failed(kAssertMaterialsHeld);
  if (word_at(memory, k + skater::kPartDatabase) == 0) bridge.services.assert_failed(kAssertNoDatabase);
  // Receives the addresses of the list and its count, which is why the count is read again
  // afterwards.
  find_board_checksum(k, k + skater::kMaterialChecksums, k + skater::kMaterialCount);
  std::uint32_t held = word_at(memory, k + skater::kMaterialCount);
  if (held > kMaterialListLimit) held = kMaterialListLimit;
  for (std::uint32_t i = 0; i < held; ++i) {
    const std::uint32_t material =
        bridge.engine_value(kFindMaterial, {word_at(memory, k + skater::kMaterialChecksums + 4 * i)});
    if (material == 0) {
      bridge.services.assert_failed(kAssertNoMaterial);
      continue;
    }
    set_half_at(memory, material + kMaterialUseCount, half_at(memory, material + kMaterialUseCount) + 1);
  }
  const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
  if (db == 0) bridge.services.assert_failed(kAssertNoDatabase);
  if (db != 0) delete_object(db);
  // Zeroed so that skater_destruct does not delete the database a second time.
  set_word_at(memory, k + skater::kPartDatabase, 0);
}

// Identifies the class by the first entry of the object's vtable, read through two guest words, so
// the vtable word must be intact when this is called. For example, a first entry of 0x4200B0 leads
// to skater_scalar_delete. Null is ignored, which lets callers such as keyconfig_run pass an
// object that was never made.
void CreateObjKit::delete_object(std::uint32_t object) {
  if (object == 0) return;
  const std::uint32_t scalar_delete = word_at(bridge.memory, word_at(bridge.memory, object));
  switch (scalar_delete) {
    // For some classes the destructor runs first and the block is freed here; the scalar-delete
    // helpers used for the others do both when given 1.
    case kTextureDatabaseDelete:
      texture_database_destruct(object);
      operator_delete(object);
      return;
    case kTextureManagerDelete:
      texture_manager_destruct(object);
      operator_delete(object);
      return;
    case kPartDatabaseDelete:
      part_database_destruct(object);
      operator_delete(object);
      return;
    case kSkaterDelete:
      skater_scalar_delete(object, 1);
      return;
    case kSpoolerDelete:
      spooler_destruct(object);
      operator_delete(object);
      return;
    case kStitcherDelete:
      stitcher_scalar_delete(object, 1);
      return;
    case kDefinitionDelete:
      definition_scalar_delete(object, 1);
      return;
    case kKeyConfigDelete:
      keyconfig_scalar_delete(object, 1);
      return;
    default:
      // The record bank, the trick manager, the
      // singleton and any other class: its own scalar delete by retail address.
      bridge.engine(scalar_delete, {object, 1});
      return;
  }
}

}  // namespace plankrun::runtime::createobj

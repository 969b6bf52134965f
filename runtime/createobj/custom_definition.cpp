// Custom-skater definition files: the definition object that holds up to
// four relocated copies of the one definition file, each in a region slot
// named "vw2def<n>", and the custom skaters built on them.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

// Guest layout of the definition object: four skater words at 4 to 19, one reserved word at 20,
// the file block at 24 and four region words at 28 to 43.
constexpr std::uint32_t kSkaters = 4, kReserved = 20, kFileBlock = 24, kRegions = 28;
constexpr std::uint32_t kSlots = 4;
constexpr std::uint32_t kDefinitionFile = 0x527D14, kLoadedLog = 0x527CFC;
constexpr std::uint32_t kBindingsSaved = 38;  // of the custom-skater record

constexpr std::uint32_t kOpenLoad = 0x448DD0;      // FileIO_OpenLoad
constexpr std::uint32_t kRelocate = 0x4B5010;      // PSX_RelocateDefinitionPointers
constexpr std::uint32_t kInitFreeSlot = 0x4B4640;  // PSX_InitFreeSlot
constexpr std::uint32_t kParse = 0x4B2450;         // PSX_ParseEnvironment
constexpr std::uint32_t kBlockSize = 0x46F510;     // Mem_GetBlockSize

constexpr std::uint32_t kAssertFileHeld = 0x526874, kAssertNoSkater = 0x527D3C;

}  // namespace

// Zero marks an empty skater or file word and -1 an empty region word; definition_destruct relies
// on the zeros to skip what was never filled.
std::uint32_t CreateObjKit::definition_construct(std::uint32_t d) {
  auto& memory = bridge.memory;
  set_word_at(memory, d, kDefinitionVtable);
  for (std::uint32_t i = 0; i < kSlots; ++i) set_word_at(memory, d + kSkaters + 4 * i, 0);
  set_word_at(memory, d + kReserved, 0);
  set_word_at(memory, d + kFileBlock, 0);
  for (std::uint32_t i = 0; i < kSlots; ++i) set_word_at(memory, d + kRegions + 4 * i, 0xFFFFFFFF);
  return d;
}

void CreateObjKit::definition_destruct(std::uint32_t d) {
  auto& memory = bridge.memory;
  set_word_at(memory, d, kDefinitionVtable);
  for (std::uint32_t i = 0; i < kSlots; ++i) {
    const std::uint32_t k = word_at(memory, d + kSkaters + 4 * i);
    if (k == 0) continue;
    skater_delete(k);
    set_word_at(memory, d + kSkaters + 4 * i, 0);
  }
  const std::uint32_t file = word_at(memory, d + kFileBlock);
  if (file != 0) delete_block(file);
  set_word_at(memory, d, kClassVtable);
}

std::uint32_t CreateObjKit::definition_scalar_delete(std::uint32_t d, std::uint32_t flags) {
  definition_destruct(d);
  if ((flags & 1) != 0) operator_delete(d);
  return d;
}

// Takes a region slot for the relocated copy `copy` of definition `number`,
// parses it and names it "vw2def<number>"; the slot, or -1 with the copy
// freed when the region table has no free slot.
static std::int32_t place_definition(CreateObjKit& kit, std::uint32_t copy, std::uint32_t number) {
  kit.bridge.engine(kRelocate, {copy, number});
  const std::int32_t slot = static_cast<std::int32_t>(kit.bridge.engine_value(kInitFreeSlot));
  if (!has_region(slot)) {
    // The copy changes hands on both paths: a region record takes it over on success, and it is
    // freed here when no slot is left, so callers must not free it themselves.
    kit.delete_block(copy);
    return -1;
  }
  const std::uint32_t record = region_record(static_cast<std::uint32_t>(slot));
  set_word_at(kit.bridge.memory, record + region::kFileBlock, copy);
  kit.bridge.engine(kParse, {static_cast<std::uint32_t>(slot)});
  // part_database_construct finds the region by this very name, so both places must build it
  // alike: number 2 gives "vw2def2".
  kit.bridge.set_string(record + region::kName, "vw2def" + std::to_string(number));
  return slot;
}

// Hands the loaded file itself to place_definition instead of a copy, so the block is not stored
// in the object's file word. The slot picks the object's region word and the number picks the
// region's name; the two may differ. A slot of 4 or more is not recorded in the object.
void CreateObjKit::load_definition_psx(std::uint32_t d, std::uint32_t slot, std::uint32_t /*unused*/,
                                       std::uint32_t number) {
  auto& memory = bridge.memory;
  if (word_at(memory, d + kFileBlock) != 0) bridge.services.assert_failed(kAssertFileHeld);
  const std::uint32_t file =
      bridge.engine_value(kOpenLoad, {kDefinitionFile, 1}, memory.cstring(kDefinitionFile, kNameLimit));
  bridge.log_line(kLoadedLog);
  const std::int32_t region_slot = place_definition(*this, file, number);
  if (slot < kSlots) set_word_at(memory, d + kRegions + 4 * slot, static_cast<std::uint32_t>(region_slot));
}

// Reads the file once and builds one skater for each slot whose record has its saved byte set.
// Each build gets a fresh copy because relocation is done on the copy with that slot's number, so
// the file block has to stay unrelocated until the loop ends.
void CreateObjKit::load_all_definitions(std::uint32_t d, std::uint32_t /*unused*/) {
  auto& memory = bridge.memory;
  if (word_at(memory, d + kFileBlock) != 0) bridge.services.assert_failed(kAssertFileHeld);
  const std::uint32_t file =
      bridge.engine_value(kOpenLoad, {kDefinitionFile, 1}, memory.cstring(kDefinitionFile, kNameLimit));
  set_word_at(memory, d + kFileBlock, file);
  const auto saved = [&](std::uint32_t k) { return byte_at(memory, custom_record(k) + kBindingsSaved) != 0; };
  // Slots without saved data get 0, so no earlier buffer address stays in the table.
  for (std::uint32_t k = 0; k < kSlots; ++k) {
    set_word_at(memory, scratch::kDefinitionBuffers + 4 * k,
                saved(k) ? alloc(kTextureBufferSize, 1) : 0);
  }
  // One manager is shared by all the builds; passing it as the given one keeps
  // custom_skater_create from deleting it between slots.
  std::uint32_t manager = word_at(memory, kFrontEndManager);
  if (manager == 0) manager = new_texture_manager();
  for (std::uint32_t i = 0; i < kSlots; ++i) {
    if (!saved(i)) continue;
    const std::uint32_t size = bridge.engine_value(kBlockSize, {file});
    const std::uint32_t copy = alloc(size, 1);
    if (copy != 0) memory.copy(copy, file, size);
    // The region must be placed first: skater i is built with definition index i and looks up
    // "vw2def<i>" while it is being constructed.
    set_word_at(memory, d + kRegions + 4 * i, static_cast<std::uint32_t>(place_definition(*this, copy, i)));
    const std::uint32_t k =
        custom_skater_create(i, i, 1, word_at(memory, scratch::kDefinitionBuffers + 4 * i), manager);
    set_word_at(memory, d + kSkaters + 4 * i, k);
    if (k == 0) bridge.services.assert_failed(kAssertNoSkater);
  }
  delete_block(word_at(memory, d + kFileBlock));
  set_word_at(memory, d + kFileBlock, 0);
  // Only a manager made here is deleted; the front end's own, still in its global word, is left
  // alone.
  if (manager != 0 && word_at(memory, kFrontEndManager) == 0) delete_object(manager);
}

}  // namespace plankrun::runtime::createobj

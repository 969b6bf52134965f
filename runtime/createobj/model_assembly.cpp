// The custom skater's model assembly: its own PSX region "CUSTOM<n>" made as
// a copy of the definition region's record, the selected parts shown and the
// rest hidden, the chosen parts stitched and welded into the region, and the
// display object bound to it with the part order and the body scale.
#include <algorithm>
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

constexpr std::uint32_t kInitFreeSlot = 0x4B4640;       // PSX_InitFreeSlot
constexpr std::uint32_t kFindRegionByName = 0x4B3230;   // PSX_FindLoadedRegionByName
constexpr std::uint32_t kMemNoCheck = 0x46F470;         // Mem_NoCheck
constexpr std::uint32_t kAssignPartOrder = 0x480CD0;    // Skater_AssignModelPartOrder
constexpr std::uint32_t kFatten = 0x48FD60;             // Skater_Fatten
constexpr std::uint32_t kSelectRegion = 0x47FE30;       // Object_SelectNamedPsxRegion

// Room for one count word and the part pointers after it: 80 bytes leave (80 - 4) / 4 = 19
// pointers, so kPartSlots must not exceed that.
constexpr std::uint32_t kModelTableBlock = 80;
constexpr std::uint32_t kBodyByte = 35;  // of the custom-skater record
constexpr std::uint32_t kBodyLow = 90, kBodyHigh = 125;
// The display object's flags byte, its region byte and its three Q12 scale words.
constexpr std::uint32_t kObjectFlags = 5, kObjectScaled = 0x02, kObjectRegion = 31, kObjectScale = 40;
// In Q12, 4096 is a scale of 1.0 and 2900 about 0.71.
constexpr std::uint32_t kFullScale = 4096, kSlimScale = 2900;

// Addresses handed to assert_failed. Several callers return by themselves right after it, so they
// do not rely on the assertion to stop the run.
constexpr std::uint32_t kAssertNoDatabase = 0x526370, kAssertNameTaken = 0x526350;
constexpr std::uint32_t kAssertSameRegion = 0x52633C, kAssertNoRegion = 0x526274;
constexpr std::uint32_t kAssertStitchDatabase = 0x5262C4, kAssertNoDefinition = 0x5263FC;
constexpr std::uint32_t kAssertPartCount = 0x5261CC, kAssertNoObject = 0x5263B4;
constexpr std::uint32_t kAssertBuildSkater = 0x526674, kAssertBuildObject = 0x526668;

}  // namespace

// Gives the skater a region of its own and fills it. The region number is stored first because the
// later steps read it back from k. Naming precedes the model table, since it copies a whole record
// over the region and would overwrite a table pointer set earlier.
void CreateObjKit::attach_region(std::uint32_t k, std::uint32_t slot) {
  auto& memory = bridge.memory;
  const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
  if (db == 0) bridge.services.assert_failed(kAssertNoDatabase);
  set_word_at(memory, k + skater::kCustomSlot, slot);
  const std::int32_t own = static_cast<std::int32_t>(bridge.engine_value(kInitFreeSlot));
  // No free region: the skater stays without one.
  set_word_at(memory, k + skater::kRegion, has_region(own) ? static_cast<std::uint32_t>(own) : 0xFFFFFFFF);
  if (has_region(own)) name_own_region(k, static_cast<std::uint32_t>(own));
  init_model_cache_slot(k);
  reset_texture_names(k);
}

void CreateObjKit::name_own_region(std::uint32_t k, std::uint32_t own) {
  auto& memory = bridge.memory;
  const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
  const std::string name = region_name("CUSTOM", word_at(memory, k + skater::kDefinitionIndex));
  // An answer of -1 means no loaded region carries the name yet, which is what a new region needs.
  if (static_cast<std::int32_t>(bridge.engine_value(kFindRegionByName, {scratch::kRegionName}, name)) != -1) {
    bridge.services.assert_failed(kAssertNameTaken);
  }
  const std::uint32_t n = region_record(own);
  const std::uint32_t definition_slot = word_at(memory, db + database::kDefinitionRegion);
  // The copy brings the definition's name and file block along, so the name is replaced and the
  // file block and three other words are zeroed afterwards.
  memory.copy(n, region_record(definition_slot), region::kSize);
  bridge.set_string(n + region::kName, name);
  set_word_at(memory, n + region::kWord32, 0);
  set_word_at(memory, n + region::kWord28, 0);
  set_word_at(memory, n + region::kFileBlock, 0);
  set_word_at(memory, n + region::kWord16, 0);
  if (definition_slot == own) bridge.services.assert_failed(kAssertSameRegion);
}

// Gives the region an empty model table of its own. The block begins with the slot count and the
// region points just past it, so slot 3 lies at block + 4 + 12 = block + 16 and the count at table
// - 4.
void CreateObjKit::init_model_cache_slot(std::uint32_t k) {
  auto& memory = bridge.memory;
  const std::int32_t own = int_at(memory, k + skater::kRegion);
  if (!has_region(own)) {
    bridge.services.assert_failed(kAssertNoRegion);
    return;
  }
  const std::uint32_t r = region_record(static_cast<std::uint32_t>(own));
  const std::uint32_t block = alloc(kModelTableBlock, 0);
  // Stored even when the allocation gave 0: this replaces the table pointer copied from the
  // definition, which would otherwise stay in the region.
  set_word_at(memory, r + region::kModelTable, block);
  bridge.engine(kMemNoCheck, {block});
  if (block == 0) return;  // no table: the region keeps none
  const std::uint32_t table = block + 4;
  set_word_at(memory, r + region::kModelTable, table);
  set_word_at(memory, block, kPartSlots);
  for (std::uint32_t i = 0; i < kPartSlots; ++i) set_word_at(memory, table + 4 * i, 0);
}

// Puts the default name in each texture slot, stitches the model again and marks the skater dirty,
// so that the next apply_body_scale does its work.
void CreateObjKit::reset_texture_names(std::uint32_t k) {
  for (std::uint32_t i = 0; i < kTextureSlots; ++i) {
    copy_string_into(k + skater::kTextureNames + kTextureNameSize * i, kDefaultTextureName,
                             kTextureNameSize);
  }
  stitch_parts(k);
  set_word_at(bridge.memory, k + skater::kDirty, 1);
}

// Shows the selected parts, hides the others and builds the region's model from the result. The
// flags are changed on the definition's own models, so they reflect the latest call and are
// written for each part anew. Without a region the flags and part map are still updated, but
// nothing is stitched.
void CreateObjKit::stitch_parts(std::uint32_t k) {
  auto& memory = bridge.memory;
  const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
  if (db == 0) bridge.services.assert_failed(kAssertStitchDatabase);
  const std::uint32_t definition = region_record(word_at(memory, db + database::kDefinitionRegion));
  if (definition == 0) bridge.services.assert_failed(kAssertNoDefinition);
  const std::uint32_t models = half_at(memory, definition + region::kModelCount);
  if (word_at(memory, db + database::kPartCount) != models) bridge.services.assert_failed(kAssertPartCount);
  const std::uint32_t table = word_at(memory, definition + region::kModelTable);
  for (std::uint32_t i = 0; i < std::min(models, database::kPartLimit); ++i) {
    const std::uint32_t m = word_at(memory, table + 4 * i);
    const std::uint32_t record = part_record(db, i);
    const std::uint32_t group = word_at(memory, record + part::kGroup);
    // A part is shown when its texture row equals the row selected for its group. The range test
    // comes first, so a group number outside the table hides the part instead of reading past the
    // selections.
    const bool shown = group < database::kGroups &&
                       word_at(memory, k + skater::kGroupSelection + 4 * group) ==
                           word_at(memory, record + part::kTextureRow);
    if (shown) {
      set_half_at(memory, m + psx_model::kFlags, half_at(memory, m + psx_model::kFlags) & ~psx_model::kHidden);
    } else {
      // This sets the flag through the low byte alone, whereas showing uses the full half word;
      // kHidden therefore has to lie within the low eight bits.
      set_byte_at(memory, m + psx_model::kFlags, byte_at(memory, m + psx_model::kFlags) | psx_model::kHidden);
    }
  }
  // Both the stitcher and the weld read this map, so it is rebuilt from the current selection
  // before either runs.
  parts.build_part_map(k, scratch::kPartMap);
  const std::int32_t own = int_at(memory, k + skater::kRegion);
  if (!has_region(own)) {
    bridge.services.assert_failed(kAssertNoRegion);  // nowhere to stitch into
    return;
  }
  const std::uint32_t destination = region_record(static_cast<std::uint32_t>(own));
  // The stitcher is a temporary of this call, kept until the weld is over and then deleted.
  const std::uint32_t stitcher = operator_new(4);
  if (stitcher != 0) stitcher_construct(stitcher, definition, destination, scratch::kPartMap);
  weld(definition, definition, destination, scratch::kPartMap);
  if (stitcher != 0) delete_object(stitcher);
}

void CreateObjKit::assign_model_part_order(std::uint32_t k, std::uint32_t object) {
  if (object == 0) {
    bridge.services.assert_failed(kAssertNoObject);
    return;
  }
  for (std::uint32_t i = 0; i < kPartSlots; ++i) {
    // The order is stored as words, but just the low byte of each is passed on.
    bridge.thiscall(kAssignPartOrder, object, {i, word_at(bridge.memory, k + skater::kPartOrder + 4 * i) & 0xFF});
  }
}

// Applies the body shape to the display object if the skater is dirty, then clears the mark so
// that repeated calls cost nothing. Modes 0 and 1 set the three scale values alike; other modes
// leave them as they are.
void CreateObjKit::apply_body_scale(std::uint32_t k, std::uint32_t object) {
  auto& memory = bridge.memory;
  if (word_at(memory, k + skater::kDirty) == 0) return;
  std::uint32_t body = byte_at(memory, custom_record(word_at(memory, k + skater::kCustomSlot)) + kBodyByte);
  set_byte_at(memory, object + kObjectFlags, byte_at(memory, object + kObjectFlags) | kObjectScaled);
  const std::uint32_t mode = word_at(memory, k + skater::kFattenMode);
  if (mode == 0 || mode == 1) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      set_half_at(memory, object + kObjectScale + 2 * axis, mode == 0 ? kFullScale : kSlimScale);
    }
  }
  set_byte_at(memory, region_record(byte_at(memory, object + kObjectRegion)) + region::kByte63, 0);
  // Keeps the stored byte within 90 to 125: 60 becomes 90, 110 stays, and 200 becomes 125.
  body = std::clamp(body, kBodyLow, kBodyHigh);
  if (bridge.services.host != nullptr) {
    bridge.thiscall(kFatten, object, {body, 0, mode});
  } else {
    bridge.engine(kFatten, {body, 0, mode});
  }
  set_word_at(memory, k + skater::kDirty, 0);
}

// Binds the object to the skater's region, then sets part order and scale. The binding comes first
// because apply_body_scale finds the region record through the object's region byte.
void CreateObjKit::build_object(std::uint32_t k, std::uint32_t object) {
  if (k == 0) bridge.services.assert_failed(kAssertBuildSkater);
  if (object == 0) bridge.services.assert_failed(kAssertBuildObject);
  const std::int32_t own = int_at(bridge.memory, k + skater::kRegion);
  if (!has_region(own)) {
    bridge.services.assert_failed(kAssertNoRegion);  // no region to bind the object to
    return;
  }
  const std::uint32_t record = region_record(static_cast<std::uint32_t>(own));
  // The record's address is passed as the name, so the name text is read from the start of the
  // record.
  bridge.engine(kSelectRegion, {object, record}, bridge.memory.cstring(record, kNameLimit));
  assign_model_part_order(k, object);
  apply_body_scale(k, object);
}

}  // namespace plankrun::runtime::createobj

// Dressing a custom skater: each body group picks, for the texture slots it
// covers, the checksum of the part material the slot dresses and loads the
// texture set's bitmap into it, at once or through the texture spooler, which
// later hands the loaded bitmap back for attaching.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::byte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create::model;

// Choosing a group leads from a texture-set record to material checksums, and from there to one
// slot at a time. apply_texture and apply_preview_texture build the wanted name in one shared
// scratch buffer, stop if the slot already records it, then load directly or queue the load. A
// queued load ends in attach_loaded_bitmap, which does the recording and refreshing that the
// direct path does itself. The group's row is selected before its slots are dressed, because a
// changed row resets the recorded names.
constexpr std::uint32_t kLoadSkaterBitmap = 0x4674D0;  // Skater_LoadBitmap
constexpr std::uint32_t kLoadBmp = 0x457E10;           // Image_LoadBmpIntoMaterial
constexpr std::uint32_t kFindById = 0x41DC30;          // TextureSet_FindById
constexpr std::uint32_t kSetPaletteHandle = 0x422460;  // CreatePart_SetPaletteHandle
constexpr std::uint32_t kApplyPreset = 0x422C10;       // CreatePart_ApplyColourPreset
constexpr std::uint32_t kUpdateAnimation = 0x4214F0;   // CreatePart_UpdateTextureAnimation

// Texture-set records and texture entries.
constexpr std::uint32_t kSetName = 8, kSetTextures = 48, kSetVariantFlag = 65;
// Offsets inside a texture entry. The set holds entry addresses, not entries: entry 2's address is
// read from set + 48 + 4 * 2, and its name starts 8 bytes past that address.
constexpr std::uint32_t kEntryName = 8, kEntrySharedFlag = 24;

// Character positions count from 0, so 7 is the eighth character of a name and 4 the fifth.
constexpr std::uint32_t kVariantCharacter = 7, kPreviewCharacter = 4, kPreviewSlot = 8;
constexpr std::uint64_t kCompareLimit = 32;

constexpr std::uint32_t kAssertNoChecksum = 0x5264E0, kAssertNoBitmap = 0x526510;
constexpr std::uint32_t kAssertNoManager = 0x52630C, kAssertNoSet = 0x5262FC, kAssertNoDatabase = 0x5262C4;

}  // namespace

// A result of 0 means the manager has no such set; both callers test for it before they read the
// record.
std::uint32_t CreateObjKit::find_texture_set(std::uint32_t manager, std::uint32_t id) {
  return bridge.thiscall_value(kFindById, manager, {id});
}

// The name travels twice: as a guest address among the call's words and as host text read up to
// kNameLimit.
void CreateObjKit::load_skater_bitmap(std::uint32_t checksum, std::uint32_t name) {
  bridge.engine(kLoadSkaterBitmap, {checksum, name}, bridge.memory.cstring(name, kNameLimit));
}

void CreateObjKit::record_name(std::uint32_t k, std::uint32_t slot, std::uint32_t name) {
  // The nine name fields end the object's texture state: a slot past them keeps no name.
  if (slot >= kTextureSlots) return;
  // The copy is cut to the field, so a long name cannot run into the next slot's. With 16-byte
  // fields, slot 3's name starts 48 bytes into the names.
  copy_string_into(k + skater::kTextureNames + kTextureNameSize * slot, name, kTextureNameSize);
}

// Brings a slot's palette handle, colour preset and animation in line with its new bitmap. A false
// preset skips only the middle call; value still reaches the animation update.
void CreateObjKit::refresh_slot(std::uint32_t k, std::uint32_t slot, std::uint32_t checksum, bool preset,
                                std::uint32_t value) {
  bridge.thiscall(kSetPaletteHandle, k, {slot, checksum});
  if (preset) bridge.thiscall(kApplyPreset, k, {slot, value});
  bridge.thiscall(kUpdateAnimation, k, {slot, value});
}

namespace {

// At most the first 32 characters of a guest string.
std::string name_prefix(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  std::string text;
  // The text's own length is the next offset to read: "ab" reads offsets 0, 1 and 2 and stops at
  // the NUL. After 32 characters the size test ends the loop even without a NUL.
  for (std::uint32_t c = core::views::byte_at(memory, address); c != 0 && text.size() < kCompareLimit;
       c = core::views::byte_at(memory, address + static_cast<std::uint32_t>(text.size()))) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// Whether the slot's recorded texture name is the one in the buffer.
bool names_match(const flat_memory::RetailMemory& memory, std::uint32_t k, std::uint32_t slot) {
  if (slot >= kTextureSlots) return false;  // no name is kept past the nine slots
  // The scratch buffer must already hold the finished name, with its variant character written, or
  // the comparison is made against the wrong texture.
  return name_prefix(memory, k + skater::kTextureNames + kTextureNameSize * slot) ==
         name_prefix(memory, scratch::kTextureName);
}

}  // namespace

// Dresses one slot with the variant of a texture. The flag becomes the value for the colour preset
// and the animation update, now or when the queued bitmap is attached.
void CreateObjKit::apply_texture(std::uint32_t k, std::uint32_t checksum, std::uint32_t name, std::uint32_t variant,
                                 std::uint32_t slot, std::uint32_t set_id, std::uint32_t flag) {
  auto& memory = bridge.memory;
  if (checksum == 0) bridge.services.assert_failed(kAssertNoChecksum);
  // The variant is written into this copy, so the name in the set's own entry stays as it was for
  // later calls.
  copy_string(scratch::kTextureName, name);
  const std::uint32_t digit = scratch::kTextureName + kVariantCharacter;
  // A '0' in the eighth character is kept. Anything else becomes the variant's digit, counted from
  // '1': variant 0 gives '1' and variant 2 gives '3'.
  if (byte_at(memory, digit) != '0') set_byte_at(memory, digit, '1' + variant);
  // Slot 2 dresses two materials. The second checksum is stored before the early returns below
  // because attach_loaded_bitmap reads it from the skater later.
  if (slot == 2) {
    set_word_at(memory, k + skater::kSecondMaterial,
                find_material_checksum(k, slot_part::k6Neighbour, slot_part::kSecondNeighbour, 0));
  }
  if (names_match(memory, k, slot)) return;
  // With the spooler in use nothing is recorded or refreshed here, since the bitmap is not in the
  // material yet; attach_loaded_bitmap does both.
  if (word_at(memory, k + skater::kUseSpooler) != 0) {
    spool.add(spooler::kTextureSpooler, checksum, scratch::kTextureName, slot, set_id, flag, k);
    return;
  }
  load_skater_bitmap(checksum, scratch::kTextureName);
  if (slot == 2) load_skater_bitmap(word_at(memory, k + skater::kSecondMaterial), scratch::kTextureName);
  // The name is recorded only after the load has been issued; from then on the same request ends
  // at the name check.
  record_name(k, slot, scratch::kTextureName);
  refresh_slot(k, slot, checksum, true, flag);
}

// Works like apply_texture, but on slot 8 alone and with a letter in the fifth character instead
// of a digit in the eighth. If queued, the texture goes through attach_loaded_bitmap, which does
// record its name and apply a preset.
void CreateObjKit::apply_preview_texture(std::uint32_t k, std::uint32_t checksum, std::uint32_t name,
                                         std::uint32_t preview_variant, std::uint32_t set_id) {
  auto& memory = bridge.memory;
  if (checksum == 0) bridge.services.assert_failed(kAssertNoChecksum);
  copy_string(scratch::kTextureName, name);
  // Variant 1 selects 'l' and any other value 's'; apply_body_group stores 1 for a group 4 set
  // without the variant flag.
  set_byte_at(memory, scratch::kTextureName + kPreviewCharacter, preview_variant == 1 ? 'l' : 's');
  if (names_match(memory, k, kPreviewSlot)) return;
  if (word_at(memory, k + skater::kUseSpooler) != 0) {
    spool.add(spooler::kTextureSpooler, checksum, scratch::kTextureName, kPreviewSlot, set_id, 0, k);
    return;
  }
  // Neither recorded nor given a colour preset: the next call loads it again.
  load_skater_bitmap(checksum, scratch::kTextureName);
  refresh_slot(k, kPreviewSlot, checksum, false, 0);
}

// Second half of a queued load: the bitmap is already in memory, so it is put into the material
// directly instead of being loaded by name.
void CreateObjKit::attach_loaded_bitmap(std::uint32_t k, std::uint32_t bitmap, std::uint32_t checksum,
                                        std::uint32_t slot, std::uint32_t name, std::uint32_t /*set_id*/,
                                        std::uint32_t flag) {
  auto& memory = bridge.memory;
  if (bitmap == 0) bridge.services.assert_failed(kAssertNoBitmap);
  const std::string text = memory.cstring(name, kNameLimit);
  bridge.engine(kLoadBmp, {checksum, bitmap, name}, text);
  if (slot == 2) bridge.engine(kLoadBmp, {word_at(memory, k + skater::kSecondMaterial), bitmap, name}, text);
  record_name(k, slot, name);
  // The flag counts for slot 2 only and is reduced to 0 or 1; the other slots get 0.
  refresh_slot(k, slot, checksum, true, slot == 2 && flag != 0 ? 1 : 0);
}

void CreateObjKit::apply_body_group(std::uint32_t k, std::uint32_t group, std::uint32_t set_id,
                                    std::uint32_t variant) {
  auto& memory = bridge.memory;
  // Each path out of this method, the failed lookup included, must call leave_texture_folder to
  // undo this.
  enter_texture_folder();
  const std::uint32_t manager = word_at(memory, kManagerWord);
  if (manager == 0) bridge.services.assert_failed(kAssertNoManager);
  const std::uint32_t set = find_texture_set(manager, set_id);
  if (set == 0) {
    bridge.services.assert_failed(kAssertNoSet);
    leave_texture_folder();
    return;
  }
  const bool variant_flag = byte_at(memory, set + kSetVariantFlag) != 0;
  const auto texture = [&](std::uint32_t i) { return word_at(memory, set + kSetTextures + 4 * i); };
  const auto texture_name = [&](std::uint32_t i) { return texture(i) + kEntryName; };
  // Checksum searches go through the skater's part database, so its presence is asserted before
  // each one.
  const auto searching = [&] {
    if (word_at(memory, k + skater::kPartDatabase) == 0) bridge.services.assert_failed(kAssertNoDatabase);
  };
  // Finds the material that belongs to the named part and not to its neighbours, so that dressing
  // one slot does not repaint the part beside it.
  const auto own = [&](std::uint32_t name, std::uint32_t neighbour, std::uint32_t second) {
    searching();
    return find_material_checksum(k, name, neighbour, second);
  };
  // The set's row in a part group becomes the group's selection; a change restitches.
  const auto select_row = [&](std::uint32_t part_group) {
    const std::uint32_t db = word_at(memory, k + skater::kPartDatabase);
    const auto row = static_cast<std::uint32_t>(parts.find_body_group(db, set + kSetName, part_group));
    const std::uint32_t selection = k + skater::kGroupSelection + 4 * part_group;
    // An unchanged row keeps the recorded names, which lets the name check skip textures already
    // in place.
    if (row == word_at(memory, selection)) return;
    // The selection is stored before the reset because the reset restitches the model from the
    // selected parts.
    set_word_at(memory, selection, row);
    reset_texture_names(k);
  };
  // Used where the set has no texture for a slot: a zero handle replaces the one left by an
  // earlier set.
  const auto clear_page = [&](std::uint32_t slot) { set_word_at(memory, k + skater::kPaletteHandles + 4 * slot, 0); };

  switch (group) {
    case 0:
      select_row(0);
      searching();
      // Slots 0 and 1 dress the same part, so they are told apart by size: the last argument 1
      // asks for its largest texture, 0 for its smallest.
      apply_texture(k, select_material_checksum(k, slot_part::k01, 1), texture_name(0), variant, 0, set_id, 0);
      if (!variant_flag) {
        clear_page(1);
      } else {
        searching();
        apply_texture(k, select_material_checksum(k, slot_part::k01, 0), texture_name(1), variant, 1, set_id, 0);
      }
      break;
    case 1: {
      select_row(1);
      // Entry 0's flag byte is reduced to 0 or 1 and passed on for slot 2 only.
      const std::uint32_t shared = byte_at(memory, texture(0) + kEntrySharedFlag) != 0 ? 1 : 0;
      apply_texture(k, own(slot_part::k2, slot_part::k3, 0), texture_name(0), variant, 2, set_id, shared);
      // The part k4 counts as a second neighbour only when the set also dresses slot 4.
      apply_texture(k, own(slot_part::k3, slot_part::k2, variant_flag ? slot_part::k4 : 0), texture_name(1), variant,
                    3, set_id, 0);
      if (variant_flag) {
        apply_texture(k, own(slot_part::k4, slot_part::k5, 0), texture_name(2), variant, 4, set_id, 0);
      } else {
        clear_page(4);
      }
      // Slot 5 takes entry 3 even when slot 4 was cleared and entry 2 passed over; the entry
      // numbers do not close up.
      apply_texture(k, own(slot_part::k5, slot_part::k4, 0), texture_name(3), variant, 5, set_id, 0);
      break;
    }
    case 4:
      select_row(2);
      apply_texture(k, own(slot_part::k6, slot_part::k6Neighbour, 0), texture_name(0), variant, 6, set_id, 0);
      // Group 6 reads this word to choose its letter, so group 4 has to be applied before it.
      set_word_at(memory, k + skater::kPreviewVariant, variant_flag ? 0 : 1);
      break;
    case 5:
      apply_texture(k, own(slot_part::k7, slot_part::k6, 0), texture_name(0), variant, 7, set_id, 0);
      break;
    case 6:
      apply_preview_texture(k, own(slot_part::k8, slot_part::k7, 0), texture_name(0),
                            word_at(memory, k + skater::kPreviewVariant), set_id);
      break;
    default:
      break;  // groups 2, 3 and any other dress no slot
  }
  leave_texture_folder();
}

// Applies groups 1 and 4, then lets the set of group 4 decide about slot 7: group 5 dresses it
// only if that set has the variant flag.
void CreateObjKit::apply_preview_groups(std::uint32_t k, std::uint32_t set1, std::uint32_t set4, std::uint32_t set5,
                                        std::uint32_t variant) {
  apply_body_group(k, 1, set1, variant);
  apply_body_group(k, 4, set4, variant);
  const std::uint32_t manager = word_at(bridge.memory, kManagerWord);
  if (manager == 0) bridge.services.assert_failed(kAssertNoManager);
  const std::uint32_t set = find_texture_set(manager, set4);
  // A set that is not found is treated like one without the flag, so slot 7's palette handle is
  // cleared.
  if (set != 0 && byte_at(bridge.memory, set + kSetVariantFlag) != 0) {
    apply_body_group(k, 5, set5, variant);
  } else {
    set_word_at(bridge.memory, k + skater::kPaletteHandles + 4 * 7, 0);
  }
}

}  // namespace plankrun::runtime::createobj

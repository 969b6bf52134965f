// Skater model files: loaded per player into a region of their own, their
// checksums moved by the player's model slot, and the model questions about a
// placed object.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;
namespace rf = region_field;

namespace {

constexpr std::uint32_t kNoModelName = 0x538278;
constexpr std::uint32_t kEmptyModelName = 0x5372FC;
constexpr std::uint32_t kModelNotLoaded = 0x55FE10;
constexpr std::uint32_t kModelHasHooks = 0x538268;
constexpr std::uint32_t kModelHasChunk6 = 0x538254;
constexpr std::uint32_t kModelHasChunk7 = 0x538240;
constexpr std::uint32_t kPointerUnparsed = 0x537CF0;
constexpr std::uint32_t kPointerNoTable = 0x537CE0;
constexpr std::uint32_t kIndexRange = 0x537D88;
constexpr std::uint32_t kIndexUnparsed = 0x537D5C;
constexpr std::uint32_t kIndexAbsent = 0x537D28;

constexpr std::uint32_t kObjectModel = 26;   // u16 of an object
constexpr std::uint32_t kObjectRegion = 31;  // byte of an object

std::uint32_t object_region(const flat_memory::RetailMemory& m, std::uint32_t object, const char* routine) {
  return checked_table_index(views::byte_at(m, object + kObjectRegion), kRegionCount, "the PSX regions", routine);
}

}  // namespace

// Returns the region that holds the model, or -1 when the name is null, the file can't be opened
// or no region is free. A name that is already loaded gives its existing region, and nothing is
// read again.
std::int32_t PsxSpool::load_model_file(std::uint32_t name, std::uint32_t player) {
  auto& m = bridge.memory;
  if (name == 0) {
    assert_failed(kNoModelName);
    return -1;
  }
  const std::string text = m.cstring(name, kNameLimit);
  if (text.empty()) assert_failed(kEmptyModelName);
  if (const std::int32_t loaded = find_region_by_name(name); loaded >= 0) return loaded;

  const std::uint32_t file = open_load_text(text + ".psx");
  if (file == 0) {
    assert_failed(kModelNotLoaded);
    return -1;
  }
  // Has to run before parse_environment, which turns the texture table's checksums into material
  // addresses. Added afterwards, the slot would shift those addresses instead.
  relocate_definition_pointers(file, player_model_slot(player, 0));
  const std::int32_t region = init_free_slot();
  if (region < 0) {
    // No region record refers to the block yet, so it would be lost if it weren't freed here.
    mem_delete(file);  // no region to hold it
    return -1;
  }
  const std::uint32_t r = region_record(static_cast<std::uint32_t>(region));
  // parse_environment is given the region number alone, so the file has to be in the record first.
  views::set_word_at(m, r + rf::kFileBase, file);
  parse_environment(static_cast<std::uint32_t>(region));
  set_region_name(static_cast<std::uint32_t>(region), text);
  // Replaces the first character and so must follow set_region_name. For player 1 the stored name
  // begins with '1', which keeps the two players' copies of a model apart. A single digit covers
  // players 0 to 9.
  views::set_byte_at(m, r + rf::kName, '0' + player);
  if (views::word_at(m, r + rf::kHooks) != 0) assert_failed(kModelHasHooks);
  if (views::word_at(m, r + rf::kChunk6) != 0) assert_failed(kModelHasChunk6);
  if (views::word_at(m, r + rf::kChunk7) != 0) assert_failed(kModelHasChunk7);
  // The hierarchy and animation words are cleared after this, so later readers of the record find
  // 0.
  strip_anim(region);
  views::set_word_at(m, r + rf::kHierarchy, 0);
  views::set_word_at(m, r + rf::kAnimation, 0);
  return region;
}

// Adds slot to checksums inside the file, not to addresses: those of the textures, of both kinds
// of palette and of the words named by the relocation list. Equal models loaded with different
// slots then get different checksums and don't share materials. A second call on the same block
// would add the slot again.
void PsxSpool::relocate_definition_pointers(std::uint32_t base, std::uint32_t slot) {
  PsxFile file = file_view(base, "PSX_RelocateDefinitionPointers");
  const std::uint32_t items = file.word(8, "the item count");
  const std::uint32_t models = file.word(12 + std::uint64_t{kItemRecordSize} * items, "the model count");
  const TrailingTables t = read_trailing_tables(file, file.trailing_offset(), models, true);
  const auto add = [&](std::uint64_t offset, const char* what) { file.set_word(offset, file.word(offset, what) + slot, what); };
  for (std::uint32_t i = 0; i < t.texture_count; ++i) add(t.textures + 4 + 4 * std::uint64_t{i}, "a texture checksum");
  // The checksum is the first word of each palette record, so the step is a whole record and the
  // other words stay as they are.
  for (std::uint32_t i = 0; i < t.palette16_count; ++i) {
    add(t.palettes16 + 4 + 4 * std::uint64_t{kPalette16Words} * i, "a palette checksum");
  }
  for (std::uint32_t i = 0; i < t.palette256_count; ++i) {
    add(t.palettes256 + 4 + 4 * std::uint64_t{kPalette256Words} * i, "a palette checksum");
  }
  for (std::uint32_t i = 0; i < t.relocation_count; ++i) {
    // The entries count from 8 bytes into the file: an entry of 100 changes the word at offset
    // 108.
    const std::uint32_t at = file.word(t.relocations + 4 + 4 * std::uint64_t{i}, "the relocation list");
    add(8 + std::uint64_t{at}, "a relocated word");
  }
}

// Each player has a span of five numbers: the first for ordinary characters, the rest for custom
// ones. Player 1 gets 5, or 8 for a custom index of 2. An index above 3 would run into the next
// player's span.
std::uint32_t PsxSpool::player_model_slot(std::uint32_t player, std::uint32_t character) {
  const std::uint32_t flags = views::byte_at(bridge.memory, kCharacterFlags + kCharacterSize * character);
  if ((flags & kCustomCharacter) == 0) return 5 * player;
  bridge.services.note("custom_slot_index", {character}, {});
  return 5 * player + 1 + bridge.services.value("custom_slot_index", 0);
}

// An unparsed region is reported but still looked at; 0 is returned when it has no model table.
std::uint32_t PsxSpool::model_pointer(std::uint32_t object) {
  auto& m = bridge.memory;
  const std::uint32_t r = region_record(object_region(m, object, "PSX_GetModelPointer"));
  if (views::byte_at(m, r + rf::kState) == 0) assert_failed(kPointerUnparsed);
  const std::uint32_t table = views::word_at(m, r + rf::kModelTable);
  if (table == 0) {
    assert_failed(kPointerNoTable);
    return 0;
  }
  return views::word_at(m, table + 4 * views::half_at(m, object + kObjectModel));
}

// The model checksums open the trailing tables in the order of the model table, so the object's
// model number serves for both.
std::uint32_t PsxSpool::model_name_checksum(std::uint32_t object) {
  auto& m = bridge.memory;
  const std::uint32_t r = region_record(object_region(m, object, "PSX_GetModelNameChecksum"));
  return views::word_at(m, views::word_at(m, r + rf::kTrailing) + 4 * views::half_at(m, object + kObjectModel));
}

// Returns the first model with the checksum. A failed search also gives 0, which is a valid index
// too, so the result alone doesn't tell a miss from model 0.
std::uint32_t PsxSpool::find_model_index(std::uint32_t checksum, std::uint32_t region) {
  auto& m = bridge.memory;
  if (region >= kRegionCount) {
    assert_failed(kIndexRange);
    return 0;
  }
  const std::uint32_t r = region_record(region);
  if (views::byte_at(m, r + rf::kState) == 0) assert_failed(kIndexUnparsed);
  const std::uint32_t models = views::word_at(m, views::word_at(m, r + rf::kModelTable) - 4);
  const std::uint32_t checksums = views::word_at(m, r + rf::kTrailing);
  for (std::uint32_t i = 0; i < models; ++i) {
    if (views::word_at(m, checksums + 4 * i) == checksum) return i;
  }
  assert_failed(kIndexAbsent);
  return 0;
}

}  // namespace plankrun::runtime::psx

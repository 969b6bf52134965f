// The editor's face towards the rest of the game: the editor commands and
// their table, the editor maps that hold the park between sessions, the
// park name, and the shading of the generated park's objects during play.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace layout;

// A map block the caller writes into at once: without room the game stops.
std::uint32_t map_block(LevelEditor& editor, std::uint32_t size, std::string_view what) {
  // The zero check sits here because alloc_maps stores the address, and in the row table's case
  // writes through it, as soon as this returns.
  const std::uint32_t block = editor.alloc(size, kMapsHeap, 1, 0);
  if (block == 0) {
    throw RetailFailure("the retail heap has no room for a " + std::to_string(size) + "-byte " + std::string(what) +
                        " in EditorMaps_Alloc");
  }
  return block;
}

}  // namespace

// Only command 3 uses the argument, and a number outside 0 to 4 falls through to the default and
// does nothing.
void LevelEditor::command(std::uint32_t number, std::uint32_t argument) {
  switch (number) {
    case 0: run(); break;
    case 1: discard_park(); break;
    case 2: unload_psx(); break;
    case 3: save_park(argument); break;
    default: break;
  }
}

// The table lives in the game's memory, so each slot receives a routine's address from the
// routines namespace and not a host function pointer.
void LevelEditor::init_commands(std::uint32_t table) {
  views::set_word_at(memory, table + kCommandNothingSlot, routines::kCommandNothing);
  views::set_word_at(memory, table + kCommandRunSlot, routines::kCommandRun);
  views::set_word_at(memory, table + kCommandDiscardSlot, routines::kDiscard);
  views::set_word_at(memory, table + kCommandUnloadSlot, routines::kUnloadPsx);
  views::set_word_at(memory, table + kCommandSaveSlot, routines::kSave);
}

void LevelEditor::command_run() { run(); }

// Each block is allocated only while its word is zero, so a block that is already there is kept.
// The state word becomes 1 only after both blocks exist.
void LevelEditor::alloc_maps() {
  if (views::word_at(memory, kParkState) != 0) services.assert_failed(kMapsAllocatedText);
  if (views::word_at(memory, kRowTable) == 0) {
    const std::uint32_t rows = map_block(*this, kRowTableBytes, "row table");
    views::set_word_at(memory, kRowTable, rows);
    // The grid's address is kept in the first word of the row table and nowhere else here, which
    // is why free_maps has to read it back from there.
    views::set_word_at(memory, rows, map_block(*this, kCellGridBytes, "cell grid"));
  }
  if (views::word_at(memory, kGapBlock) == 0) {
    views::set_word_at(memory, kGapBlock, map_block(*this, kGapBlockBytes, "gap block"));
  }
  views::set_word_at(memory, kParkState, 1);
  // A zero name selects the default name, and the flag of 1 also clears the card byte.
  set_park_name(0, 1);
}

// The grid goes first because its address is stored inside the row table and could not be read
// reliably once that block was freed. Clearing both words and the state afterwards lets alloc_maps
// start afresh.
void LevelEditor::free_maps() {
  if (views::word_at(memory, kParkState) == 0) services.assert_failed(kMapsFreedText);
  const std::uint32_t rows = views::word_at(memory, kRowTable);
  if (rows != 0) {
    free_block(views::word_at(memory, rows));
    free_block(rows);
  }
  views::set_word_at(memory, kRowTable, 0);
  const std::uint32_t gaps = views::word_at(memory, kGapBlock);
  if (gaps != 0) free_block(gaps);
  views::set_word_at(memory, kGapBlock, 0);
  views::set_word_at(memory, kParkState, 0);
}

// A zero name sets the default-name flag to 1 and takes the format from a word in memory; a given
// name sets the flag to 0 and goes through kNameFormat.
void LevelEditor::set_park_name(std::uint32_t name, std::uint32_t flag) {
  views::set_byte_at(memory, kDefaultNameFlag, name != 0 ? 0 : 1);
  const std::uint32_t format = name != 0 ? kNameFormat : views::word_at(memory, kDefaultNameFormat);
  // The custom park's level-name field is read elsewhere with at most 64 bytes.
  panel_text::format_into(*this, kParkNameText, kParkNameLimit + 1, format, {name});
  // Only the low byte of the flag counts, so 0x100 would leave the card byte alone.
  if ((flag & 0xFF) != 0) views::set_byte_at(memory, kCardParkByte, 0);
}

// Shading is a relative change to the bytes of each object, so the stored state must follow every
// pass over the park.
void LevelEditor::set_shade(std::uint32_t flag, std::uint32_t slot) {
  const std::uint32_t on = flag & 0xFF;
  if (views::byte_at(memory, kCustomParkFlag) == 0) return;
  // This stops a repeated call from adding the same delta twice, which would drift the shades
  // further each time.
  if (views::byte_at(memory, kShadeState) == on) return;
  views::set_byte_at(memory, kShadeState, on);
  const std::uint32_t record = kLevelSlots + kLevelSlotBytes * slot;
  const std::uint32_t objects = views::word_at(memory, record);
  // The model pointers are found by skipping 16 bytes and then 36 for each table index: index 2
  // gives 16 + 72 = 88 bytes past the address in the record's third word.
  const std::uint32_t models = views::word_at(memory, record + 8) + 16 + 36 * views::word_at(memory, kModelTableIndex);
  // The count is signed, so zero or a negative value simply skips the loop.
  const std::int32_t count = views::int_at(memory, kParkObjectCount);
  const std::uint32_t delta = on != 0 ? kShadeOn : kShadeOff;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t object = objects + kObjectBytes * static_cast<std::uint32_t>(i);
    const std::uint32_t model = views::word_at(memory, models + 4 * views::half_at(memory, object + kObjectModel));
    // Bit 1 of the model's second byte decides whether its objects take part; the others keep
    // their bytes.
    if ((views::byte_at(memory, model + 1) & 2) == 0) continue;
    for (const std::uint32_t field : {kObjectShadeA, kObjectShadeB}) {
      // The sum wraps within a byte: 250 plus a delta of 10 would be stored as 4.
      views::set_byte_at(memory, object + field, (views::byte_at(memory, object + field) + delta) & 0xFF);
    }
  }
}

// The result is handed back unchanged, so here a zero reaches the caller, where map_block would
// throw.
std::uint32_t LevelEditor::alloc_buffer(std::uint32_t size) { return alloc(size, kMapsHeap, 1, 0); }

}  // namespace plankrun::runtime::leveleditor

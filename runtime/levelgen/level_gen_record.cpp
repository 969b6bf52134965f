// The level generator record's lifecycle: initialisation, its three maps, the
// release of its piece, floor, gap and start lists, the park's static data,
// the size switch, the unloading of the theme's models and of the park's
// region, and the tear-down.

#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kNoEditorRows = 0x52A9A0;
constexpr std::uint32_t kNoEditorGaps = 0x52A97C;
constexpr std::uint32_t kNoColourTable = 0x52AC5C;

constexpr std::uint32_t kUnusedValue = 800;
constexpr std::uint32_t kFlashStepStart = 16;

// The three maps in their order: word, cell size and the assertion texts of
// allocating over a map and of freeing a map that is not there.
struct MapKind {
  // Offset in the record of the word that points at the map's row table. A 0 there means the map
  // is not allocated, which is what both the allocating and the freeing code test.
  std::uint32_t word;
  // Scales both the size of the cell block and the distance between rows, so one loop can serve
  // maps with different cell sizes.
  std::uint32_t cell_bytes;
  std::uint32_t allocated_text;
  std::uint32_t missing_text;
  const char* name;
};
// alloc_maps, free_maps and construct all walk this table, so a map added here is zeroed,
// allocated and freed without further code, as long as it has the same shape: a table of row
// pointers over one block of cells.
constexpr MapKind kMaps[3] = {{kFloorTable, kCellBytes, 0x52AA7C, 0x52AAD0, "floor table"},
                              {kPieceMap, kMapCellBytes, 0x52AA5C, 0x52AAB4, "piece map"},
                              {kFloorMap, kMapCellBytes, 0x52AA3C, 0x52AA98, "floor object map"}};

// Only the used byte of each slot is cleared and the other bytes of the slot keep their old
// contents. The counter is zeroed in the same call so that it agrees with the slots.
void clear_marker_slots(flat_memory::RetailMemory& memory, std::uint32_t record) {
  for (std::uint32_t k = 0; k < kMarkerSlotCount; ++k) {
    views::set_byte_at(memory, record + kMarkerSlots + kMarkerSlotBytes * k + kMarkerUsed, 0);
  }
  views::set_word_at(memory, record + kUsedMarkerSlots, 0);
}

}  // namespace

// 0x4397D0 LevelGen_Initialize. The lights region handle keeps the 0 of the
// zeroed record.
std::uint32_t LevelGen::construct(std::uint32_t record, std::uint8_t play_build) {
  auto& memory = bridge.memory;
  gen_objs->plist_init(record + kPolygons);
  views::set_byte_at(memory, record + kPlayBuild, play_build);
  // All bits set reads back as -1, the value the unloading code takes to mean that no region is
  // held.
  views::set_word_at(memory, record + kSourceRegion, 0xFFFFFFFFu);
  views::set_word_at(memory, record + kWorldRegion, 0xFFFFFFFFu);
  views::set_global_word(memory, kParkRegion, 0xFFFFFFFFu);
  views::set_word_at(memory, record + kUnusedWord, kUnusedValue);
  // The map words have to be 0 before alloc_maps runs, because it reports an assertion for any
  // word that is not.
  for (const MapKind& map : kMaps) views::set_word_at(memory, record + map.word, 0);
  // The maps come before release_pieces, which blanks the rows of the piece map through the table
  // allocated here.
  alloc_maps(record);
  // With the head zeroed first, release_pieces walks an empty list and is left with blanking the
  // piece map and the marker slots. The floor, gap and start lists below follow the same pattern:
  // zero the head, then call the release, which would otherwise follow whatever the word held.
  views::set_word_at(memory, record + kPieceList, 0);
  release_pieces(record);
  views::set_word_at(memory, record + kFloorList, 0);
  free_floor_pieces(record);
  views::set_word_at(memory, record + kGapList, 0);
  free_gaps(record);
  views::set_word_at(memory, record + kStartList, 0);
  free_starts(record);
  gen_objs->model_info_clear(true);
  gen_objs->out_init();
  views::set_word_at(memory, record + kClearedWord, 0);
  clear_marker_slots(memory, record);
  views::set_word_at(memory, record + kHalfPlacedGap, 0);
  views::set_byte_at(memory, record + kFlashSwitch, 0);
  views::set_word_at(memory, record + kFlashLevel, 0);
  views::set_word_at(memory, record + kFlashStep, kFlashStepStart);
  return record;
}

// 0x439EF0 LevelGen_AllocMaps. A map already there is reported and left
// allocated; the record then holds the new one.
void LevelGen::alloc_maps(std::uint32_t record) {
  auto& memory = bridge.memory;
  // The dimensions come from globals and not from the record, so they must be set before this call
  // and stay unchanged for as long as the maps live.
  const std::uint32_t w = views::global_word(memory, kGridWidth), h = views::global_word(memory, kGridHeight);
  for (const MapKind& map : kMaps) {
    if (views::word_at(memory, record + map.word) != 0) bridge.services.assert_failed(map.allocated_text);
    const std::string what = std::string(map.name);
    // One 4-byte pointer for each row.
    const std::uint32_t table = gen_objs->alloc_block(4 * h, 0, "row table of the " + what, "LevelGen_AllocMaps");
    views::set_word_at(memory, record + map.word, table);
    const std::uint32_t block = gen_objs->alloc_block(w * h * map.cell_bytes, 0, what, "LevelGen_AllocMaps");
    // Each row pointer is the block's address plus z full rows. In a map 10 cells wide, row 2
    // starts 20 cells into the block. Row 0 therefore holds the address of the block itself, which
    // free_maps relies on.
    for (std::uint32_t z = 0; z < h; ++z) views::set_word_at(memory, table + 4 * z, block + z * w * map.cell_bytes);
  }
}

// 0x43A100 LevelGen_FreeMaps. A map that is not there is reported and skipped.
void LevelGen::free_maps(std::uint32_t record) {
  auto& memory = bridge.memory;
  for (const MapKind& map : kMaps) {
    const std::uint32_t table = views::word_at(memory, record + map.word);
    if (table == 0) {
      bridge.services.assert_failed(map.missing_text);
      continue;
    }
    // The first row pointer is the address of the whole cell block, so freeing it releases the
    // cells of all rows. It must be read before the table that holds it is freed.
    free_block(views::word_at(memory, table));
    free_block(table);
    // Zeroing the word lets alloc_maps run again without its assertion.
    views::set_word_at(memory, record + map.word, 0);
  }
}

// Shared by the piece list and the floor list, whose objects have the same link field. It takes
// the address of the head word, not the first object, so that it can leave the list empty at the
// end.
void LevelGen::free_piece_list(std::uint32_t head_word) {
  auto& memory = bridge.memory;
  BoundedLoop walk("LevelGen_ReleasePieces", "a piece object list", kObjectListLimit);
  for (std::uint32_t piece = views::word_at(memory, head_word); piece != 0;) {
    walk.step();
    // The link lies inside the object, so it is read before delete_block gives the object back.
    const std::uint32_t next = views::word_at(memory, piece + kPieceObjectNext);
    // The nodes go first, while the object they are reached through still exists.
    gen_objs->out_release_nodes(piece);
    gen_objs->delete_block(piece);
    piece = next;
  }
  views::set_word_at(memory, head_word, 0);
}

// 0x43AA30 LevelGen_ReleasePieces
void LevelGen::release_pieces(std::uint32_t record) {
  auto& memory = bridge.memory;
  free_piece_list(record + kPieceList);
  // The table is 0 once free_maps has run, and then there are no rows to blank.
  const std::uint32_t table = views::word_at(memory, record + kPieceMap);
  if (table != 0) {
    const std::uint32_t w = views::global_word(memory, kGridWidth), h = views::global_word(memory, kGridHeight);
    // A single row of zeros is written over each row in turn. The globals must still hold the
    // width and height the map was allocated with: a larger width would write past the rows.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(w) * kMapCellBytes, 0);
    for (std::uint32_t z = 0; z < h; ++z) memory.write(views::word_at(memory, table + 4 * z), zeros.data(), zeros.size());
  }
  clear_marker_slots(memory, record);
}

// 0x43B3C0 LevelGen_FreeFloorPieces: the floor object map keeps its contents.
void LevelGen::free_floor_pieces(std::uint32_t record) { free_piece_list(record + kFloorList); }

// 0x43B880 LevelGen_FreeGaps
void LevelGen::free_gaps(std::uint32_t record) {
  auto& memory = bridge.memory;
  BoundedLoop walk("LevelGen_FreeGaps", "the gap member list", kObjectListLimit);
  for (std::uint32_t member = views::word_at(memory, record + kGapList); member != 0;) {
    walk.step();
    // Read before the member is freed, since the link is part of it.
    const std::uint32_t next = views::word_at(memory, member + kGapMemberNext);
    const std::uint32_t piece = views::word_at(memory, member + kGapMemberPiece);
    if (piece != 0) views::set_word_at(memory, piece + kPieceObjectGap, 0);
    free_block(member);
    member = next;
  }
  views::set_word_at(memory, record + kGapList, 0);
}

// 0x43BBA0 LevelGen_FreeStarts
void LevelGen::free_starts(std::uint32_t record) {
  auto& memory = bridge.memory;
  BoundedLoop walk("LevelGen_FreeStarts", "the start record list", kObjectListLimit);
  for (std::uint32_t start = views::word_at(memory, record + kStartList); start != 0;) {
    walk.step();
    const std::uint32_t next = views::word_at(memory, start + kStartNext);
    free_block(start);
    start = next;
  }
  views::set_word_at(memory, record + kStartList, 0);
}

// 0x439ED0 LevelGen_ClearSource
void LevelGen::clear_source(std::uint32_t record) {
  auto& memory = bridge.memory;
  // The engine is given the address of the name, not the handle; the handle only tells whether
  // there is anything to clear. Setting it to -1 afterwards makes a second call do nothing beyond
  // storing -1 again.
  if (views::int_at(memory, record + kSourceRegion) != -1) engine(kClearNamedRegion, {record + kSourceName});
  views::set_word_at(memory, record + kSourceRegion, 0xFFFFFFFFu);
}

// 0x439E10 LevelGen_UnloadModels
void LevelGen::unload_models(std::uint32_t record) {
  auto& memory = bridge.memory;
  release_pieces(record);
  free_floor_pieces(record);
  free_gaps(record);
  free_starts(record);
  gen_objs->model_info_free_all();
  // Only as many slots as the record counts are destructed here, whereas destruct goes through all
  // of them.
  std::uint32_t models = views::word_at(memory, record + kInputModelCount);
  if (models > kInputModelSlots) models = kInputModelSlots;  // the record holds no more
  for (std::uint32_t k = 0; k < models; ++k) gen_objs->in_destruct(record + kInputModels + genobjs::layout::kInModelBytes * k);
  clear_source(record);
  // Same rule as clear_source, applied to the world and lights regions. Any handle other than -1
  // counts as held, 0 included.
  for (const auto& [handle, name] : {std::pair{kWorldRegion, kWorldName}, std::pair{kLightsRegion, kLightsName}}) {
    if (views::int_at(memory, record + handle) != -1) engine(kClearNamedRegion, {record + name});
    views::set_word_at(memory, record + handle, 0xFFFFFFFFu);
  }
  if (views::byte_at(memory, record + kPlayBuild) == 0) engine(kPsxNothing);
  engine(kFreeUnusedMaterials);
  engine(kClearSourceLookup);
  engine(kOptionsNothing);
}

// 0x43BF80 LevelGen_UnloadOutPsx
void LevelGen::unload_out_psx(std::uint32_t flag) {
  auto& memory = bridge.memory;
  // The park region is a global, not a field of the record, so this method needs no record. An
  // index of -1 means there is nothing to unload.
  const std::int32_t index = views::global_int(memory, kParkRegion);
  if (index == -1) {
    views::set_global_word(memory, kParkRegion, 0xFFFFFFFFu);
    return;
  }
  // A nonzero flag also frees the colour table attached to the region. With 0 the table is left
  // alone and only the region is cleared.
  if (flag != 0) {
    // The index is checked against the number of region records before an address is computed from
    // it.
    const std::uint32_t slot = checked_table_index(static_cast<std::uint32_t>(index), kRegionRecordCount,
                                                   "the region records", "LevelGen_UnloadOutPsx");
    const std::uint32_t word = kRegionRecords + kRegionRecordBytes * slot + kRegionColourTable;
    const std::uint32_t colours = views::word_at(memory, word);
    if (colours == 0) bridge.services.assert_failed(kNoColourTable);
    free_block(colours);
    // Both the global and the region's own word are zeroed, so neither goes on naming the freed
    // table.
    views::set_global_word(memory, kCurrentColourTable, 0);
    views::set_word_at(memory, word, 0);
  }
  engine(kClearRegion, {static_cast<std::uint32_t>(index), 0, 0});
  views::set_global_word(memory, kParkRegion, 0xFFFFFFFFu);
}

// 0x4399A0 LevelGen_InitStatics. Missing editor maps are reported and not
// written through.
void LevelGen::init_statics(bool reset) {
  auto& memory = bridge.memory;
  const std::uint32_t w = views::global_word(memory, kGridWidth), h = views::global_word(memory, kGridHeight);
  const std::uint32_t rows = views::global_word(memory, kEditorRows);
  if (rows != 0) {
    // The first row pointer serves as the base of the cell block, and all row pointers are rebuilt
    // from it for the current width. With a width of 16, row 3 starts 48 cells in. Row 0 gets its
    // own value back, so repeating this is harmless.
    const std::uint32_t cells = views::word_at(memory, rows);
    for (std::uint32_t z = 0; z < h; ++z) views::set_word_at(memory, rows + 4 * z, cells + z * w * kCellBytes);
  }
  views::set_global_word(memory, kGridRows, rows);
  if (rows == 0) bridge.services.assert_failed(kNoEditorRows);
  const std::uint32_t gaps = views::global_word(memory, kEditorGaps);
  views::set_global_word(memory, kGapRecords, gaps);
  if (gaps == 0) bridge.services.assert_failed(kNoEditorGaps);
  views::set_global_word(memory, kCellSize, static_cast<std::uint32_t>(kCellUnits));
  views::set_global_word(memory, kHeightStep, static_cast<std::uint32_t>(kStepUnits));
  // Without reset, the contents of the cells, gaps and high scores are kept and only the pointers,
  // unit sizes and region handle are set.
  if (reset) {
    // The test of rows sits in the loop condition, so a missing editor map skips the whole pass
    // after its assertion. The gap loop below does the same.
    for (std::uint32_t z = 0; rows != 0 && z < h; ++z) {
      const std::uint32_t row = views::word_at(memory, rows + 4 * z);
      for (std::uint32_t x = 0; x < w; ++x) {
        const std::uint32_t cell = row + kCellBytes * x;
        for (std::uint32_t k = 0; k < kCellSlots; ++k) {
          // An empty piece slot is 0xFFFF, not 0.
          views::set_half_at(memory, cell + kCellPieces + 2 * k, 0xFFFF);
          views::set_byte_at(memory, cell + kCellRotations + k, 0);
        }
        views::set_byte_at(memory, cell + kCellStack, 1);
      }
    }
    for (std::uint32_t n = 0; gaps != 0 && n < kParkGaps; ++n) {
      const std::uint32_t gap = gaps + kParkGapBytes * n;
      views::set_byte_at(memory, gap + kParkGapState, kGapFree);
      // Names count from 1, so the gap at index 0 becomes "Gap 1".
      put_string(gap + kParkGapName, "Gap " + std::to_string(n + 1));
      views::set_word_at(memory, gap + kParkGapValue, 0);
    }
    for (std::uint32_t k = 0; k < kHighScoreEntries; ++k) {
      // An entry is 8 bytes, with the initials at offset 0 and the score word at offset 4. Three
      // letters leave one byte for a terminator before the score.
      put_string(kHighScores + 8 * k, "AAA");
      views::set_word_at(memory, kHighScores + 8 * k + 4, 0);
    }
  }
  // This only forgets the index and clears no region, so a region still in use has to go through
  // unload_out_psx beforehand.
  views::set_global_word(memory, kParkRegion, 0xFFFFFFFFu);
}

// 0x43A240 LevelGen_Resize
void LevelGen::resize(std::uint32_t record, std::uint32_t size_index) {
  auto& memory = bridge.memory;
  // The old maps go first, because alloc_maps would report them and overwrite the only pointers to
  // them.
  free_maps(record);
  views::set_global_word(memory, kSizeIndex, size_index);
  // Table rows are 8 bytes, width then height: index 2 reads offsets 16 and 20. The index is used
  // as given, so the caller must keep it within the table.
  views::set_global_word(memory, kGridWidth, views::word_at(memory, kSizeTable + 8 * size_index));
  views::set_global_word(memory, kGridHeight, views::word_at(memory, kSizeTable + 8 * size_index + 4));
  // Runs after the new width and height are stored, since it sizes the maps from those globals.
  alloc_maps(record);
  // The reset discards the contents of the editor grid, gaps and high scores, so anything to be
  // kept must be saved before resizing or loaded after it.
  init_statics(true);
}

// 0x439900 LevelGen_Destruct: all 250 input model slots, from the last down.
void LevelGen::destruct(std::uint32_t record) {
  unload_models(record);
  // unload_models has already emptied the four lists, so these calls find heads of 0 and free
  // nothing more. release_pieces still writes to the piece map, which is why free_maps comes
  // later.
  release_pieces(record);
  free_floor_pieces(record);
  free_gaps(record);
  free_starts(record);
  gen_objs->model_info_free_all();
  gen_objs->out_cleanup();
  free_maps(record);
  gen_objs->plist_free_all(record + kPolygons);
  // The decrement inside the test lets an unsigned counter run down to 0: the body sees the last
  // slot first, then slot 0, and the loop ends before the wrapped value is used.
  for (std::uint32_t k = kInputModelSlots; k-- > 0;) {
    gen_objs->in_destruct(record + kInputModels + genobjs::layout::kInModelBytes * k);
  }
}

}  // namespace plankrun::runtime::levelgen

// The park editor's changes to the open park, one piece or one gap end at a
// time: placing a piece, removing a cell's top piece, placing and freeing gap
// ends, refreshing a gap end's members, and the flash of the pieces that
// carry gap ends. Cells outside the grid are skipped after their assertions.

#include <cstdlib>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/park_maps.h"
#include "runtime/levelgen/record_lists.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kPlaceRowOutside = 0x52A730;
constexpr std::uint32_t kRemoveRowOutside = 0x52AD88;
constexpr std::uint32_t kMarkerNotRecorded = 0x52AD64;

// An end takes its facing by which side of the gap it lies on: 0 for the lower column, 2 for the
// higher, 3 for the lower row, 1 for the higher. Only add_item picks between these.
constexpr std::uint32_t kFacingColumnsLow = 0, kFacingColumnsHigh = 2, kFacingRowsLow = 3, kFacingRowsHigh = 1;

// The park grid and the piece map of the open park.
struct Park {
  // The memory reference and the record address are borrowed. Width and height are copied when a
  // Park is built, so one must not be kept across a change of grid size.
  flat_memory::RetailMemory& memory;
  std::uint32_t record;
  std::int32_t w = views::global_int(memory, kGridWidth);
  std::int32_t h = views::global_int(memory, kGridHeight);

  // A coordinate equal to the width or height is already outside, and negative ones are refused
  // too, so the table lookups below can rely on this test.
  bool inside(std::int32_t x, std::int32_t z) const { return x >= 0 && x < w && z >= 0 && z < h; }
  // The row index goes before the column in the lookup, the reverse of the parameter order here.
  // Callers test inside first.
  std::uint32_t cell(std::int32_t x, std::int32_t z) const {
    return table_cell(memory, views::global_word(memory, kGridRows), z, x, kCellBytes);
  }
  // The piece map word of a layer; the cell must be inside the grid.
  std::uint32_t map_word(std::int32_t x, std::int32_t z, std::uint32_t layer) const {
    // The word holds the address of the piece object filling that layer, or 0 where the layer is
    // empty.
    return map_layer_word(memory, views::word_at(memory, record + kPieceMap), z, x, layer);
  }
};

// Slots below kUniqueMarkers belong to one marker piece each, by the same index as
// kUniqueMarkerPieces. The slots from there up to kMarkerSlotCount are shared by the repeat
// marker.
std::uint32_t marker_slot(std::uint32_t record, std::uint32_t slot) {
  return record + kMarkerSlots + kMarkerSlotBytes * slot;
}

std::uint32_t gap_record(flat_memory::RetailMemory& memory, std::uint32_t gap) {
  return views::global_word(memory, kGapRecords) +
         kParkGapBytes * checked_table_index(gap, kParkGaps, "the park gap records", "LevelGen_AddItem");
}

// Here gap is a record's address, not its number. Coordinates are kept as their low bytes and both
// edge fields restart at 0. The facing is left alone, so it holds its old value until add_item
// completes the gap.
void set_end(flat_memory::RetailMemory& memory, std::uint32_t gap, std::uint32_t end, std::int32_t column,
             std::int32_t layer, std::int32_t row) {
  views::set_byte_at(memory, gap + kParkGapColumn + end, static_cast<std::uint32_t>(column));
  views::set_byte_at(memory, gap + kParkGapLayer + end, static_cast<std::uint32_t>(layer));
  views::set_byte_at(memory, gap + kParkGapRow + end, static_cast<std::uint32_t>(row));
  views::set_byte_at(memory, gap + kParkGapEdgeA + end, 0);
  views::set_byte_at(memory, gap + kParkGapEdgeB + end, 0);
}

}  // namespace

// 0x43C770 LevelGen_PlacePiece. The cell's stack height is the editor's to
// set; only the anchor cell takes the piece id and rotation.
void LevelGen::place_piece(std::uint32_t record, std::int32_t column, std::int32_t row, std::int32_t layer,
                           std::uint32_t rotation, std::uint32_t piece) {
  // The piece is recorded in three places that must agree: the marker slots, the cell record that
  // serialize_buffer saves, and the piece object with its piece map words. remove_top undoes the
  // same three.
  auto& memory = bridge.memory;
  const Park park{memory, record};
  const auto take_slot = [&](std::uint32_t slot) { take_marker_slot(memory, record, slot, column, row, layer, rotation); };
  for (std::uint32_t i = 0; i < kUniqueMarkers; ++i) {
    if (piece != views::global_word(memory, kUniqueMarkerPieces + 4 * i)) continue;
    const std::uint32_t at = marker_slot(record, i);
    // A unique marker stands in the park once, so a used slot means the earlier one has to go
    // first. The removal must come before take_slot: it needs the old position from the slot, and
    // it clears the used byte that the new piece then sets.
    if (views::byte_at(memory, at + kMarkerUsed) != 0) {
      remove_top(record, views::int_at(memory, at + kMarkerColumn), views::int_at(memory, at + kMarkerRow), 0, 1);
    }
    take_slot(i);
  }
  if (piece == views::global_word(memory, kRepeatMarkerPiece)) {
    // The count is the number of slots in use: a seventh marker takes none.
    if (views::word_at(memory, record + kUsedMarkerSlots) >= kRepeatMarkerSlots) bridge.services.assert_failed(kSeventhMarker);
    // The lowest free shared slot is taken and the count rises by one with it. remove_top lowers
    // the count in the same way, so count and used bytes stay in step.
    for (std::uint32_t slot = kUniqueMarkers; slot < kMarkerSlotCount; ++slot) {
      if (views::byte_at(memory, marker_slot(record, slot) + kMarkerUsed) != 0) continue;
      take_slot(slot);
      views::set_word_at(memory, record + kUsedMarkerSlots, views::word_at(memory, record + kUsedMarkerSlots) + 1);
      break;
    }
  }
  if (row < 0 || row >= park.h) bridge.services.assert_failed(kPlaceRowOutside);
  // As an unsigned number a negative layer becomes very large, so the single comparison with
  // kCellSlots below refuses both ends of the range.
  const std::uint32_t k = static_cast<std::uint32_t>(layer);
  if (park.inside(column, row) && k < kCellSlots) {
    views::set_half_at(memory, park.cell(column, row) + kCellPieces + 2 * k, piece);
    views::set_byte_at(memory, park.cell(column, row) + kCellRotations + k, rotation);
  }

  // The object is made and linked even when the anchor was outside the grid and the cell record
  // was skipped.
  const std::uint32_t model = input_model_of(record, piece, "LevelGen_PlacePiece");
  const std::uint32_t object = gen_objs->new_block(G::kPieceObjectBytes, "piece object", "LevelGen_PlacePiece");
  gen_objs->out_construct(object, model, 0);
  append_linked(memory, record + kPieceList, kPieceObjectNext, object, "LevelGen_PlacePiece", "the piece object list");

  std::int32_t tx = 0, tz = 0;
  // The turn comes before the position because tx and tz shift the world coordinates below, and
  // the footprint is read from the object after it, not from the model.
  turn_piece(object, model, rotation, tx, tz);
  const std::int32_t cell = views::global_int(memory, kCellSize), step = views::global_int(memory, kHeightStep);
  views::set_byte_at(memory, object + G::kObjHeight, views::byte_at(memory, model + G::kInHeight));
  views::set_byte_at(memory, object + G::kObjColumn, static_cast<std::uint32_t>(column));
  views::set_byte_at(memory, object + G::kObjRow, static_cast<std::uint32_t>(row));
  // Height grows towards negative y, so layer 2 lies at minus two height steps.
  views::set_half_at(memory, object + G::kObjWorldY, static_cast<std::uint32_t>(-(layer * step)));
  // World z falls as the row grows, while x rises with the column. In a 16 by 16 grid, column 0
  // and row 0 give x = (0 - 17 / 2) = -8 cells plus tx, and z = (16 / 2 - 0) = 8 cells minus tz.
  views::set_half_at(memory, object + G::kObjWorldZ, static_cast<std::uint32_t>((park.h / 2 - row) * cell - tz));
  views::set_half_at(memory, object + G::kObjWorldX, static_cast<std::uint32_t>((column - (park.w + 1) / 2) * cell + tx));
  views::set_byte_at(memory, object + G::kObjLayer, k);
  views::set_byte_at(memory, object + G::kObjRotation, rotation);

  // The sizes are signed bytes, and a size of zero or less leaves the loops below without a step,
  // so no map word is set.
  const std::int32_t w = static_cast<std::int8_t>(views::byte_at(memory, object + G::kObjCellsX));
  const std::int32_t d = static_cast<std::int8_t>(views::byte_at(memory, object + G::kObjCellsZ));
  const std::int32_t height = static_cast<std::int8_t>(views::byte_at(memory, object + G::kObjHeight));
  // Every layer of every covered cell points to the same object. A piece 2 cells wide, 1 deep and
  // 2 high at column 3, row 4, layer 1 fills layers 1 and 2 of columns 3 and 4: four words.
  for (std::int32_t z = row; z < row + d; ++z) {
    for (std::int32_t x = column; x < column + w; ++x) {
      for (std::int32_t l = layer; l < layer + height; ++l) {
        // The test is made per word, so a piece reaching over the border is still recorded in the
        // part that lies inside.
        if (!park.inside(x, z) || l < 0 || l >= static_cast<std::int32_t>(kPieceMapLayers)) {
          bridge.services.assert_failed(kFootprintOutside);
          continue;
        }
        const std::uint32_t word = park.map_word(x, z, static_cast<std::uint32_t>(l));
        if (views::word_at(memory, word) != 0) bridge.services.assert_failed(kPieceMapTaken);
        views::set_word_at(memory, word, object);
      }
    }
  }
}

// 0x43CF20 LevelGen_RemoveTop. A piece that may fill several layers goes
// only when forced and when nothing stands on it.
std::uint32_t LevelGen::remove_top(std::uint32_t record, std::int32_t column, std::int32_t row,
                                   std::uint32_t layer_word, std::uint8_t force) {
  // All refusals return 0 before the map, the cells or the markers are touched. A return of 1
  // means the whole piece was taken out, whichever of its cells was named.
  auto& memory = bridge.memory;
  const Park park{memory, record};
  // layer_word is the address of a word used both ways: it brings the lowest layer that may be
  // removed and takes back the layer of the piece found. Zero means no limit and no report.
  const std::uint32_t lowest = layer_word != 0 ? views::word_at(memory, layer_word) : 0;
  std::uint32_t object = 0;
  // The search runs from the highest layer down and stops at the first filled word, which belongs
  // to the top piece.
  for (std::uint32_t l = kPieceMapLayers; l-- > 0 && object == 0;) {
    if (row < 0 || row >= park.h) {
      bridge.services.assert_failed(kRemoveRowOutside);
      continue;
    }
    if (park.inside(column, row)) object = views::word_at(memory, park.map_word(column, row, l));
  }
  if (object == 0) return 0;
  // This is the layer the piece starts at, which can be lower than the one it was found at: a
  // piece two layers high from layer 1 is found at layer 2 but gives 1.
  const std::uint32_t k = views::byte_at(memory, object + G::kObjLayer);
  const std::uint32_t model = views::word_at(memory, object + G::kObjInModel);
  const bool fills_layers = (views::byte_at(memory, model + G::kInKind) & G::kKindFullHeight) != 0;
  // With a lowest layer of 2, a top piece starting at layer 1 stays.
  if (lowest > k) return 0;
  if (force == 0 && fills_layers) return 0;
  // The layer is reported before the test for pieces standing on top, so the word can have changed
  // even when the result is 0.
  if (layer_word != 0) views::set_word_at(memory, layer_word, k);

  // From here the anchor stored in the object replaces the caller's column and row, so naming any
  // covered cell removes the piece from all of them.
  const std::int32_t x0 = views::byte_at(memory, object + G::kObjColumn), z0 = views::byte_at(memory, object + G::kObjRow);
  const std::int32_t w = static_cast<std::int8_t>(views::byte_at(memory, object + G::kObjCellsX));
  const std::int32_t d = static_cast<std::int8_t>(views::byte_at(memory, object + G::kObjCellsZ));
  const std::uint32_t h = views::byte_at(memory, object + G::kObjHeight);
  // The layer just above the piece is checked over its whole footprint, since something may stand
  // on a cell other than the one named. A piece that reaches the top of the map has no such layer
  // and skips the check.
  if (fills_layers && k + h < kPieceMapLayers) {
    for (std::int32_t z = z0; z < z0 + d; ++z) {
      for (std::int32_t x = x0; x < x0 + w; ++x) {
        if (park.inside(x, z) && views::word_at(memory, park.map_word(x, z, k + h)) != 0) return 0;
      }
    }
  }
  for (std::int32_t z = z0; z < z0 + d; ++z) {
    if (z < 0 || z >= park.h) bridge.services.assert_failed(kRemoveRowOutside);
    for (std::int32_t x = x0; x < x0 + w; ++x) {
      if (!park.inside(x, z)) continue;
      for (std::uint32_t l = k; l < k + h && l < kPieceMapLayers; ++l) {
        const std::uint32_t word = park.map_word(x, z, l);
        const std::uint32_t held = views::word_at(memory, word);
        if (held == 0) continue;
        // The object is only marked here; it stays in the piece list, and its map words are
        // cleared so that later searches no longer find it.
        views::set_byte_at(memory, held + G::kObjRemove, 1);
        views::set_word_at(memory, word, 0);
        const std::uint32_t grid_cell = park.cell(x, z);
        // 0xFFFF reads back as -1, the empty slot for serialize_buffer and translate_references.
        // The map can be asked for layers that a cell record has no slot for, hence the test.
        if (l < kCellSlots) views::set_half_at(memory, grid_cell + kCellPieces + 2 * l, 0xFFFF);
        // The height becomes the removed piece's layer plus one, so removing from layer 2 writes
        // 3. translate_references still visits the emptied slot and skips it by its -1.
        views::set_byte_at(memory, grid_cell + kCellStack, k + 1);
      }
    }
  }
  // The footprint is widened by one cell on each side: a single-cell piece at column 5, row 5
  // touches columns and rows 4 to 6. It runs after the clearing, so the removed piece is no longer
  // on the map to be marked.
  for (std::int32_t z = z0 - 1; z <= z0 + d; ++z) {
    for (std::int32_t x = x0 - 1; x <= x0 + w; ++x) {
      if (!park.inside(x, z)) continue;
      for (std::uint32_t l = 0; l < kPieceMapLayers; ++l) {
        const std::uint32_t near = views::word_at(memory, park.map_word(x, z, l));
        if (near == 0) continue;
        views::set_byte_at(memory, near + G::kObjState, 2);
        views::set_byte_at(memory, near + G::kObjShowNodes, 1);
      }
    }
  }
  // A unique marker is known by its piece id alone, but repeat markers share one id and are told
  // apart by the anchor cell kept in their slot.
  const std::uint32_t id = views::byte_at(memory, model + G::kInPiece);
  for (std::uint32_t i = 0; i < kUniqueMarkers; ++i) {
    if (id == views::global_word(memory, kUniqueMarkerPieces + 4 * i)) {
      views::set_byte_at(memory, marker_slot(record, i) + kMarkerUsed, 0);
    }
  }
  if (id == views::global_word(memory, kRepeatMarkerPiece)) {
    bool freed = false;
    // The loop ends at the first match, so one removal frees one slot and lowers the count by one.
    for (std::uint32_t slot = kUniqueMarkers; slot < kMarkerSlotCount && !freed; ++slot) {
      const std::uint32_t at = marker_slot(record, slot);
      if (views::byte_at(memory, at + kMarkerUsed) == 0 || views::int_at(memory, at + kMarkerColumn) != x0 ||
          views::int_at(memory, at + kMarkerRow) != z0) {
        continue;
      }
      views::set_byte_at(memory, at + kMarkerUsed, 0);
      views::set_word_at(memory, record + kUsedMarkerSlots, views::word_at(memory, record + kUsedMarkerSlots) - 1);
      freed = true;
    }
    if (!freed) bridge.services.assert_failed(kMarkerNotRecorded);
  }
  // Gap ends are matched by the anchor cell and starting layer, so this call must get the object's
  // own position, not the caller's.
  remove_items_at(x0, static_cast<std::int32_t>(k), z0);
  return 1;
}

// 0x43CC30 LevelGen_AddItem. A completed gap runs along the columns when its
// ends are further apart in columns than in rows; the lower end faces 0 (3
// along the rows), the other 2 (1).
std::int32_t LevelGen::add_item(std::int32_t column, std::int32_t layer, std::int32_t row, std::int32_t gap) {
  // A gap takes two calls. The first passes -1 and returns the number of the record it claimed, or
  // -1 when none is free; the second passes that number with the position of the other end and
  // returns it again.
  auto& memory = bridge.memory;
  if (gap == -1) {
    for (std::uint32_t n = 0; n < kParkGaps; ++n) {
      const std::uint32_t at = gap_record(memory, n);
      if (views::byte_at(memory, at + kParkGapState) != kGapFree) continue;
      views::set_byte_at(memory, at + kParkGapState, kGapHalfPlaced);
      set_end(memory, at, 0, column, layer, row);
      // The second end copies the first until it is placed. remove_items_at compares both ends
      // whatever the state, so a position left from an earlier gap could otherwise free this one.
      set_end(memory, at, 1, column, layer, row);
      return static_cast<std::int32_t>(n);
    }
    return -1;
  }
  const std::uint32_t at = gap_record(memory, static_cast<std::uint32_t>(gap));
  views::set_byte_at(memory, at + kParkGapState, views::global_byte(memory, kCompletedGapState));
  // Only end 1 is written; end 0 must still hold the position from the first call, because the
  // facings are worked out from both.
  set_end(memory, at, 1, column, layer, row);
  const std::int32_t x0 = views::byte_at(memory, at + kParkGapColumn), x1 = views::byte_at(memory, at + kParkGapColumn + 1);
  const std::int32_t z0 = views::byte_at(memory, at + kParkGapRow), z1 = views::byte_at(memory, at + kParkGapRow + 1);
  std::uint32_t facing0, facing1;
  // Ends at column 2, row 5 and column 9, row 7 are 7 columns and 2 rows apart, so they face 0 and
  // 2. Equal distances count as along the rows: column 2, row 2 and column 4, row 4 give 3 and 1.
  if (std::abs(x1 - x0) > std::abs(z1 - z0)) {
    facing0 = x0 < x1 ? kFacingColumnsLow : kFacingColumnsHigh;
    facing1 = x0 < x1 ? kFacingColumnsHigh : kFacingColumnsLow;
  } else {
    // Two ends in the same row land here only when they share the column as well, and the first
    // then counts as the lower.
    facing0 = z0 <= z1 ? kFacingRowsLow : kFacingRowsHigh;
    facing1 = z0 <= z1 ? kFacingRowsHigh : kFacingRowsLow;
  }
  views::set_byte_at(memory, at + kParkGapFacing, facing0);
  views::set_byte_at(memory, at + kParkGapFacing + 1, facing1);
  return gap;
}

// 0x43CE00 LevelGen_RemoveItemsAt
void LevelGen::remove_items_at(std::int32_t column, std::int32_t layer, std::int32_t row) {
  // One matching end frees the whole gap. The arguments are cut to their low bytes because that is
  // how set_end stored them, so a layer of -1 matches a stored 255.
  auto& memory = bridge.memory;
  for (std::uint32_t n = 0; n < kParkGaps; ++n) {
    const std::uint32_t at = gap_record(memory, n);
    for (std::uint32_t end = 0; end < 2; ++end) {
      if (views::byte_at(memory, at + kParkGapColumn + end) == static_cast<std::uint32_t>(column & 0xFF) &&
          views::byte_at(memory, at + kParkGapLayer + end) == static_cast<std::uint32_t>(layer & 0xFF) &&
          views::byte_at(memory, at + kParkGapRow + end) == static_cast<std::uint32_t>(row & 0xFF)) {
        views::set_byte_at(memory, at + kParkGapState, kGapFree);
      }
    }
  }
}

// 0x43CD90 LevelGen_RefreshItemGaps
void LevelGen::refresh_item_gaps(std::uint32_t record, std::uint32_t gap, std::uint32_t end) {
  // Facing and edge values are read from the gap record, so changes to the record must be written
  // before this call to reach the members.
  auto& memory = bridge.memory;
  const std::uint32_t at = gap_record(memory, gap);
  const std::uint32_t side = end & 1;
  each_linked(memory, record + kGapList, kGapMemberNext, "LevelGen_RefreshItemGaps", "the gap member list",
              [&](std::uint32_t member) {
                // A member belongs to one end of one gap: its record number must match, and its
                // first-end byte must be 1 exactly when end 0 is asked for.
                const bool first_end = views::byte_at(memory, member + G::kGapFirstEnd) == 1;
                if (views::word_at(memory, member + kGapRecordNumber) != gap || first_end != (end == 0)) return;
                gen_objs->gap_compute_edges(member, views::byte_at(memory, at + kParkGapFacing + side),
                                            static_cast<std::int32_t>(views::byte_at(memory, at + kParkGapEdgeA + side)),
                                            static_cast<std::int32_t>(views::byte_at(memory, at + kParkGapEdgeB + side)));
                gen_objs->gap_build_header(member);
              });
}

// 0x43CE60 LevelGen_SetFlash: the half-placed gap's piece pulses between 0
// and 127 in steps of 16, one step a call.
void LevelGen::set_flash(std::uint32_t record, std::uint8_t on) {
  // The first pass gives every listed piece its steady state: lit at kFlashOnLevel if it carries a
  // gap, otherwise off. The pulse must follow it, or the pass would overwrite the half-placed
  // gap's level.
  auto& memory = bridge.memory;
  views::set_byte_at(memory, record + kFlashSwitch, on);
  each_linked(memory, record + kPieceList, kPieceObjectNext, "LevelGen_SetFlash", "the piece object list",
              [&](std::uint32_t o) {
                const bool lit = on != 0 && views::word_at(memory, o + kPieceObjectGap) != 0;
                gen_objs->out_set_fog(o, lit, lit ? static_cast<std::int32_t>(kFlashOnLevel) : 0);
              });
  const std::uint32_t member = views::word_at(memory, record + kHalfPlacedGap);
  // Without a half-placed gap, or when switching off, the level and step are kept, and the pulse
  // later goes on from there.
  if (member == 0 || on == 0) return;
  // The stored level is shown first and then advanced for the next call. Going down from 127 it
  // shows 111, 95 and so on to 15; the next sum, -1, is held at 0 and the step turns to rise
  // again.
  std::int32_t level = views::int_at(memory, record + kFlashLevel);
  gen_objs->out_set_fog(views::word_at(memory, member + kGapMemberPiece), true, level);
  level += views::int_at(memory, record + kFlashStep);
  if (level < 0) {
    level = 0;
    views::set_word_at(memory, record + kFlashStep, static_cast<std::uint32_t>(kFlashStepSize));
  } else if (level >= static_cast<std::int32_t>(kFlashOnLevel)) {
    level = kFlashTop;
    views::set_word_at(memory, record + kFlashStep, static_cast<std::uint32_t>(-kFlashStepSize));
  }
  views::set_word_at(memory, record + kFlashLevel, static_cast<std::uint32_t>(level));
}

}  // namespace plankrun::runtime::levelgen

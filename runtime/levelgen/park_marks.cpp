// The park's gap members and start records, the display bits of the floor
// under raised pieces and of the world models, the face marks along a
// piece's sides and the display of one piece's gap ends.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/park_maps.h"
#include "runtime/levelgen/record_lists.h"
#include "runtime/levelgen/source_region.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kGapColumnOutside = 0x52AC0C, kGapRowOutside = 0x52ABEC, kGapWithoutPiece = 0x52ABD4;
// Both assertions report and then let the caller go on, so the code after them has to avoid the
// bad access itself.
constexpr std::uint32_t kFloorRowOutside = 0x52AEFC, kMarkWithoutPiece = 0x52AEE4;
// Bit of the input model's kind byte; set_cell_flags leaves the floor alone for a piece whose
// model lacks it.
constexpr std::uint32_t kKindRaised = 0x04;

// Appends at the tail of a list linked through `next`.
void append(flat_memory::RetailMemory& memory, std::uint32_t head, std::uint32_t next, std::uint32_t item,
            std::string_view routine) {
  append_linked(memory, head, next, item, routine, "a list of the level generator record");
}

template <typename Visit>
void each_piece(flat_memory::RetailMemory& memory, std::uint32_t record, std::string_view routine, Visit visit) {
  each_linked(memory, record + kPieceList, kPieceObjectNext, routine, "the piece object list", visit);
}

}  // namespace

// 0x43B8D0 LevelGen_BuildItemGapObjects. An end outside the grid or without
// a piece in its layer ends the build after its assertions.
void LevelGen::build_gap_objects(std::uint32_t record) {
  auto& memory = bridge.memory;
  free_gaps(record);
  // Starts at none; only a half-placed gap built further down sets it again.
  views::set_word_at(memory, record + kHalfPlacedGap, 0);
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::uint32_t rows = views::word_at(memory, record + kPieceMap);
  // A play build skips half-placed gaps; other builds make their members but leave them inactive.
  const bool play = views::byte_at(memory, record + kPlayBuild) != 0;
  for (std::uint32_t n = 0; n < kParkGaps; ++n) {
    const std::uint32_t gap = views::global_word(memory, kGapRecords) + kParkGapBytes * n;
    const std::uint32_t state = views::byte_at(memory, gap + kParkGapState);
    if (state == kGapFree || (state == kGapHalfPlaced && play)) continue;
    // Neither member enters the record's list until both ends exist, so a gap that fails at its
    // second end never shows up there half built.
    std::uint32_t ends[2] = {0, 0};
    std::uint32_t first_link = 0;  // the link end 0's piece had before
    for (std::uint32_t e = 0; e < 2; ++e) {
      // Each place field of a gap record is a pair of bytes, end 0 first and end 1 after it, hence
      // the + e. The values are unsigned, so only the upper bounds need a check.
      const std::int32_t column = views::byte_at(memory, gap + kParkGapColumn + e);
      const std::uint32_t layer = views::byte_at(memory, gap + kParkGapLayer + e);
      const std::int32_t row = views::byte_at(memory, gap + kParkGapRow + e);
      if (column >= w) bridge.services.assert_failed(kGapColumnOutside);
      if (row >= h) bridge.services.assert_failed(kGapRowOutside);
      // The map is read only when all three indices are in range. A layer that is too high has no
      // assertion of its own: it counts as a missing piece and ends the build below.
      const bool inside = column < w && row < h && layer < kCellSlots;
      const std::uint32_t piece = inside ? views::word_at(memory, map_layer_word(memory, rows, row, column, layer)) : 0;
      if (piece == 0) {
        bridge.services.assert_failed(kGapWithoutPiece);
        // The gap's first end, built but never listed, goes; its piece links
        // to the member it had before again.
        if (ends[0] != 0) {
          // The piece is found through the member, so its link must be put back before the
          // member's block is deleted.
          views::set_word_at(memory, views::word_at(memory, ends[0] + kGapMemberPiece) + kPieceObjectGap, first_link);
          gen_objs->delete_block(ends[0]);
        }
        // This leaves the whole build, not just this gap: gaps with lower numbers keep their
        // listed members, and later ones get none.
        return;
      }
      const std::uint32_t member = gen_objs->new_block(kGapMemberBytes, "gap member", "LevelGen_BuildItemGapObjects");
      gen_objs->gap_init(member);
      // Must be read before the piece's link is overwritten two lines down, or there would be
      // nothing to restore if end 1 fails.
      if (e == 0) first_link = views::word_at(memory, piece + kPieceObjectGap);
      views::set_word_at(memory, member + kGapMemberPiece, piece);
      // A piece holds one gap link, so when several ends stand on the same piece it names the
      // member built last.
      views::set_word_at(memory, piece + kPieceObjectGap, member);
      gen_objs->gap_compute_edges(member, views::byte_at(memory, gap + kParkGapFacing + e),
                                  static_cast<std::int32_t>(views::byte_at(memory, gap + kParkGapEdgeA + e)),
                                  static_cast<std::int32_t>(views::byte_at(memory, gap + kParkGapEdgeB + e)));
      views::set_byte_at(memory, member + kGapMemberFirstEnd, e == 0 ? 1 : 0);
      views::set_word_at(memory, member + kGapRecordNumber, n);
      gen_objs->gap_set_active(member, state != kGapHalfPlaced ? 1 : 0);
      // Runs for both ends, so a half-placed gap that is completed leaves its second end here.
      if (state == kGapHalfPlaced) views::set_word_at(memory, record + kHalfPlacedGap, member);
      ends[e] = member;
    }
    // Each end names the other; mark_gaps uses this to show both ends when only one of them stands
    // on the piece, and build_nodes to write the partner's number.
    views::set_word_at(memory, ends[0] + kGapMemberOther, ends[1]);
    views::set_word_at(memory, ends[1] + kGapMemberOther, ends[0]);
    // End 0 goes directly before end 1. build_nodes walks this list in order, so the order also
    // decides the node numbers of the gap members.
    append(memory, record + kGapList, kGapMemberNext, ends[0], "LevelGen_BuildItemGapObjects");
    append(memory, record + kGapList, kGapMemberNext, ends[1], "LevelGen_BuildItemGapObjects");
  }
}

// 0x43BBF0 LevelGen_BuildStarts
void LevelGen::build_starts(std::uint32_t record) {
  auto& memory = bridge.memory;
  free_starts(record);
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::int32_t cell = views::global_int(memory, kCellSize);
  const std::uint32_t start_piece = views::global_word(memory, kStartPiece);
  each_piece(memory, record, "LevelGen_BuildStarts", [&](std::uint32_t o) {
    const std::uint32_t model = views::word_at(memory, o + G::kObjInModel);
    // Only pieces whose model carries the start piece number get a start record; the rest of the
    // list is passed over.
    if (views::byte_at(memory, model + G::kInPiece) != start_piece) return;
    const std::uint32_t start = gen_objs->new_block(kStartBytes, "start record", "LevelGen_BuildStarts");
    const std::int32_t column = views::byte_at(memory, o + G::kObjColumn), row = views::byte_at(memory, o + G::kObjRow);
    // Places are measured from the middle of the grid, with the half rounded down, and rows run
    // against z. In a 16 by 16 grid, column 10 and row 3 give x = 2 cells and z = 5 cells; column
    // 6 gives x = -2 cells, stored as a signed word.
    views::set_word_at(memory, start + kStartX, static_cast<std::uint32_t>((column - (w >> 1)) * cell));
    views::set_word_at(memory, start + kStartZ, static_cast<std::uint32_t>(((h >> 1) - row) * cell));
    append(memory, record + kStartList, kStartNext, start, "LevelGen_BuildStarts");
  });
}

// 0x43B850 LevelGen_FlagFloorPieces
void LevelGen::flag_floor_pieces(std::uint32_t record) {
  if (views::byte_at(bridge.memory, record + kPlayBuild) != 0) return;
  // A show value of 0 sets the display bits, so the floor under each raised piece starts out
  // hidden.
  each_piece(bridge.memory, record, "LevelGen_FlagFloorPieces", [&](std::uint32_t o) { set_cell_flags(record, o, 0); });
}

// 0x43F400 LevelGen_SetCellFlags. Rows outside the grid are skipped after their assertion.
void LevelGen::set_cell_flags(std::uint32_t record, std::uint32_t piece, std::uint32_t show) {
  auto& memory = bridge.memory;
  // The sizes are signed bytes: a value of 128 or more reads as negative and is turned away below,
  // together with an empty footprint.
  const std::int32_t width = static_cast<std::int8_t>(views::byte_at(memory, piece + G::kObjCellsX));
  const std::int32_t depth = static_cast<std::int8_t>(views::byte_at(memory, piece + G::kObjCellsZ));
  const std::uint32_t layer = views::byte_at(memory, piece + G::kObjLayer);
  const std::uint32_t model = views::word_at(memory, piece + G::kObjInModel);
  if (depth <= 0 || width <= 0 || layer == 0 || (views::byte_at(memory, model + G::kInKind) & kKindRaised) == 0) return;
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::uint32_t rows = views::word_at(memory, record + kFloorMap);
  const std::int32_t z0 = views::byte_at(memory, piece + G::kObjRow), c0 = views::byte_at(memory, piece + G::kObjColumn);
  for (std::int32_t z = z0; z < z0 + depth; ++z) {
    // Asserted once per row, before its cells are skipped. With 16 rows, a piece at row 15 with
    // depth 2 handles row 15 and asserts for row 16. Columns past the edge are skipped without an
    // assertion.
    if (z >= h) bridge.services.assert_failed(kFloorRowOutside);
    for (std::int32_t c = c0; c < c0 + width; ++c) {
      if (z >= h || c >= w || layer >= kCellSlots) continue;
      // The floor object is looked up in the piece's own layer, not the one below it.
      const std::uint32_t floor = views::word_at(memory, map_layer_word(memory, rows, z, c, layer));
      if (floor == 0) continue;
      const std::uint32_t data = views::word_at(memory, floor + G::kObjModelData);
      const std::uint32_t flags = views::half_at(memory, data + G::kModelFlags);
      const std::uint32_t bits = kDisplayHidden | kDisplayFloor;
      // Both bits change together and the other flags of the model stay as they were.
      views::set_half_at(memory, data + G::kModelFlags, show != 0 ? flags & ~bits : flags | bits);
    }
  }
}

// 0x43F540 LevelGen_SetFloorFlags
void LevelGen::set_floor_flags(std::uint32_t record, std::uint32_t hide) {
  auto& memory = bridge.memory;
  const std::uint32_t image =
      views::word_at(memory, region_record_at(memory, kParkRegion, "LevelGen_SetFloorFlags") + kRegionImage);
  // The table of model addresses lies behind the level's objects in the region image, so its start
  // depends on how many objects there are.
  const std::uint32_t table =
      image + kImageModels + kImageObjectBytes * views::word_at(memory, record + kLevelObjectCount);
  const std::uint32_t first = views::word_at(memory, record + kPieceObjectCount);
  const std::uint32_t count = views::word_at(memory, record + kWorldObjectCount);
  // The words of the piece objects come first and are passed over: with 40 pieces and 12 world
  // objects, words 40 to 51 are changed.
  for (std::uint32_t k = first; k < first + count; ++k) {
    const std::uint32_t data = views::word_at(memory, table + 4 * k);
    const std::uint32_t flags = views::half_at(memory, data + G::kModelFlags);
    // The argument works the opposite way from set_cell_flags: nonzero hides here, and only the
    // hidden bit is touched.
    views::set_half_at(memory, data + G::kModelFlags, hide != 0 ? flags | kDisplayHidden : flags & ~kDisplayHidden);
  }
}

// 0x43F1B0 LevelGen_MarkEdges: for each layer the sides in the order 0, 2, 1, 3.
void LevelGen::mark_edges(std::uint32_t record, std::uint32_t piece, std::uint32_t mark) {
  auto& memory = bridge.memory;
  if (piece == 0) {
    bridge.services.assert_failed(kMarkWithoutPiece);
    return;
  }
  const std::uint32_t model = views::word_at(memory, piece + G::kObjInModel);
  if ((views::byte_at(memory, model + G::kInKind) & G::kKindNoFaces) != 0) return;
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::uint32_t rows = views::word_at(memory, record + kPieceMap);
  const std::int32_t c = views::byte_at(memory, piece + G::kObjColumn), z = views::byte_at(memory, piece + G::kObjRow);
  const std::int32_t cw = static_cast<std::int8_t>(views::byte_at(memory, piece + G::kObjCellsX));
  const std::int32_t d = static_cast<std::int8_t>(views::byte_at(memory, piece + G::kObjCellsZ));
  const std::uint32_t own_layer = views::byte_at(memory, piece + G::kObjLayer);
  const auto visit = [&](std::int32_t row, std::int32_t column, std::uint32_t layer, std::uint32_t side) {
    // The loops below test only the edge their own side faces, so a footprint that hangs over
    // another edge still reaches this check, which keeps the map read inside the grid.
    if (row < 0 || row >= h || column < 0 || column >= w) return;
    const std::uint32_t n = views::word_at(memory, map_layer_word(memory, rows, row, column, layer));
    if (n == 0) return;
    const std::uint32_t reach = views::byte_at(memory, n + G::kObjLayer) + views::byte_at(memory, n + G::kObjReach);
    // A neighbour is marked only if it rises above the piece's layer. At layer 2 with reach 3 the
    // sum is 5, so a piece on layer 4 marks it and one on layer 5 does not. A neighbour found in
    // several cells or layers is passed on each time.
    if (own_layer < reach) gen_objs->out_mark_faces(n, mark, piece, side);
  };
  for (std::uint32_t i = 0; i < kCellSlots; ++i) {
    // Sides 0 and 2 are the columns just before and just after the footprint, sides 1 and 3 the
    // rows. A piece at column 4, 2 cells wide, looks at columns 3 and 6; cells touching only its
    // corners are not visited.
    if (d > 0 && c > 0) {
      for (std::int32_t row = z; row < z + d; ++row) visit(row, c - 1, i, 0);
    }
    if (d > 0 && c + cw < w) {
      for (std::int32_t row = z; row < z + d; ++row) visit(row, c + cw, i, 2);
    }
    if (cw > 0 && z > 0) {
      for (std::int32_t column = c; column < c + cw; ++column) visit(z - 1, column, i, 1);
    }
    if (cw > 0 && z + d < h) {
      for (std::int32_t column = c; column < c + cw; ++column) visit(z + d, column, i, 3);
    }
  }
}

// 0x43F5A0 LevelGen_MarkGaps
void LevelGen::mark_gaps(std::uint32_t record, std::uint32_t piece) {
  auto& memory = bridge.memory;
  each_linked(memory, record + kGapList, kGapMemberNext, "LevelGen_MarkGaps", "the gap member list", [&](std::uint32_t g) {
    const std::uint32_t other = views::word_at(memory, g + kGapMemberOther);
    // Every member gets a fresh value, so calling this for another piece turns the former ends
    // off, and piece 0 turns all of them off.
    const bool on = piece != 0 && (views::word_at(memory, g + kGapMemberPiece) == piece ||
                                   (other != 0 && views::word_at(memory, other + kGapMemberPiece) == piece));
    gen_objs->gap_set_visible(g, on ? 1 : 0);
  });
}

}  // namespace plankrun::runtime::levelgen

// The park's piece objects: one per placed piece of the park grid and one per
// floor block of the floor table, each placed in the world and entered into
// the piece map or the floor object map for every cell and layer it fills;
// the pruning of removed pieces, and the lists of the pieces each piece
// touches on its far row and far column.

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
constexpr std::uint32_t kFloorMapTaken = 0x52ABC0;
constexpr std::uint32_t kTooManyNeighbours = 0x52ABA4;

// What one `build_pieces` pass builds: from which cells into which map and list.
struct PieceKind {
  bool pieces;
  std::uint32_t map, list, map_taken;
  const char* routine;
};
constexpr PieceKind kPlacedPieces{true, kPieceMap, kPieceList, kPieceMapTaken, "LevelGen_BuildPieceObjects"};
constexpr PieceKind kFloorBlocks{false, kFloorMap, kFloorList, kFloorMapTaken, "LevelGen_BuildGridPieceObjects"};

// Enters piece object o, made for cell (x, z) and layer k, into every map
// word its footprint and its layers cover.
void enter_footprint(flat_memory::RetailMemory& memory, RetailServices& services, const PieceKind& kind,
                     std::uint32_t map, std::int32_t w, std::int32_t h, std::uint32_t o, std::int32_t x, std::int32_t z,
                     std::uint32_t k) {
  const std::int32_t columns = views::sbyte_at(memory, o + G::kObjCellsX);
  const std::int32_t rows = views::sbyte_at(memory, o + G::kObjCellsZ);
  const std::uint32_t layers = kind.pieces ? views::byte_at(memory, o + G::kObjHeight) : 1;
  for (std::int32_t fz = z; fz < z + rows; ++fz) {
    for (std::int32_t fx = x; fx < x + columns; ++fx) {
      for (std::uint32_t l = k; l < k + layers; ++l) {
        if (fz >= h || fx >= w) {
          services.assert_failed(kFootprintOutside);
          continue;
        }
        if (l >= kPieceMapLayers) continue;
        const std::uint32_t word = map_layer_word(memory, map, fz, fx, l);
        if (views::word_at(memory, word) != 0) services.assert_failed(kind.map_taken);
        views::set_word_at(memory, word, o);
      }
    }
  }
}

// The marker slot a marker piece at (x, z) and layer k takes; a seventh
// repeatable marker is reported and takes none.
void take_markers(flat_memory::RetailMemory& memory, RetailServices& services, std::uint32_t record,
                  std::uint32_t piece, std::int32_t x, std::int32_t z, std::uint32_t k, std::uint32_t rotation) {
  const std::int32_t layer = static_cast<std::int32_t>(k);
  for (std::uint32_t slot = 0; slot < kUniqueMarkers; ++slot) {
    if (piece == views::global_word(memory, kUniqueMarkerPieces + 4 * slot)) {
      take_marker_slot(memory, record, slot, x, z, layer, rotation);
    }
  }
  if (piece != views::global_word(memory, kRepeatMarkerPiece)) return;
  const std::uint32_t used = views::word_at(memory, record + kUsedMarkerSlots);
  if (used >= kRepeatMarkerSlots) {
    services.assert_failed(kSeventhMarker);
    return;
  }
  take_marker_slot(memory, record, kUniqueMarkers + used, x, z, layer, rotation);
  views::set_word_at(memory, record + kUsedMarkerSlots, used + 1);
}

}  // namespace

// 0x43AB00 LevelGen_BuildPieceObjects
void LevelGen::build_piece_objects(std::uint32_t record) { build_pieces(record, true); }

// 0x43B410 LevelGen_BuildGridPieceObjects
void LevelGen::build_floor_objects(std::uint32_t record) { build_pieces(record, false); }

// Objects are made row by row, column by column and layer by layer, and
// listed in that order. Cells of a footprint outside the grid and layers
// above the top one are not entered into the map.
void LevelGen::build_pieces(std::uint32_t record, bool pieces) {
  auto& memory = bridge.memory;
  const PieceKind& kind = pieces ? kPlacedPieces : kFloorBlocks;
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::uint32_t map = views::word_at(memory, record + kind.map);
  if (pieces) {
    release_pieces(record);
  } else {
    free_floor_pieces(record);
    for (std::int32_t z = 0; z < h; ++z) {
      for (std::int32_t x = 0; x < w; ++x) {
        for (std::uint32_t l = 0; l < kPieceMapLayers; ++l) views::set_word_at(memory, map_layer_word(memory, map, z, x, l), 0);
      }
    }
  }
  const std::uint32_t source = pieces ? views::global_word(memory, kGridRows) : views::word_at(memory, record + kFloorTable);
  const std::int64_t cell_size = views::global_int(memory, kCellSize), step = views::global_int(memory, kHeightStep);
  // The world place of column 0 and row 0: half the park's size each way,
  // halved with an arithmetic shift (of the negated width).
  const std::int64_t left = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(w * cell_size)) >> 1;
  const std::int64_t top = static_cast<std::int32_t>(static_cast<std::uint32_t>(h * cell_size)) >> 1;
  std::uint32_t tail = record + kind.list;

  for (std::int32_t z = 0; z < h; ++z) {
    for (std::int32_t x = 0; x < w; ++x) {
      const std::uint32_t cell = table_cell(memory, source, z, x, kCellBytes);
      for (std::uint32_t k = 0; k < kCellSlots; ++k) {
        const std::int32_t id = views::short_at(memory, cell + kCellPieces + 2 * k);
        if (id == -1 || (pieces && k >= views::byte_at(memory, cell + kCellStack))) continue;
        const std::uint32_t model = input_model_of(record, static_cast<std::uint32_t>(id), kind.routine);
        const std::uint32_t o = gen_objs->new_block(G::kPieceObjectBytes, "piece object", kind.routine);
        gen_objs->out_construct(o, model, 0);
        const std::uint32_t rotation = views::byte_at(memory, cell + kCellRotations + k);
        std::int32_t tx = 0, tz = 0;
        turn_piece(o, model, rotation, tx, tz);
        views::set_byte_at(memory, o + G::kObjHeight, views::byte_at(memory, model + G::kInHeight));
        views::set_half_at(memory, o + G::kObjWorldX, static_cast<std::uint32_t>(left + x * cell_size + tx));
        views::set_half_at(memory, o + G::kObjWorldY, static_cast<std::uint32_t>(-static_cast<std::int64_t>(k) * step));
        views::set_half_at(memory, o + G::kObjWorldZ, static_cast<std::uint32_t>(top - z * cell_size - tz));
        views::set_byte_at(memory, o + G::kObjColumn, static_cast<std::uint32_t>(x));
        views::set_byte_at(memory, o + G::kObjLayer, k);
        views::set_byte_at(memory, o + G::kObjRow, static_cast<std::uint32_t>(z));
        views::set_byte_at(memory, o + G::kObjRotation, rotation);
        enter_footprint(memory, bridge.services, kind, map, w, h, o, x, z, k);
        if (pieces) {
          take_markers(memory, bridge.services, record, views::byte_at(memory, model + G::kInPiece), x, z, k, rotation);
        }
        views::set_word_at(memory, tail, o);
        tail = o + kPieceObjectNext;
      }
    }
  }
}

// 0x43B080 LevelGen_PrunePieces: pieces marked for removal go; the others
// that asked for it show their faces again.
void LevelGen::prune_pieces(std::uint32_t record) {
  auto& memory = bridge.memory;
  std::uint32_t link = record + kPieceList;
  BoundedLoop walk("LevelGen_PrunePieces", "the piece object list", kObjectListLimit);
  for (std::uint32_t o = views::word_at(memory, link); o != 0; o = views::word_at(memory, link)) {
    walk.step();
    if (views::byte_at(memory, o + G::kObjRemove) != 0) {
      const std::uint32_t next = views::word_at(memory, o + kPieceObjectNext);
      gen_objs->out_release_nodes(o);
      gen_objs->delete_block(o);
      views::set_word_at(memory, link, next);
      continue;
    }
    if (views::byte_at(memory, o + G::kObjShowNodes) != 0) {
      gen_objs->out_show_nodes(o);
      views::set_byte_at(memory, o + G::kObjShowNodes, 0);
    }
    link = o + kPieceObjectNext;
  }
}

// 0x43B0F0 LevelGen_ComputeNeighbours. Each piece lists the pieces on the row
// past its footprint, then those on the column past it, that reach above its
// own layer; the far-row count is kept apart. A touching pair is listed only
// by the piece that comes first in row or column order.
void LevelGen::compute_neighbours(std::uint32_t record) {
  auto& memory = bridge.memory;
  const std::int32_t w = views::global_int(memory, kGridWidth), h = views::global_int(memory, kGridHeight);
  const std::uint32_t map = views::word_at(memory, record + kPieceMap);
  const auto list_neighbours = [&](std::uint32_t o) {
    views::set_byte_at(memory, o + G::kObjNeighbourCount, 0);
    views::set_byte_at(memory, o + G::kObjFarCount, 0);
    const std::int32_t c = views::byte_at(memory, o + G::kObjColumn), z = views::byte_at(memory, o + G::kObjRow);
    const std::int32_t columns = views::sbyte_at(memory, o + G::kObjCellsX);
    const std::int32_t rows = views::sbyte_at(memory, o + G::kObjCellsZ);
    const std::uint32_t layer = views::byte_at(memory, o + G::kObjLayer);
    const auto visit = [&](std::int32_t row, std::int32_t column, std::uint32_t l, bool far_row) {
      std::uint32_t count = views::byte_at(memory, o + G::kObjNeighbourCount);
      if (count >= kMaxNeighbours) {
        bridge.services.assert_failed(kTooManyNeighbours);
        return;
      }
      const std::uint32_t n = views::word_at(memory, map_layer_word(memory, map, row, column, l));
      if (n == 0) return;
      if (views::byte_at(memory, n + G::kObjLayer) + views::byte_at(memory, n + G::kObjReach) <= layer) return;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (views::word_at(memory, o + G::kObjNeighbours + 4 * i) == n) return;
      }
      views::set_word_at(memory, o + G::kObjNeighbours + 4 * count, n);
      ++count;
      views::set_byte_at(memory, o + G::kObjNeighbourCount, count);
      if (far_row) views::set_byte_at(memory, o + G::kObjFarCount, count);
    };
    if (columns > 0 && z + rows >= 0 && z + rows < h) {
      for (std::int32_t j = c; j < c + columns && j < w; ++j) {
        for (std::uint32_t l = 0; l < kPieceMapLayers; ++l) visit(z + rows, j, l, true);
      }
    }
    if (c + columns >= 0 && c + columns < w && rows > 0) {
      for (std::int32_t j = z; j < z + rows && j < h; ++j) {
        for (std::uint32_t l = 0; l < kPieceMapLayers; ++l) visit(j, c + columns, l, false);
      }
    }
  };
  each_linked(memory, record + kPieceList, kPieceObjectNext, "LevelGen_ComputeNeighbours", "the piece object list",
              list_neighbours);
}

}  // namespace plankrun::runtime::levelgen

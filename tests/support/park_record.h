#pragma once
// ParkGrid with a level generator record made by its retail initialiser, the
// grid's cell size and layer height, the floor block ids of the five layers
// and input models of any footprint: a park ready for its floor table and
// piece objects, in the editor or in a play build. Input models are laid
// after `park`.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/park_grid.h"

namespace plankrun::testing {

// An input model's shape: footprint, height, kind bits, reach and the four
// origin offsets (negated low x, high x, high z, negated low z).
struct ModelShape {
  int columns = 1, rows = 1, height = 1, kind = 0, reach = 0;
  std::vector<int> offsets = {0, 0, 0, 0};
};

class ParkRecord : public ParkGrid {
 protected:
  static constexpr std::uint32_t kInitialize = 0x4397D0;
  // The floor blocks of layer k: single 10 + k, pair (two along the row) 20 + k, square 30 + k.
  static constexpr int kSingle = 10, kPair = 20, kSquare = 30;

  // An empty W x H park under the size index and its record; every cell one
  // layer high, no pieces placed.
  void park(std::uint32_t w, std::uint32_t h, bool play, std::uint32_t size_index = 0) {
    namespace L = runtime::levelgen::layout;
    grid(size_index, w, h);
    for (std::uint32_t j = 0; j < w * h; ++j) set_cell(j, {{-1, 0}});
    put_u32(L::kCellSize, 340);
    put_u32(L::kHeightStep, 170);
    record = block(L::kRecordBytes, 0);
    call(kInitialize, record, play ? 1 : 0);
    for (std::uint32_t k = 0; k < 5; ++k) {
      put_u32(L::kFloorSingles + 4 * k, kSingle + k);
      put_u32(L::kFloorPairs + 4 * k, kPair + k);
      put_u32(L::kFloorSquares + 4 * k, kSquare + k);
      model(kSingle + k, {1, 1, 1});
      model(kPair + k, {2, 1, 1});
      model(kSquare + k, {2, 2, 1});
    }
    forget_calls();
  }

  std::uint32_t model_at(std::uint32_t id) const {
    return record + runtime::levelgen::layout::kInputModels + runtime::genobjs::layout::kInModelBytes * id;
  }
  // Input model `id` of the record, with model data of its own (no faces).
  void model(std::uint32_t id, const ModelShape& shape) {
    namespace G = runtime::genobjs::layout;
    const std::uint32_t m = model_at(id);
    put_u32(m + G::kInInfos, 0);
    put_u32(m + G::kInData, block(G::kModelHeaderBytes, 0));
    a.put<std::uint8_t>(m + G::kInPiece, static_cast<std::uint8_t>(id));
    a.put<std::uint8_t>(m + G::kInKind, static_cast<std::uint8_t>(shape.kind));
    a.put<std::uint8_t>(m + G::kInCellsX, static_cast<std::uint8_t>(shape.columns));
    a.put<std::uint8_t>(m + G::kInHeight, static_cast<std::uint8_t>(shape.height));
    a.put<std::uint8_t>(m + G::kInCellsZ, static_cast<std::uint8_t>(shape.rows));
    a.put<std::uint8_t>(m + G::kInCeiling, static_cast<std::uint8_t>(shape.reach));
    for (std::size_t i = 0; i < shape.offsets.size() && i < 4; ++i) {
      a.put<std::int16_t>(m + G::kInLowX + 2 * static_cast<std::uint32_t>(i), static_cast<std::int16_t>(shape.offsets[i]));
    }
  }

  // The cell record of (column x, row z) in the park grid.
  std::uint32_t grid_cell(int x, int z) const { return cell(static_cast<std::uint32_t>(z) * width() + x); }
  // The stack of cell (x, z).
  void stack_at(int x, int z, const std::vector<StackPiece>& stack) {
    set_cell(static_cast<std::uint32_t>(z) * width() + x, stack);
  }
  std::uint32_t width() const { return u32(runtime::levelgen::layout::kGridWidth); }

  // Slot k and rotation k of floor table cell (x, z).
  int floor_block(int x, int z, int k) const {
    return a.i16(table_cell(runtime::levelgen::layout::kFloorTable, x, z, 16) + 2 * k);
  }
  int floor_rotation(int x, int z, int k) const {
    return a.get<std::uint8_t>(table_cell(runtime::levelgen::layout::kFloorTable, x, z, 16) + 10 + k);
  }
  // Word k of cell (x, z) in the piece map (kPieceMap) or the floor object map (kFloorMap).
  std::uint32_t map_at(std::uint32_t map, int x, int z, int k) const { return u32(table_cell(map, x, z, 20) + 4 * k); }
  // A list of the record linked through +560, from its head word (at most 5000 objects).
  std::vector<std::uint32_t> objects(std::uint32_t head) const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t o = u32(record + head); o != 0 && out.size() < 5000; o = u32(o + 560)) out.push_back(o);
    return out;
  }

  std::uint32_t record = 0;

 private:
  std::uint32_t table_cell(std::uint32_t map, int x, int z, std::uint32_t bytes) const {
    return u32(u32(record + map) + 4 * z) + bytes * x;
  }
};

}  // namespace plankrun::testing

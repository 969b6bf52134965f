// The floor table: which floor block lies in each layer of each cell. Every
// layer a cell's stack reaches starts with the single floor block, the
// pieces take away the floor they replace, and runs of single blocks are
// merged into two-by-two squares, then into pairs along the row or, failing
// that, down the column. The editor merges only the ground layer.

#include <algorithm>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/levelgen/park_maps.h"

namespace plankrun::runtime::levelgen {

namespace {

namespace views = core::views;
namespace G = genobjs::layout;
using namespace layout;

constexpr std::uint32_t kFootprintRowsOutside = 0x52AB34;  // retail assertion text

// Piece kind bits of the floor a piece replaces.
constexpr std::uint32_t kKindClearsAbove = 0x10;  // the layers it fills above the ground
constexpr std::uint32_t kKindOwnLayer = 0x02;
constexpr std::uint32_t kKindOwnLayerRaised = 0x04;  // in a play build, above layer 0

constexpr std::uint32_t kNoBlock = 0xFFFF;

// The floor table beside the park grid.
struct FloorGrid {
  flat_memory::RetailMemory& memory;
  std::uint32_t grid_rows, floor_rows;
  std::int32_t w, h;

  std::uint32_t grid(std::int32_t z, std::int32_t x) const { return table_cell(memory, grid_rows, z, x, kCellBytes); }
  std::uint32_t floor(std::int32_t z, std::int32_t x) const { return table_cell(memory, floor_rows, z, x, kCellBytes); }
  std::uint32_t block(std::int32_t z, std::int32_t x, std::uint32_t k) const {
    return views::half_at(memory, floor(z, x) + kCellPieces + 2 * k);
  }
  void set_block(std::int32_t z, std::int32_t x, std::uint32_t k, std::uint32_t id) {
    views::set_half_at(memory, floor(z, x) + kCellPieces + 2 * k, id);
  }
  bool inside(std::int32_t z, std::int32_t x) const { return z >= 0 && z < h && x >= 0 && x < w; }
};

// The piece id a layer piece table names for layer k.
std::uint32_t layer_piece(const flat_memory::RetailMemory& memory, std::uint32_t table, std::uint32_t k) {
  return views::global_half(memory, table + 4 * k);
}

}  // namespace

// 0x43A3E0 LevelGen_BuildFloorTable
void LevelGen::build_floor_table(std::uint32_t record) {
  auto& memory = bridge.memory;
  FloorGrid g{memory, views::global_word(memory, kGridRows), views::word_at(memory, record + kFloorTable),
              views::global_int(memory, kGridWidth), views::global_int(memory, kGridHeight)};
  const bool play = views::byte_at(memory, record + kPlayBuild) != 0;

  // The single floor block under every layer of every stack.
  for (std::uint32_t k = 0; k < kCellSlots; ++k) {
    const std::uint32_t single = layer_piece(memory, kFloorSingles, k);
    for (std::int32_t z = 0; z < g.h; ++z) {
      for (std::int32_t x = 0; x < g.w; ++x) {
        g.set_block(z, x, k, k < views::byte_at(memory, g.grid(z, x) + kCellStack) ? single : kNoBlock);
        views::set_byte_at(memory, g.floor(z, x) + kCellRotations + k, 0);
      }
    }
  }

  // The floor the pieces replace, over the part of each footprint inside the grid.
  for (std::uint32_t k = 0; k < kCellSlots; ++k) {
    for (std::int32_t z = 0; z < g.h; ++z) {
      for (std::int32_t x = 0; x < g.w; ++x) {
        const std::uint32_t cell = g.grid(z, x);
        if (k >= views::byte_at(memory, cell + kCellStack)) continue;
        const std::int32_t piece = views::short_at(memory, cell + kCellPieces + 2 * k);
        if (piece == -1) continue;
        const std::uint32_t model = input_model_of(record, static_cast<std::uint32_t>(piece), "LevelGen_BuildFloorTable");
        const bool turned = (views::byte_at(memory, cell + kCellRotations + k) & 1) != 0;
        const std::int32_t columns = views::sbyte_at(memory, model + (turned ? G::kInCellsZ : G::kInCellsX));
        const std::int32_t rows = views::sbyte_at(memory, model + (turned ? G::kInCellsX : G::kInCellsZ));
        const std::int32_t height = views::sbyte_at(memory, model + G::kInHeight);
        const std::uint32_t kind = views::byte_at(memory, model + G::kInKind);
        if (z + rows < 0 || z + rows > g.h) bridge.services.assert_failed(kFootprintRowsOutside);
        const std::int32_t first_cleared = std::max<std::int32_t>(static_cast<std::int32_t>(k), 1);
        const std::int32_t cleared_end = first_cleared + height - (k == 0 ? 1 : 0);
        for (std::int32_t fz = z; fz < z + rows; ++fz) {
          for (std::int32_t fx = x; fx < x + columns; ++fx) {
            if (!g.inside(fz, fx)) continue;
            if ((kind & kKindClearsAbove) != 0) {
              for (std::int32_t j = first_cleared; j < cleared_end && j < static_cast<std::int32_t>(kCellSlots); ++j) {
                g.set_block(fz, fx, static_cast<std::uint32_t>(j), kNoBlock);
              }
            }
            if ((kind & kKindOwnLayer) != 0) g.set_block(fz, fx, k, kNoBlock);
            if ((kind & kKindOwnLayerRaised) != 0 && k > 0 && play) g.set_block(fz, fx, k, kNoBlock);
          }
        }
      }
    }
  }

  const std::uint32_t merged_layers = play ? kCellSlots : 1;
  // Two-by-two squares on the even rows and columns.
  for (std::uint32_t k = 0; k < merged_layers; ++k) {
    const std::uint32_t single = layer_piece(memory, kFloorSingles, k);
    for (std::int32_t z = 0; z + 1 < g.h; z += 2) {
      for (std::int32_t x = 0; x + 1 < g.w; x += 2) {
        if (g.block(z, x, k) != single || g.block(z, x + 1, k) != single || g.block(z + 1, x, k) != single ||
            g.block(z + 1, x + 1, k) != single) {
          continue;
        }
        g.set_block(z, x, k, layer_piece(memory, kFloorSquares, k));
        g.set_block(z, x + 1, k, kNoBlock);
        g.set_block(z + 1, x, k, kNoBlock);
        g.set_block(z + 1, x + 1, k, kNoBlock);
      }
    }
  }
  // Pairs of what is left, along the row first, then down the column.
  for (std::uint32_t k = 0; k < merged_layers; ++k) {
    const std::uint32_t single = layer_piece(memory, kFloorSingles, k);
    const std::uint32_t pair = layer_piece(memory, kFloorPairs, k);
    for (std::int32_t z = 0; z < g.h; ++z) {
      for (std::int32_t x = 0; x < g.w; ++x) {
        if (g.block(z, x, k) != single) continue;
        if (x < g.w - 1 && g.block(z, x + 1, k) == single) {
          g.set_block(z, x, k, pair);
          views::set_byte_at(memory, g.floor(z, x) + kCellRotations + k, 0);
          g.set_block(z, x + 1, k, kNoBlock);
        } else if (z < g.h - 1 && g.block(z + 1, x, k) == single) {
          g.set_block(z, x, k, pair);
          views::set_byte_at(memory, g.floor(z, x) + kCellRotations + k, 3);
          g.set_block(z + 1, x, k, kNoBlock);
        }
      }
    }
  }
}

}  // namespace plankrun::runtime::levelgen

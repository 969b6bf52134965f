#pragma once
// ParkArena with a park grid of cell records (the row table in the grid rows
// word), ten park gap records and the high-score table: an empty W x H park
// with free gaps named "Gap n" and "AAA" scores, and setters for cells.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {

// A piece of a cell's stack: its id and rotation.
struct StackPiece {
  int id;
  int rotation;
};

class ParkGrid : public ParkArena {
 protected:
  // An empty grid of W x H under the size index, and ten free gaps.
  void grid(std::uint32_t size_index, std::uint32_t w, std::uint32_t h) {
    namespace L = runtime::levelgen::layout;
    put_u32(L::kSizeIndex, size_index);
    put_u32(L::kGridWidth, w);
    put_u32(L::kGridHeight, h);
    grid_rows = block(4 * h);
    cells = block(16 * w * h);
    for (std::uint32_t z = 0; z < h; ++z) put_u32(grid_rows + 4 * z, cells + 16 * w * z);
    put_u32(L::kGridRows, grid_rows);
    gaps = block(L::kParkGapBytes * L::kParkGaps, 0);
    put_u32(L::kGapRecords, gaps);
    for (std::uint32_t j = 0; j < w * h; ++j) set_cell(j, {});
    for (std::uint32_t n = 0; n < L::kParkGaps; ++n) {
      a.put<std::uint8_t>(gap(n) + L::kParkGapState, 128);
      a.put_text(gap(n) + L::kParkGapName, "Gap " + std::to_string(n + 1));
    }
    for (std::uint32_t k = 0; k < 8; ++k) set_score(k, "AAA", 0);
  }
  // Cell j of the grid, row after row.
  std::uint32_t cell(std::uint32_t j) const { return cells + 16 * j; }
  std::uint32_t gap(std::uint32_t n) const { return gaps + runtime::levelgen::layout::kParkGapBytes * n; }
  // The stack of cell j, its height the number of pieces given.
  void set_cell(std::uint32_t j, const std::vector<StackPiece>& stack) {
    for (std::uint32_t k = 0; k < 5; ++k) {
      const StackPiece p = k < stack.size() ? stack[k] : StackPiece{-1, 0};
      a.put<std::int16_t>(cell(j) + 2 * k, static_cast<std::int16_t>(p.id));
      a.put<std::uint8_t>(cell(j) + 10 + k, static_cast<std::uint8_t>(p.rotation));
    }
    a.put<std::uint8_t>(cell(j) + 15, static_cast<std::uint8_t>(stack.size()));
  }
  void set_score(std::uint32_t k, const std::string& initials, std::uint32_t score) {
    namespace L = runtime::levelgen::layout;
    put_u32(L::kHighScores + 8 * k, 0);
    a.put_text(L::kHighScores + 8 * k, initials);
    put_u32(L::kHighScores + 8 * k + 4, score);
  }

  // Bytes laid from `at` on.
  void lay_bytes(std::uint32_t at, const std::vector<int>& bytes) {
    for (int b : bytes) a.put<std::uint8_t>(at++, static_cast<std::uint8_t>(b));
  }

  std::uint32_t grid_rows = 0, cells = 0, gaps = 0;
};

}  // namespace plankrun::testing

/*
 * Builds guest memory by hand so that cursor routines can run without a real park. The constructor
 * installs the hook, writes the globals and the pointer tables, fills the piece records, and only
 * then initialises the cursor, which is given the generator. The cell map and the stack map are
 * both tables of row pointers, so the helpers below follow the stored pointers to reach a cell or
 * a slot. Tests reshape the park through model, set_height and piece, then read the cursor back
 * through word, anchor and target.
 */
#pragma once
// A synthetic 4 x 4 park for the placement cursor: its level generator with
// the in-model records of a small theme, the cell map and the stack map, the
// level slot's shades, and a cursor initialised on it. Calls by retail
// address go through the engine hook (editor_arena.h).

#include <cstdint>
#include <vector>

#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {

// Piece codes of the synthetic theme.
enum Piece : std::uint32_t { kSmall = 1, kWide = 2, kBig = 3, kTwoCell = 4, kTallSquare = 5, kTallLong = 6,
                             kSupport = 7, kBase = 8, kGapTool = 9, kNoItems = 10 };

class CursorPark : public EditorArena {
 protected:
  static constexpr std::int32_t kW = 4, kH = 4;

  CursorPark() {
    hook_calls();
    // Only this routine runs for real at first; other hooked calls return 0 until a test adds an
    // answer, some work or another native.
    run_natives = {0x437CD0};
    put_u32(runtime::leveleditor::layout::kGridColumns, kW);
    put_u32(runtime::leveleditor::layout::kGridRows, kH);
    put_u32(runtime::leveleditor::layout::kCellSize, 340);
    put_u32(runtime::leveleditor::cursor_layout::kLevelHeight, 170);
    generator = block(14152, 0);
    put_u32(generator + runtime::leveleditor::cursor_layout::kGeneratorSlot, 2);
    shades = block(76 * 12, 0);
    // The index 2 must match the slot number stored in the generator above.
    put_u32(runtime::leveleditor::layout::kLevelSlots + 68 * 2, shades);
    const std::uint32_t cells = block(4 * kH), stacks = block(4 * kH);
    put_u32(runtime::leveleditor::cursor_layout::kCellMap, cells);
    put_u32(generator + runtime::leveleditor::cursor_layout::kStackMap, stacks);
    for (std::int32_t r = 0; r < kH; ++r) {
      const std::uint32_t row = block(16 * kW, 0), stack_row = block(20 * kW, 0);
      put_u32(cells + 4 * r, row);
      put_u32(stacks + 4 * r, stack_row);
      // Height 1 is bare ground: the byte is one more than the level the next piece goes on.
      for (std::int32_t c = 0; c < kW; ++c) a.put<std::uint8_t>(row + 16 * c + 15, 1);
    }
    model(kSmall, 0, {1, 1, 1, 1});
    model(kWide, 0, {2, 1, 1, 1});
    model(kBig, 0, {3, 1, 3, 1});
    model(kTwoCell, runtime::leveleditor::cursor_layout::kTwoCell, {2, 1, 2, 1});
    model(kTallSquare, runtime::leveleditor::cursor_layout::kTall, {2, 2, 2, 2});
    model(kTallLong, runtime::leveleditor::cursor_layout::kTall, {3, 2, 1, 2});
    model(kSupport, 0, {2, 1, 2, 1});
    model(kBase, runtime::leveleditor::cursor_layout::kShowsBase, {3, 1, 2, 1});
    model(kGapTool, 0, {1, 1, 1, 1});
    model(kNoItems, runtime::leveleditor::cursor_layout::kNoItem, {1, 1, 1, 1});
    put_u32(runtime::leveleditor::cursor_layout::kSupportFour, kSupport);
    put_u32(runtime::leveleditor::layout::kGapPieceCode, kGapTool);
    a.put<std::uint8_t>(shades + 76 * kSmall + 0x1C, 40);
    a.put<std::uint8_t>(shades + 76 * kSmall + 0x1E, 41);
    cursor = block(5616, 0);
    call(0x4378D0u, cursor, generator);
    // Drops calls recorded during initialisation, so that tests count only their own.
    hooked.clear();
  }
  // Writes the record for a code, or replaces it when a test calls this again. Code 2 lies at
  // generator + 96, with its sizes at bytes 106 to 109. The loop reads four sizes unchecked, so
  // shorter lists are not allowed.
  void model(std::uint32_t code, std::uint8_t flags, std::vector<int> sizes) {
    const std::uint32_t record = generator + 24 + 36 * code;
    a.put<std::uint8_t>(record + 8, static_cast<std::uint8_t>(code));
    a.put<std::uint8_t>(record + 9, flags);
    for (int i = 0; i < 4; ++i) a.put<std::int8_t>(record + 10 + i, static_cast<std::int8_t>(sizes[i]));
  }
  std::uint32_t cell(std::int32_t r, std::int32_t c) const { return u32(u32(runtime::leveleditor::cursor_layout::kCellMap) + 4 * r) + 16 * c; }
  void set_height(std::int32_t r, std::int32_t c, int h) { a.put<std::uint8_t>(cell(r, c) + 15, static_cast<std::uint8_t>(h)); }
  // A piece object of that code standing at (column, level, row), in the stack slot of its level.
  std::uint32_t piece(std::uint32_t code, std::int32_t c, std::int32_t level, std::int32_t r) {
    const std::uint32_t p = block(568, 0), flags = block(4, 0);
    a.put<std::uint8_t>(p + 5, static_cast<std::uint8_t>(c));
    a.put<std::uint8_t>(p + 6, static_cast<std::uint8_t>(level));
    a.put<std::uint8_t>(p + 7, static_cast<std::uint8_t>(r));
    put_u32(p + 548, generator + 24 + 36 * code);
    put_u32(p + 552, flags);
    put_u32(stack(r, c, level), p);
    // A piece on level 0 gives height 2, so the next one goes on level 1. Tests wanting a flat
    // cell reset the height afterwards.
    set_height(r, c, level + 2);
    return p;
  }
  // Each column has five four-byte slots, so level must stay within 0 to 4; level 5 would land in
  // the next column. Column 2, level 3 is 52 bytes into its row.
  std::uint32_t stack(std::int32_t r, std::int32_t c, std::int32_t level) const {
    return u32(u32(generator + runtime::leveleditor::cursor_layout::kStackMap) + 4 * r) + 20 * c + 4 * level;
  }
  std::int32_t word(std::uint32_t offset) const { return a.i32(cursor + offset); }
  std::vector<int> anchor() const { return a.i32s(cursor + runtime::leveleditor::cursor_layout::kAnchorColumn, 3); }
  std::vector<int> target() const { return a.i32s(cursor + runtime::leveleditor::cursor_layout::kTargetColumn, 3); }
  std::uint32_t element(std::uint32_t k) const { return cursor + 148 * k; }

  std::uint32_t generator = 0, shades = 0, cursor = 0;
};

}  // namespace plankrun::testing

// The menu grid: items in rows and columns, filled row by row, laid out in
// the columns of the first row and moved over in all four directions,
// wrapping within the row or column and passing empty cells. The cell array
// is the grid's own (retail heap); the items are not. A grid whose cell
// array could not be allocated holds no cells, and a search that presumes a
// cell to land on stops after one pass and moves nothing.
#include <algorithm>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_list_fields.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::int_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace menu_list;
namespace item = menu_item;

// MenuGrid, 56 bytes.
constexpr std::uint32_t kColumns = 4, kRows = 8, kCells = 12, kColumn = 16, kRow = 20, kGridCount = 24;
// With kGridCentreX or kGridCentreY at 1, these coordinates name the middle of the grid on that
// axis; with another value they name its left or top edge.
constexpr std::uint32_t kGridX = 28, kGridY = 32, kColumnGap = 36, kRowGap = 40;
constexpr std::uint32_t kGridCentreX = 44, kGridCentreY = 48, kGridPulse = 52;

constexpr std::uint32_t kGridSlot1 = 1;
constexpr std::uint32_t kAssertNoEnabledCell = 0x534D78;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kBackdropGrey = 8;
constexpr std::int32_t kScreenWidth = 512;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Columns and rows are the raw stored values, even when the grid is unusable. Test cells first:
// only when it is above 0 are columns and rows known to be positive, and so fit to divide by.
struct Shape {
  std::int32_t columns;
  std::int32_t rows;
  std::int32_t cells;  // 0 when the array is missing or the shape is empty
};

// Reads the fields anew on each call, so the result is a snapshot that does not follow later
// changes. A product that wraps to a negative number counts as no cells, since the loops and range
// checks below reject it.
Shape shape_of(const flat_memory::RetailMemory& memory, std::uint32_t grid) {
  const std::int32_t columns = int_at(memory, grid + kColumns);
  const std::int32_t rows = int_at(memory, grid + kRows);
  const bool usable = word_at(memory, grid + kCells) != 0 && columns > 0 && rows > 0;
  return {columns, rows, usable ? wrap_mul(columns, rows) : 0};
}

// The item in cell `k` (row-major), 0 for an empty cell or one outside the
// array.
std::uint32_t cell_item(const flat_memory::RetailMemory& memory, std::uint32_t grid, std::int32_t k) {
  // This check covers a negative index, one past the end and a missing array, whose cell count is
  // 0. Callers can therefore pass a computed index as it is and test only for 0.
  if (k < 0 || k >= shape_of(memory, grid).cells) return 0;
  return word_at(memory, word_at(memory, grid + kCells) + 4 * static_cast<std::uint32_t>(k));
}

// Row-major index of the current cell: row 1, column 2 in a grid of 4 columns is cell 6. The
// result is not range-checked here; cell_item does that.
std::int32_t current_cell(const flat_memory::RetailMemory& memory, std::uint32_t grid) {
  return wrap_add(wrap_mul(int_at(memory, grid + kRow), int_at(memory, grid + kColumns)),
                  int_at(memory, grid + kColumn));
}

// A missing item measures 0, so a column whose top cell is empty has no width in the layout.
std::int32_t field(const flat_memory::RetailMemory& memory, std::uint32_t entry, std::uint32_t offset) {
  return entry == 0 ? 0 : int_at(memory, entry + offset);
}

}  // namespace

// Sets up an empty grid whose current cell is row 0, column 0, with centring on for both axes.
// Items come later through grid_add, and grid_layout then gives them their places.
std::uint32_t MenuToolkit::grid_construct(std::uint32_t grid, std::int32_t x, std::int32_t y, std::int32_t columns,
                                          std::int32_t rows, std::int32_t column_gap, std::int32_t row_gap,
                                          std::int32_t item_pulse) {
  auto& memory = bridge.memory;
  set_word_at(memory, grid + kColumns, word(columns));
  set_word_at(memory, grid + kRows, word(rows));
  set_word_at(memory, grid + kGridX, word(x));
  set_word_at(memory, grid + kGridY, word(y));
  set_word_at(memory, grid + item::kVtable, menu_vtable::kGrid);
  set_word_at(memory, grid + kGridCount, 0);
  set_word_at(memory, grid + kColumnGap, word(column_gap));
  set_word_at(memory, grid + kRowGap, word(row_gap));
  set_word_at(memory, grid + kColumn, 0);
  set_word_at(memory, grid + kRow, 0);
  // One word per cell: 4 columns by 3 rows ask for 48 bytes.
  const std::uint32_t size = 4 * static_cast<std::uint32_t>(wrap_mul(columns, rows));
  bridge.services.note("alloc", {size, 0, 1, 0}, {});
  const std::uint32_t cells = bridge.services.value("alloc", 0);
  set_word_at(memory, grid + kCells, cells);
  // shape_of reads the array pointer stored just above, so a failed allocation gives a count of 0
  // and the clearing loop writes nothing. The clearing matters, because a cell counts as empty
  // only when its word is 0.
  const std::int32_t count = shape_of(memory, grid).cells;
  for (std::int32_t k = 0; k < count; ++k) set_word_at(memory, cells + 4 * static_cast<std::uint32_t>(k), 0);
  set_word_at(memory, grid + kGridCentreX, 1);
  set_word_at(memory, grid + kGridCentreY, 1);
  set_word_at(memory, grid + kGridPulse, word(item_pulse));
  return grid;
}

// Frees the cell array but none of the items, which stay with their owner. The array pointer is
// not cleared, so the grid must not be used afterwards. The vtable is left at the base item's
// table.
void MenuToolkit::grid_destroy(std::uint32_t grid) {
  auto& memory = bridge.memory;
  set_word_at(memory, grid + item::kVtable, menu_vtable::kGrid);
  bridge.services.note("mem_delete", {word_at(memory, grid + kCells)}, {});
  set_word_at(memory, grid + item::kVtable, item::kBaseVtable);
}

// Bit 0 of the flags decides whether the grid's own memory is freed as well as its contents.
std::uint32_t MenuToolkit::grid_delete(std::uint32_t grid, std::uint32_t flags) {
  grid_destroy(grid);
  if ((flags & 1) != 0) operator_delete(grid);
  return grid;
}

// The running count is also the index of the next cell, so items land row by row: with 4 columns
// the sixth item (count 5) goes to row 1, column 1. Adding 0 still uses up a cell, which leaves an
// empty one between items.
void MenuToolkit::grid_add(std::uint32_t grid, std::uint32_t entry) {
  auto& memory = bridge.memory;
  const std::int32_t count = int_at(memory, grid + kGridCount);
  // Compares with the raw product, so only a grid that is really full raises the assertion. A grid
  // without a cell array passes this test and is turned away by the next one, without an
  // assertion.
  if (count >= wrap_mul(int_at(memory, grid + kColumns), int_at(memory, grid + kRows))) {
    bridge.services.assert_failed(kAssertFull);
    return;  // no cell is left for it
  }
  if (count < 0 || count >= shape_of(memory, grid).cells) return;  // no cell array to hold it
  set_word_at(memory, word_at(memory, grid + kCells) + 4 * static_cast<std::uint32_t>(count), entry);
  set_word_at(memory, grid + kGridCount, word(count + 1));
}

// Measures the grid, places each item, then highlights the first enabled one. An unusable grid
// gets 0 columns and rows, so the loops do not run and only the closing assertion is reached.
void MenuToolkit::grid_layout(std::uint32_t grid) {
  auto& memory = bridge.memory;
  const Shape shape = shape_of(memory, grid);
  const std::int32_t columns = shape.cells > 0 ? shape.columns : 0;
  const std::int32_t rows = shape.cells > 0 ? shape.rows : 0;
  const std::int32_t column_gap = int_at(memory, grid + kColumnGap);
  const std::int32_t row_gap = int_at(memory, grid + kRowGap);
  const auto at = [&](std::int32_t row, std::int32_t column) { return cell_item(memory, grid, row * columns + column); };

  // The grid's extent: rows by their first cell, columns by the first row.
  std::int32_t total_height = 0, total_width = 0;
  for (std::int32_t row = 0; row < rows; ++row) {
    // A row whose first cell is empty adds neither height nor gap. The placement loop below
    // applies the same test when it moves down, and the two have to agree or the centring would be
    // off.
    if (const std::uint32_t first = at(row, 0); first != 0) {
      total_height = wrap_add(total_height, wrap_add(field(memory, first, item::kHeight), row_gap));
    }
  }
  for (std::int32_t column = 0; column < columns; ++column) {
    if (const std::uint32_t top = at(0, column); top != 0) {
      total_width = wrap_add(total_width, wrap_add(field(memory, top, item::kWidth), column_gap));
    }
  }
  std::int32_t y0 = int_at(memory, grid + kGridY);
  // The total includes a gap after the last row, which is taken off before halving. Three rows of
  // height 20 with gap 4 total 72, less 4 is 68, so a grid centred at y 100 starts at 66. Width is
  // handled the same way below.
  if (int_at(memory, grid + kGridCentreY) == 1) y0 = wrap_sub(y0, wrap_sub(total_height, row_gap) >> 1);
  std::int32_t x0 = int_at(memory, grid + kGridX);
  if (int_at(memory, grid + kGridCentreX) == 1) x0 = wrap_sub(x0, wrap_sub(total_width, column_gap) >> 1);

  const std::uint32_t pulse = word_at(memory, grid + kGridPulse);
  std::int32_t cy = y0;
  for (std::int32_t row = 0; row < rows; ++row) {
    std::int32_t cx = x0;
    for (std::int32_t column = 0; column < columns; ++column) {
      const std::uint32_t entry = at(row, column);
      // Later items in the row move left. With columns 50 wide, gap 10 and x0 at 0, an empty cell
      // 1 puts the column start for cell 2 at 60, not 120.
      if (entry == 0) continue;  // an empty cell takes no room
      const std::int32_t column_width = field(memory, at(0, column), item::kWidth);
      const std::int32_t width = int_at(memory, entry + item::kWidth);
      // Ordinarily the item is centred in its column: cx 100, column width 60 and item width 40
      // give 100 + 30 - 20 = 110. With align 1 the column width is ignored and the item is centred
      // on cx itself, giving 80.
      const std::int32_t px = int_at(memory, entry + item::kAlign) == 1
                                  ? wrap_sub(cx, width >> 1)
                                  : wrap_sub(wrap_add(cx, column_width / 2), width / 2);
      vcall_item("item_set_position", entry, kSetPosition, {word(px), word(cy)});
      set_word_at(memory, entry + item::kPulseEnabled, pulse);
      cx = wrap_add(cx, wrap_add(column_width, column_gap));
    }
    // Only the first cell's height moves the next row down, so a taller item further along the row
    // does not make room for itself.
    if (const std::uint32_t first = at(row, 0); first != 0) {
      cy = wrap_add(cy, wrap_add(int_at(memory, first + item::kHeight), row_gap));
    }
  }

  // The first enabled cell from the current one on, wrapping once.
  const std::int32_t start = current_cell(memory, grid);
  std::int32_t k = start;
  // The number of tries is limited to the number of cells, so the search ends even when no cell is
  // enabled. Starting from cell 4 of 6 it looks at 4, 5, 0, 1, 2, 3.
  for (std::int32_t tried = 0; tried < shape.cells; ++tried) {
    const std::uint32_t entry = cell_item(memory, grid, k);
    if (entry != 0 && byte_at(memory, entry + item::kEnabled) != 0) {
      vcall_item("item_highlight", entry, kHighlight, {1});
      return;
    }
    k = k + 1 >= shape.cells ? 0 : k + 1;
  }
  bridge.services.assert_failed(kAssertNoEnabledCell);
}

// Draws from the last cell to the first, so the first cell's item is drawn after the others, and
// the full-screen grey box is issued after all items. The screen height is read from guest memory
// at each draw.
void MenuToolkit::grid_draw(std::uint32_t grid) {
  auto& memory = bridge.memory;
  for (std::int32_t k = shape_of(memory, grid).cells - 1; k >= 0; --k) {
    if (const std::uint32_t entry = cell_item(memory, grid, k); entry != 0) vcall_item("item_draw", entry, kDraw);
  }
  bridge.services.note("selection_box",
                       {0, 0, word(kScreenWidth), global_word(memory, kScreenHeight), kBackdropGrey, kBackdropGrey,
                        kBackdropGrey},
                       {});
}

void MenuToolkit::grid_snap_all(std::uint32_t grid) {
  auto& memory = bridge.memory;
  for (std::int32_t k = shape_of(memory, grid).cells - 1; k >= 0; --k) {
    if (const std::uint32_t entry = cell_item(memory, grid, k); entry != 0) vcall_item("item_snap", entry, kSnap);
  }
}

// Takes the highlight off the current item, moves, and puts it on the item then current. A
// direction above kDown moves nothing, but the highlight still goes off and on again.
void MenuToolkit::grid_navigate(std::uint32_t grid, std::uint32_t direction) {
  auto& memory = bridge.memory;
  const std::int32_t old = current_cell(memory, grid);
  if (const std::uint32_t entry = cell_item(memory, grid, old); entry != 0) {
    vcall_item("item_highlight", entry, kHighlight, {0});
  }
  vcall_list("grid_v1", grid, kGridSlot1);
  // Shape, column and row are read only after the slot 1 call, so changes that routine makes to
  // them count in the move, while the old cell was noted before it.
  const Shape shape = shape_of(memory, grid);
  std::int32_t column = int_at(memory, grid + kColumn);
  std::int32_t row = int_at(memory, grid + kRow);
  if (direction <= kDown && shape.cells > 0) {
    // One pass along the row or column; an empty line moves nothing.
    const std::int32_t steps = direction <= kRight ? shape.columns : shape.rows;
    const std::int32_t from_column = column, from_row = row;
    bool found = false;
    // The last try comes back to the starting cell, so a row with a single item finds that item
    // again and stays put. Moving right from column 3 of 4 tries column 0, then 1 if 0 is empty.
    // Only empty cells are passed over; the enabled byte is not looked at.
    for (std::int32_t tried = 0; tried < steps && !found; ++tried) {
      if (direction == kLeft) column = column - 1 < 0 ? shape.columns - 1 : column - 1;
      if (direction == kRight) column = column + 1 >= shape.columns ? 0 : column + 1;
      if (direction == kUp) row = row - 1 < 0 ? shape.rows - 1 : row - 1;
      if (direction == kDown) row = row + 1 >= shape.rows ? 0 : row + 1;
      found = cell_item(memory, grid, wrap_add(wrap_mul(row, shape.columns), column)) != 0;
    }
    // A full lap already ends where it began if the start was in range. This also restores a
    // stored position that lay outside the grid.
    if (!found) column = from_column, row = from_row;
    set_word_at(memory, grid + kColumn, word(column));
    set_word_at(memory, grid + kRow, word(row));
  }
  const std::int32_t now = current_cell(memory, grid);
  const std::uint32_t entry = cell_item(memory, grid, now);
  if (entry == 0) return;
  vcall_item("item_highlight", entry, kHighlight, {1});
  // The pulse starts only on arrival at a different cell, so a move that ends where it began does
  // not restart it.
  if (now != old) set_word_at(memory, entry + item::kPulse, word(kPulseStart));
}

// Looks at the items' own highlighted bytes rather than at kColumn and kRow, and returns the id of
// the first one in row order. With none highlighted it raises the assertion and returns
// 0xFFFFFFFF.
std::uint32_t MenuToolkit::grid_highlighted_id(std::uint32_t grid) {
  auto& memory = bridge.memory;
  const std::int32_t cells = shape_of(memory, grid).cells;
  for (std::int32_t k = 0; k < cells; ++k) {
    const std::uint32_t entry = cell_item(memory, grid, k);
    if (entry != 0 && byte_at(memory, entry + item::kHighlighted) != 0) return word_at(memory, entry + item::kId);
  }
  bridge.services.assert_failed(kAssertNoneHighlighted);
  return 0xFFFFFFFF;
}

// Selects an item by id instead of by direction. Unlike grid_navigate it neither calls slot 1 nor
// starts the item's pulse.
void MenuToolkit::grid_highlight(std::uint32_t grid, std::uint32_t id) {
  auto& memory = bridge.memory;
  if (const std::uint32_t entry = cell_item(memory, grid, current_cell(memory, grid)); entry != 0) {
    vcall_item("item_highlight", entry, kHighlight, {0});
  }
  const Shape shape = shape_of(memory, grid);
  std::int32_t k = 0;
  while (k < shape.cells) {
    const std::uint32_t entry = cell_item(memory, grid, k);
    // The first match in row order wins, so of two items with the same id the later one cannot be
    // reached this way. A disabled item is accepted too.
    if (entry != 0 && word_at(memory, entry + item::kId) == id) break;
    ++k;
  }
  if (k >= shape.cells) {
    bridge.services.assert_failed(kAssertNoSuchId);
    return;  // the current cell stays; no cell past the array is named
  }
  // The reverse of current_cell: cell 6 with 4 columns becomes column 2, row 1. The division is
  // sound because k is below the cell count here, which means columns is above 0.
  set_word_at(memory, grid + kColumn, word(k % shape.columns));
  set_word_at(memory, grid + kRow, word(k / shape.columns));
  vcall_item("item_highlight", cell_item(memory, grid, k), kHighlight, {1});
}

}  // namespace plankrun::runtime::frontend

// What lies under the placement cursor: the top piece, the gap with an end
// on it, gap ends placed and removed, the pieces under the footprint
// removed, the gap markers shown, and the base indicator laid out.

#include <algorithm>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace cursor_layout;
using namespace routines;
using worldkit::wrap_add;
using worldkit::wrap_mul;
using worldkit::wrap_sub;

// Gap indexes start at 0, so 0 cannot stand for "no gap"; a word with all bits set is used
// instead.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::int32_t kPlacedKinds = -126;  // below: free, or only end 0 placed
constexpr std::uint32_t kTallest = 0x10;     // bit 0x1000 of a block's flags

}  // namespace

// Looks only at the anchor cell, not the whole footprint, and goes down from the top slot past
// empty ones. A height of 3 tries slots 2, 1 and 0; a height of 0 tries none and gives 0.
std::uint32_t LevelEditor::top_piece(std::uint32_t cursor) {
  const std::uint32_t column = views::word_at(memory, cursor + kAnchorColumn);
  const std::uint32_t row = views::word_at(memory, cursor + kAnchorRow);
  const std::uint32_t height = cell_height(row, column);
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  // A stack holds five levels; a larger height byte reads no further.
  for (std::uint32_t k = std::min(height, kStackSlots); k-- > 0;) {
    if (const std::uint32_t piece = stack_slot(generator, row, column, k); piece != 0) return piece;
  }
  return 0;
}

// Finds the first gap with an end exactly where the top piece is. The place comes from the piece's
// own record, so it need not be the anchor cell. The word at end_word is written only on a match,
// and an address of 0 means the caller does not want it.
std::uint32_t LevelEditor::find_item(std::uint32_t cursor, std::uint32_t end_word) {
  const std::uint32_t piece = top_piece(cursor);
  if (piece == 0) return kNone;
  const std::uint32_t at[3] = {views::byte_at(memory, piece + kPieceColumn), views::byte_at(memory, piece + kPieceLevel),
                               views::byte_at(memory, piece + kPieceRow)};
  const std::uint32_t gaps = views::word_at(memory, kGapTable);
  for (std::uint32_t i = 0; i < kGaps; ++i) {
    const std::uint32_t gap = gaps + kGapBytes * i;
    // The kind is a signed byte, so only -128 and -127 are passed over; a gap whose second end is
    // still to be placed is therefore not found.
    if (views::sbyte_at(memory, gap + kGapKind) < kPlacedKinds) continue;
    for (std::uint32_t end = 0; end < 2; ++end) {
      // A gap record starts with the two columns, then the two levels, then the two rows, so the
      // end number is added to offsets 0, 2 and 4.
      if (views::byte_at(memory, gap + end) == at[0] && views::byte_at(memory, gap + 2 + end) == at[1] &&
          views::byte_at(memory, gap + 4 + end) == at[2]) {
        if (end_word != 0) views::set_word_at(memory, end_word, end);
        return i;
      }
    }
  }
  return kNone;
}

// Returns 1 only if the engine gave an index. An early refusal leaves the word at index_word as it
// was, while a refusal by the engine itself stores kNone there.
std::uint32_t LevelEditor::try_add_item(std::uint32_t cursor, std::uint32_t gap, std::uint32_t index_word) {
  const auto left = static_cast<std::int32_t>(engine_value(kPiecesLeft));
  // Having none left stops only a call that names no gap. A call with a gap index goes on, so a
  // gap already begun can still get its other end.
  if (left <= 0 && gap == kNone) return 0;
  const std::uint32_t piece = top_piece(cursor);
  if (piece == 0) return 0;
  // A piece carries at most one item, so one that already has an item is refused.
  if (views::word_at(memory, piece + kPieceItem) != 0) return 0;
  const std::uint32_t record = views::word_at(memory, piece + kPieceInModel);
  if ((views::byte_at(memory, record + kInModelFlags) & kNoItem) != 0) return 0;
  const std::uint32_t index =
      engine_value(kAddItem, {views::byte_at(memory, piece + kPieceColumn), views::byte_at(memory, piece + kPieceLevel),
                              views::byte_at(memory, piece + kPieceRow), gap});
  views::set_word_at(memory, index_word, index);
  return index != kNone ? 1 : 0;
}

// The first pass covers the whole footprint, and the second runs only if the first removed
// nothing. Within a pass, the remaining cells are still visited after a removal, so one call can
// take pieces from several stacks. The pass number goes to the engine as its last argument.
std::uint32_t LevelEditor::remove_selected(std::uint32_t cursor) {
  views::set_word_at(memory, kRemovedLevel, 0);
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  const std::int32_t ac = views::int_at(memory, cursor + kAnchorColumn), ar = views::int_at(memory, cursor + kAnchorRow);
  const std::int32_t w = views::int_at(memory, cursor + kFootWidth), d = views::int_at(memory, cursor + kFootDepth);
  bool removed = false;
  for (std::uint32_t pass = 0; pass < 2 && !removed; ++pass) {
    for (std::int32_t r = ar; r < ar + d; ++r) {
      for (std::int32_t c = ac; c < ac + w; ++c) {
        const std::uint32_t result = engine_value(
            kRemoveTop, {generator, static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r), kRemovedLevel, pass});
        // Only the low byte of the engine's answer says whether something was removed; the upper
        // bits are ignored.
        if ((result & 0xFF) != 0) removed = true;
      }
    }
  }
  // The cursor is sent to the target it already has, because the stacks under it may now be lower.
  // This happens even when nothing was removed.
  engine(kCursorMoveTo, {cursor, views::word_at(memory, cursor + kTargetColumn),
                         views::word_at(memory, cursor + kTargetLevel), views::word_at(memory, cursor + kTargetRow)});
  return removed ? 1 : 0;
}

// The engine is called only when the top piece exists and carries an item, and it is given the
// place from the piece's record, not the cursor's cell.
std::uint32_t LevelEditor::remove_item_under(std::uint32_t cursor) {
  const std::uint32_t piece = top_piece(cursor);
  if (piece == 0 || views::word_at(memory, piece + kPieceItem) == 0) return 0;
  engine(kRemoveItemsAt, {views::byte_at(memory, piece + kPieceColumn), views::byte_at(memory, piece + kPieceLevel),
                          views::byte_at(memory, piece + kPieceRow)});
  return 1;
}

// The engine is called whether or not the gap piece is in hand. A piece of 0 is passed both for
// any other tool and for an anchor cell with nothing on it.
void LevelEditor::mark_cursor_gaps(std::uint32_t cursor) {
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  const bool gap_tool = views::word_at(memory, cursor + kElPiece) == views::word_at(memory, layout::kGapPieceCode);
  engine(kMarkGaps, {generator, gap_tool ? top_piece(cursor) : 0});
}

// Lays out one block for each footprint cell, links the blocks into a list and flags those over
// the tallest stacks. It relies on the anchor and level that cursor_update has just stored. A
// model without the flag only has its indicator hidden, and the blocks keep their old contents.
void LevelEditor::indicator(std::uint32_t cursor) {
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  if ((model_flags(generator, views::word_at(memory, cursor + kPiece)) & kShowsBase) == 0) {
    views::set_byte_at(memory, cursor + kIndicatorShown, 0);
    return;
  }
  views::set_byte_at(memory, cursor + kIndicatorShown, 1);
  std::int32_t width = views::int_at(memory, cursor + kFootWidth), depth = views::int_at(memory, cursor + kFootDepth);
  if (width > static_cast<std::int32_t>(kBlockSide) || depth > static_cast<std::int32_t>(kBlockSide)) {
    services.assert_failed(kLargeText);
  }
  // There are 8 x 8 blocks; a larger footprint lays out only those.
  width = std::min(width, static_cast<std::int32_t>(kBlockSide));
  depth = std::min(depth, static_cast<std::int32_t>(kBlockSide));

  const std::uint32_t base = views::word_at(memory, kBaseBlockModel);
  const std::uint32_t base_record = in_model(generator, base);
  const std::int32_t dx = views::short_at(memory, base_record + kInModelDx);
  const std::int32_t dz = views::short_at(memory, base_record + kInModelDz);
  const std::int32_t cs = views::int_at(memory, layout::kCellSize);
  const std::uint32_t grid_w = views::word_at(memory, layout::kGridColumns);
  const std::uint32_t grid_h = views::word_at(memory, layout::kGridRows);
  const std::int32_t col = views::int_at(memory, cursor + kAnchorColumn), row = views::int_at(memory, cursor + kAnchorRow);
  const std::int32_t half_w = static_cast<std::int32_t>(grid_w >> 1), half_h = static_cast<std::int32_t>(grid_h >> 1);
  const std::int32_t y = wrap_sub(0, wrap_mul(wrap_mul(views::int_at(memory, cursor + kAnchorLevel),
                                                       views::int_at(memory, kLevelHeight)), 4096));
  const std::uint32_t slot = views::word_at(memory, generator + kGeneratorSlot) & 0xFF;
  const auto block_at = [cursor](std::int32_t i, std::int32_t j) {
    return cursor + kIndicatorBlocks + kBlockRowBytes * static_cast<std::uint32_t>(i) + kBlockBytes * static_cast<std::uint32_t>(j);
  };
  for (std::int32_t i = 0; i < depth; ++i) {
    for (std::int32_t j = 0; j < width; ++j) {
      const std::uint32_t b = block_at(i, j);
      // The halfword at offset 4 contains the byte that holds the tallest mark, so clearing it
      // here drops marks left from the previous layout.
      for (const std::uint32_t half : {4u, 6u, 20u, 22u, 24u}) views::set_half_at(memory, b + half, 0);
      for (const std::uint32_t byte : {28u, 29u, 30u}) views::set_byte_at(memory, b + byte, 0);
      views::set_word_at(memory, b + 36, 0);
      views::set_half_at(memory, b + 26, base & 0xFFFF);
      views::set_byte_at(memory, b + 31, slot);
      // Columns run along x and rows against z, so the base model's dx is added here and its dz
      // subtracted below. With cell size 100, 10 columns, anchor column 3 and dx 0, block j = 1
      // lies at (-200 + 100) * 4096.
      const std::int32_t x = wrap_add(wrap_mul(wrap_add(dx, wrap_mul(cs, wrap_sub(col, half_w))), 4096),
                                      wrap_mul(wrap_mul(j, cs), 4096));
      const std::int32_t z = wrap_mul(wrap_sub(wrap_mul(wrap_sub(half_h, wrap_add(row, i)), cs), dz), 4096);
      views::set_word_at(memory, b + 8, static_cast<std::uint32_t>(x));
      views::set_word_at(memory, b + 16, static_cast<std::uint32_t>(z));
      views::set_word_at(memory, b + 12, static_cast<std::uint32_t>(y));
      const bool last_in_row = j + 1 == width, last = last_in_row && i + 1 == depth;
      // The list runs along each row and then to the start of the next, ending in 0. For a 2 x 2
      // footprint the order is (0,0), (0,1), (1,0), (1,1).
      views::set_word_at(memory, b + 32, last ? 0 : (last_in_row ? block_at(i + 1, 0) : block_at(i, j + 1)));
    }
  }

  // The blocks over the tallest stacks. A row outside the grid is reported and not read.
  const auto height_of = [&](std::int32_t i, std::int32_t j, std::int32_t& out) {
    const std::int32_t r = row + i;
    if (r < 0 || r >= static_cast<std::int32_t>(grid_h)) {
      services.assert_failed(kRowText);
      return false;
    }
    out = static_cast<std::int32_t>(cell_height(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(col + j))) - 1;
    return true;
  };
  // The maximum has to be known before any block can be compared with it, hence two passes over
  // the footprint. Cell heights 1, 3, 3, 2 give 0, 2, 2, 1, so the second and third blocks are
  // flagged; on level ground of height 1, every block is.
  std::int32_t tallest = 0;
  for (std::int32_t i = 0; i < depth; ++i) {
    for (std::int32_t j = 0; j < width; ++j) {
      std::int32_t h = 0;
      if (height_of(i, j, h)) tallest = std::max(tallest, h);
    }
  }
  for (std::int32_t i = 0; i < depth; ++i) {
    for (std::int32_t j = 0; j < width; ++j) {
      std::int32_t h = 0;
      if (height_of(i, j, h) && h == tallest) {
        // Offset 5 is the upper byte of the halfword at offset 4, so 0x10 here is bit 0x1000 of
        // the whole. The byte is read and written back to keep its other bits.
        const std::uint32_t flags = block_at(i, j) + 5;
        views::set_byte_at(memory, flags, views::byte_at(memory, flags) | kTallest);
      }
    }
  }
}

}  // namespace plankrun::runtime::leveleditor

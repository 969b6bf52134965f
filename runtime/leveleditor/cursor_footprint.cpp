// The cursor's footprint on the park grid: its anchor kept inside the park,
// the ends of its animation, the level it would sit on, the boxes of its
// elements, and the marks of the placed pieces under it.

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

// Scale of the stored positions: one unit of the cell size is stored as 4096.
constexpr std::int32_t kUnit = 4096;

}  // namespace

// Works everything out again from the target cell, the footprint and the rotation. The order
// matters: the anchor must be final before the stacks under it are measured, the level must be
// known before the elements get their world height, and the indicator reads the stored anchor and
// level. The target is written back too, since keeping the footprint inside the park may move it.
void LevelEditor::cursor_update(std::uint32_t cursor) {
  const std::int32_t grid_w = views::int_at(memory, layout::kGridColumns);
  const std::int32_t grid_h = views::int_at(memory, layout::kGridRows);
  const std::int32_t cs = views::int_at(memory, layout::kCellSize);
  const std::int32_t w = views::int_at(memory, cursor + kFootWidth), d = views::int_at(memory, cursor + kFootDepth);
  const std::uint32_t rotation = views::word_at(memory, cursor + kRotation);
  std::int32_t tc = views::int_at(memory, cursor + kTargetColumn), tr = views::int_at(memory, cursor + kTargetRow);

  // A footprint of mixed parity anchors toward the side its rotation turns it to.
  std::int32_t a = w, b = d;
  // The test is true when one side is odd and the other even. The added 1 changes only the odd
  // side's half: for a footprint 2 wide and 1 deep at rotation 1, (1 + 1) >> 1 is 1 instead of 0,
  // so the anchor lies one row lower, while at rotation 2 the width still halves to 1.
  if (((w ^ d) & 1) != 0) {
    if (rotation == 1 || rotation == 2) b = d + 1;
    if (rotation == 2 || rotation == 3) a = w + 1;
  }
  std::int32_t ac = wrap_sub(tc, a >> 1), ar = wrap_sub(tr, b >> 1);
  views::set_word_at(memory, cursor + kFootHeight, views::word_at(memory, cursor + kModelHeight));

  // Inside the park, the target moving with the anchor.
  const auto keep_inside = [](std::int32_t& anchor, std::int32_t& target, std::int32_t size, std::int32_t limit) {
    // The target moves first because its shift is worked out from the old anchor. With limit 10,
    // size 3, anchor 8 and target 9, the excess is 1, so the anchor becomes 7 and the target 8. A
    // footprint larger than the park leaves a negative anchor, which the assertion further down
    // reports.
    if (anchor < 0) target = wrap_add(target, -anchor), anchor = 0;
    if (anchor > limit - size) target = wrap_sub(target, anchor - (limit - size)), anchor = limit - size;
  };
  keep_inside(ac, tc, w, grid_w);
  keep_inside(ar, tr, d, grid_h);
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  // Models with this flag may only start on even columns and rows. Rounding down cannot push a
  // footprint that fits out of the park, since an odd anchor is at least 1. The piece code read
  // here is that of element 0, whose record starts at the cursor itself.
  if ((model_flags(generator, views::word_at(memory, cursor + kElPiece)) & kTwoCell) != 0) {
    if ((ac & 1) != 0) ac -= 1, tc -= 1;
    if ((ar & 1) != 0) ar -= 1, tr -= 1;
  }
  views::set_word_at(memory, cursor + kAnchorColumn, static_cast<std::uint32_t>(ac));
  views::set_word_at(memory, cursor + kAnchorRow, static_cast<std::uint32_t>(ar));
  views::set_word_at(memory, cursor + kTargetColumn, static_cast<std::uint32_t>(tc));
  views::set_word_at(memory, cursor + kTargetRow, static_cast<std::uint32_t>(tr));

  // The ends of the animation.
  const std::int32_t west = (-grid_w) >> 1, north = grid_h >> 1;
  // The movement starts from the position now shown, not from the previous end, so a new target
  // set halfway through does not make the cursor jump.
  views::set_word_at(memory, cursor + kCentreXFrom, views::word_at(memory, cursor + kCentreXShown));
  views::set_word_at(memory, cursor + kCentreZFrom, views::word_at(memory, cursor + kCentreZShown));
  // Half the footprint is added to the anchor's edge. With cell size 100, 10 columns, width 2 and
  // anchor column 3, the centre is 100 + (3 - 5) * 100 = -100.
  const std::int32_t centre_x = wrap_add(wrap_mul(w, cs) >> 1, wrap_mul(wrap_add(ac, west), cs));
  const std::int32_t centre_z = wrap_sub(wrap_mul(wrap_sub(north, ar), cs), wrap_mul(d, cs) >> 1);
  views::set_word_at(memory, cursor + kCentreXTo, static_cast<std::uint32_t>(wrap_mul(centre_x, kUnit)));
  views::set_word_at(memory, cursor + kCentreZTo, static_cast<std::uint32_t>(wrap_mul(centre_z, kUnit)));
  views::set_word_at(memory, cursor + kCellXFrom, views::word_at(memory, cursor + kCellXShown));
  views::set_word_at(memory, cursor + kCellZFrom, views::word_at(memory, cursor + kCellZShown));
  // This second pair of ends follows the target cell's own corner, not the middle of the
  // footprint.
  views::set_word_at(memory, cursor + kCellXTo,
                     static_cast<std::uint32_t>(wrap_mul(wrap_mul(wrap_add(tc, west), cs), kUnit)));
  views::set_word_at(memory, cursor + kCellZTo,
                     static_cast<std::uint32_t>(wrap_mul(wrap_mul(wrap_sub(north, tr), cs), kUnit)));
  const std::int32_t level_height = views::int_at(memory, kLevelHeight);
  // Up is negative y. The factor 2048 is half of the position scale, so this is half the model's
  // height, and the mask then rounds down to a whole unit: height 3 with a level height of 1 gives
  // -6144, stored as -8192.
  const std::int32_t top = wrap_sub(0, wrap_mul(wrap_mul(views::int_at(memory, cursor + kModelHeight), level_height), 2048));
  views::set_word_at(memory, cursor + kTopY, static_cast<std::uint32_t>(top) & 0xFFFFF000u);

  if (ac < 0 || ac + w > grid_w || ar < 0 || ar + d > grid_h) services.assert_failed(kOutsideText);

  // The level: on top of the tallest stack under the footprint. A row
  // outside the grid is reported and not read.
  std::int32_t level = 0;
  for (std::int32_t r = ar; r < ar + d; ++r) {
    if (r < 0 || r >= grid_h) {
      services.assert_failed(kRowText);
      continue;
    }
    for (std::int32_t c = ac; c < ac + w; ++c) {
      // A cell of height 1 counts as level 0, so heights 1 and 3 under the footprint give level 2.
      // Starting from 0 keeps a cell of height 0 from giving a negative level.
      level = std::max(level, static_cast<std::int32_t>(cell_height(static_cast<std::uint32_t>(r),
                                                                     static_cast<std::uint32_t>(c))) - 1);
    }
  }
  views::set_word_at(memory, cursor + kAnchorLevel, static_cast<std::uint32_t>(level));

  std::uint32_t previous = 0;
  for (std::uint32_t k = 0; k < kElements; ++k) {
    const std::uint32_t el = cursor + kElementBytes * k;
    const std::uint32_t piece = views::word_at(memory, el + kElPiece);
    if (piece == kNoPiece) continue;
    views::set_word_at(memory, el + kElRotation, rotation);
    const std::int32_t lx = views::int_at(memory, el + kElLocalX), lz = views::int_at(memory, el + kElLocalZ);
    const std::int32_t sx = views::int_at(memory, el + kElSizeX), sz = views::int_at(memory, el + kElSizeZ);
    std::int32_t column = ac + lx, row = ar + lz, width = sx, depth = sz;
    // Turns the element's local box inside the footprint, with w and d taken as the sides after
    // turning. Rotations 1 and 3 swap the box's width and depth. At rotation 1 with d = 3, an
    // element at local x 0 and z 1, one cell in size, lands at column ac + 1 and row ar + 3 - 1 =
    // ar + 2.
    switch (rotation) {
      case 1: column = ac + lz, row = ar + d - (lx + sx), width = sz, depth = sx; break;
      case 2: column = ac + w - (lx + sx), row = ar + d - (lz + sz); break;
      case 3: column = ac + w - (lz + sz), row = ar + lx, width = sz, depth = sx; break;
      default: break;
    }
    const std::int32_t local_level = views::int_at(memory, el + kElLocalLevel);
    views::set_word_at(memory, el + kElBoxColumn, static_cast<std::uint32_t>(column));
    views::set_word_at(memory, el + kElBoxRow, static_cast<std::uint32_t>(row));
    views::set_word_at(memory, el + kElBoxWidth, static_cast<std::uint32_t>(width));
    views::set_word_at(memory, el + kElBoxDepth, static_cast<std::uint32_t>(depth));
    views::set_word_at(memory, el + kElBoxLevel, static_cast<std::uint32_t>(local_level));
    views::set_word_at(memory, el + kElBoxHeight, views::word_at(memory, el + kElHeight));
    // The box keeps the level relative to the cursor, but the world height needs the stack's level
    // added: local level 1 on level 2 lies three level heights up, which is negative.
    views::set_word_at(memory, el + kElWorldY, static_cast<std::uint32_t>(wrap_sub(
                                                   0, wrap_mul(wrap_mul(wrap_add(local_level, level), level_height), kUnit))));
    views::set_half_at(memory, el + kObjectModel, piece & 0xFFFF);
    // Only filled slots are linked, so element 0 points straight to element 2 when slot 1 holds no
    // piece.
    if (previous != 0) views::set_word_at(memory, previous + kObjectNext, el);
    previous = el;
  }
  views::set_byte_at(memory, cursor + kRefresh, 0);
  // Both calls read the cursor's stored fields instead of taking arguments, so they must come
  // after the anchor and its level have been written.
  indicator(cursor);
  mark_cursor_gaps(cursor);
}

// Sets or clears the marks on the placed pieces in the stacks under the footprint. Only the low
// byte of the argument counts, so 0x100 clears. Unlike cursor_update, it clips the footprint to
// the grid, and a partly outside one still has its inside cells handled.
void LevelEditor::flag_pieces(std::uint32_t cursor, std::uint32_t on) {
  const std::uint32_t flag = on & 0xFF;
  const std::int32_t grid_w = views::int_at(memory, layout::kGridColumns);
  const std::int32_t grid_h = views::int_at(memory, layout::kGridRows);
  const std::int32_t ac = views::int_at(memory, cursor + kAnchorColumn), ar = views::int_at(memory, cursor + kAnchorRow);
  const std::int32_t w = views::int_at(memory, cursor + kFootWidth), d = views::int_at(memory, cursor + kFootDepth);
  if (ar + d <= 0 || ar >= grid_h || ac + w <= 0 || ac >= grid_w) services.assert_failed(kNoCellsText);
  const std::int32_t r0 = std::max(ar, 0), r1 = std::min(ar + d, grid_h);
  const std::int32_t c0 = std::max(ac, 0), c1 = std::min(ac + w, grid_w);
  if (r0 >= r1 || c0 >= c1) return;
  // Starting from 1 means the lowest slot of each cell is looked at even where the height is 0.
  std::int32_t levels = 1;
  for (std::int32_t r = r0; r < r1; ++r) {
    for (std::int32_t c = c0; c < c1; ++c) {
      levels = std::max(levels, static_cast<std::int32_t>(cell_height(static_cast<std::uint32_t>(r),
                                                                       static_cast<std::uint32_t>(c))));
    }
  }
  // A stack holds five levels; a larger height byte reads no further.
  levels = std::min(levels, static_cast<std::int32_t>(kStackSlots));
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  for (std::int32_t k = 0; k < levels; ++k) {
    for (std::int32_t r = r0; r < r1; ++r) {
      for (std::int32_t c = c0; c < c1; ++c) {
        const std::uint32_t piece = stack_slot(generator, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c),
                                               static_cast<std::uint32_t>(k));
        // The number of levels comes from the tallest stack, so shorter stacks have empty slots
        // here.
        if (piece == 0) continue;
        const std::uint32_t record = views::word_at(memory, piece + kPieceInModel);
        // Pieces whose model has this flag are passed over both when marking and when clearing.
        if ((views::byte_at(memory, record + kInModelFlags) & kTall) != 0) continue;
        engine(kMarkEdges, {generator, piece, flag});
        const std::uint32_t flags = views::word_at(memory, piece + kPieceFlags);
        if (flag != 0) {
          views::set_byte_at(memory, flags + 1, views::byte_at(memory, flags + 1) | 0x04);
        } else {
          // Setting turns on bit 0x0400 of the flags through their second byte. Clearing removes
          // that bit and also 0x0020, which the branch above does not set.
          views::set_half_at(memory, flags, views::half_at(memory, flags) & 0xFBDF);
        }
        engine(kSetCellFlags, {generator, piece, flag});
      }
    }
  }
}

}  // namespace plankrun::runtime::leveleditor

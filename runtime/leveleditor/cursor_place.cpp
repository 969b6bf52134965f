// Placing the held piece into the park grid when it may stand there, the
// four-frame animation of the cursor's models, and their drawing with the
// base indicator.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/guest/level_editor_cursor_view.h"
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

// Written into a cell's level code where a tall piece fills the level above its base.
constexpr std::uint32_t kNoCode = 0xFFFF;

}  // namespace

// Asks the engine for the id that each piece shows on the touching side once its rotation is
// applied, then whether the two ids go together. The held piece comes from element 0 and the
// cursor's rotation; the neighbour's code comes from its in-model record, but its rotation from
// the piece object itself.
bool LevelEditor::edges_match(std::uint32_t cursor, std::uint32_t neighbour, std::uint32_t side,
                              std::uint32_t theirs) {
  const std::uint32_t held = views::word_at(memory, cursor + kElPiece);
  const std::uint32_t mine = engine_value(kTurnedId, {held, side, views::word_at(memory, cursor + kRotation)});
  const std::uint32_t record = views::word_at(memory, neighbour + kPieceInModel);
  const std::uint32_t other = engine_value(kTurnedId, {views::byte_at(memory, record + kInModelCode), theirs,
                                                       views::byte_at(memory, neighbour + kPieceRotation)});
  // Only the low byte of the result carries the answer, so the upper bits are masked off before
  // the test.
  return (engine_value(kColoursMatch, {mine, other}) & 0xFF) != 0;
}

// Returns 1 when the piece was placed and 0 when it was refused. The tests run before the first
// write to the grid, so a refusal leaves the cells as they were. Positions are in cells, with the
// anchor at the lowest column and row of the footprint.
std::uint32_t LevelEditor::cursor_place(std::uint32_t cursor) {
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  const std::uint32_t held = views::word_at(memory, cursor + kElPiece);
  if (held == kNoPiece) services.assert_failed(kNoPieceText);
  const std::uint32_t flags = model_flags(generator, held);
  const std::int32_t grid_w = views::int_at(memory, layout::kGridColumns);
  const std::int32_t grid_h = views::int_at(memory, layout::kGridRows);
  const std::int32_t x = views::int_at(memory, cursor + kAnchorColumn), z = views::int_at(memory, cursor + kAnchorRow);
  const std::int32_t w = views::int_at(memory, cursor + kFootWidth), depth = views::int_at(memory, cursor + kFootDepth);
  const std::int32_t e = views::int_at(memory, cursor + kElHeight);

  // The engine's counts are read as signed, so zero and negative values both refuse the piece.
  if (static_cast<std::int32_t>(engine_value(kPiecesLeft)) < 1) return 0;
  if (static_cast<std::int32_t>(engine_value(kSpareNodes)) < 1) return 0;
  if (static_cast<std::int32_t>(engine_value(kZoneRoom)) < 1) return 0;
  if (held == views::word_at(memory, kCountedPieceCode) &&
      views::int_at(memory, generator + kCountedPieces) > static_cast<std::int32_t>(kCountedLimit)) {
    return 0;
  }
  // A row outside the grid is reported and also refused, so the height lookup is not reached with
  // a bad row even if the report returns.
  const auto row_inside = [&](std::int32_t r) {
    if (r >= 0 && r < grid_h) return true;
    services.assert_failed(kRowText);
    return false;
  };
  if (!row_inside(z)) return 0;
  const std::int32_t h = static_cast<std::int32_t>(cell_height(static_cast<std::uint32_t>(z), static_cast<std::uint32_t>(x)));
  const bool tall = (flags & kTall) != 0;
  // The slot to fill is h - 1, and a tall piece reaches e levels higher. With h = 3 and e = 2 the
  // top is 2 + 2 = 4, which fits; with h = 4 it is 5 and the piece is refused.
  if ((tall ? h - 1 + e : h - 1) > static_cast<std::int32_t>(kTopLevel)) return 0;
  // Below level 0 there is no stack slot to test.
  if (h < 1) return 0;
  const auto at = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  // The whole footprint must be level with the anchor cell and empty at slot h - 1, so a piece
  // cannot bridge cells of different heights.
  for (std::int32_t r = z; r < z + depth; ++r) {
    if (!row_inside(r)) return 0;
    for (std::int32_t k = x; k < x + w; ++k) {
      if (static_cast<std::int32_t>(cell_height(at(r), at(k))) != h) return 0;
      if (stack_slot(generator, at(r), at(k), at(h - 1)) != 0) return 0;
    }
  }
  // The box level of element 0 shifts the final level away from the surface, so level can differ
  // from the h - 1 tested above. A two-cell piece is accepted on level 0 only.
  const std::int32_t level = h - 1 + views::int_at(memory, cursor + kElBoxLevel);
  if ((flags & kTwoCell) != 0 && level != 0) return 0;

  // Each side's one neighbour next to the anchor cell, at the new level.
  if (level >= 0 && level < static_cast<std::int32_t>(kStackSlots)) {
    // Each entry pairs a side of the held piece with the opposite side of the neighbour: 2 with 0,
    // and 1 with 3. With x = 4 and w = 2 the neighbours are read from columns 3 and 6. The inside
    // test comes first so that no slot beyond the grid is looked up.
    const struct {
      bool inside;
      std::int32_t column, row;
      std::uint32_t side, theirs;
    } sides[] = {{x >= 1, x - 1, z, 2, 0},
                 {x + w < grid_w, x + w, z, 0, 2},
                 {z >= 1, x, z - 1, 1, 3},
                 {z + depth < grid_h, x, z + depth, 3, 1}};
    for (const auto& s : sides) {
      if (!s.inside) continue;
      const std::uint32_t neighbour = stack_slot(generator, at(s.row), at(s.column), at(level));
      // An empty slot sets no condition; only a neighbour that is there and does not match refuses
      // the piece.
      if (neighbour != 0 && !edges_match(cursor, neighbour, s.side, s.theirs)) return 0;
    }
  }

  engine(kPlacePiece, {generator, at(x), at(z), at(level), views::word_at(memory, cursor + kRotation), held});
  if (tall) {
    // The new height counts the base level and the e levels above it. At level 1 with e = 2 it is
    // 1 + 1 + 2 = 4, kept to one byte because the cell stores it in one.
    const std::uint32_t raised = (at(level) + 1 + (at(e) & 0xFF)) & 0xFF;
    const std::uint32_t rows = views::word_at(memory, kCellMap);
    const guest::RuntimeLevelEditorCursorObjectView view(memory, cursor);
    for (std::int32_t r = view.field_260(); r < z + depth; ++r) {
      for (std::int32_t k = x; k < x + w; ++k) {
        const std::uint32_t cell = views::word_at(memory, rows + 4 * at(r)) + kCellBytes * at(k);
        views::set_byte_at(memory, cell + kCellHeight, raised);
        // The base level is left alone and only the levels above it are marked: 2 and 3 for level
        // 1 with e = 2. The slot bound keeps the halfword writes clear of the rest of the cell.
        for (std::int32_t l = level + 1; l <= level + e && l < static_cast<std::int32_t>(kStackSlots); ++l) {
          views::set_half_at(memory, cell + 2 * at(l), kNoCode);
        }
      }
    }
  }
  return 1;
}

// Shows the cursor at its current step and then advances the step, so the shown values lag the
// stored step by one call. The step must be reset elsewhere to start a move; once it is 4, the
// blend gives the end values on each call.
void LevelEditor::cursor_animate(std::uint32_t cursor) {
  const std::int32_t w = views::int_at(memory, cursor + kStep);
  const auto part = [&](std::uint32_t from, std::uint32_t to) {
    const std::int32_t a = views::int_at(memory, cursor + from), b = views::int_at(memory, cursor + to);
    // Adds step quarters of the distance: from 0 to 100 gives 0, 25, 50, 75 and 100 for steps 0 to
    // 4. The shift rounds down for negative distances too, so 0 to -5 gives -2 at step 1.
    return wrap_add(a, wrap_mul(w, wrap_sub(b, a)) >> 2);
  };
  const std::uint32_t angle_from = views::word_at(memory, cursor + kAngleFrom);
  const std::uint32_t angle_delta = views::word_at(memory, cursor + kAngleTo) - angle_from;
  // The shift is unsigned here, which is harmless since only the low 12 bits are kept. From 0 to
  // -1024 at step 1 it gives 0xF00 = 3840, the same angle as -256.
  const std::uint32_t angle = (angle_from + ((static_cast<std::uint32_t>(w) * angle_delta) >> 2)) & 0xFFF;
  views::set_word_at(memory, cursor + kAngleShown, angle);
  views::set_word_at(memory, cursor + kCentreXShown, static_cast<std::uint32_t>(part(kCentreXFrom, kCentreXTo)));
  views::set_word_at(memory, cursor + kCentreZShown, static_cast<std::uint32_t>(part(kCentreZFrom, kCentreZTo)));
  views::set_word_at(memory, cursor + kCellXShown, static_cast<std::uint32_t>(part(kCellXFrom, kCellXTo)));
  views::set_word_at(memory, cursor + kCellZShown, static_cast<std::uint32_t>(part(kCellZFrom, kCellZTo)));
  // This runs before the step test below, so the flag raised on reaching step 4 causes one more
  // flagging on the next call, when the final position is shown.
  if (views::byte_at(memory, cursor + kRefresh) != 0) {
    engine(kFlagPieces, {cursor, 1});
    views::set_byte_at(memory, cursor + kRefresh, 0);
  }
  if (w <= 3) {
    engine(kFlagPieces, {cursor, 1});
    views::set_word_at(memory, cursor + kStep, static_cast<std::uint32_t>(w + 1));
    if (w + 1 == static_cast<std::int32_t>(kAtRest)) views::set_byte_at(memory, cursor + kRefresh, 1);
  }
  const std::int32_t cs = views::int_at(memory, layout::kCellSize);
  const std::int32_t centre_x = views::int_at(memory, cursor + kCentreXShown);
  const std::int32_t centre_z = views::int_at(memory, cursor + kCentreZShown);
  for (std::uint32_t k = 0; k < kElements; ++k) {
    const std::uint32_t el = cursor + kElementBytes * k;
    if (views::word_at(memory, el + kElPiece) == kNoPiece) continue;
    // Both calls stay inside the loop: without a hook each one is noted by the services, so
    // sharing the result between elements would change the noted sequence.
    const auto sn = static_cast<std::int32_t>(engine_value(kSinQ12, {angle}));
    const auto cn = static_cast<std::int32_t>(engine_value(kCosQ12, {angle}));
    const std::int32_t lx = views::int_at(memory, el + kElLocalX), lz = views::int_at(memory, el + kElLocalZ);
    // Turns the local offset about the centre and scales it by the cell size. The factor 4096 of
    // the sine and cosine stays in the result, so the centres must carry it too. At angle 1024,
    // with sine 4096 and cosine 0, lx = 1 and lz = 0 move the element by 4096 * cs along z.
    const std::int32_t world_x = wrap_add(wrap_mul(wrap_sub(wrap_mul(cn, lx), wrap_mul(sn, lz)), cs), centre_x);
    const std::int32_t world_z = wrap_add(wrap_mul(wrap_add(wrap_mul(sn, lx), wrap_mul(cn, lz)), cs), centre_z);
    views::set_word_at(memory, el + kElWorldX, static_cast<std::uint32_t>(world_x));
    views::set_word_at(memory, el + kElWorldZ, static_cast<std::uint32_t>(world_z));
    views::set_word_at(memory, el + kObjectX, static_cast<std::uint32_t>(world_x));
    // The height is not animated here; the element's stored world Y is passed on to the object.
    views::set_word_at(memory, el + kObjectY, views::word_at(memory, el + kElWorldY));
    views::set_word_at(memory, el + kObjectZ, static_cast<std::uint32_t>(world_z));
    // The model's yaw runs against the cursor angle: 1024 becomes 3072, and 0 becomes 4096, a full
    // turn.
    views::set_half_at(memory, el + kObjectYaw, (4096 - (angle & 0xFFFF)) & 0xFFFF);
  }
}

// Draws the cursor's objects and then the base indicator. The model record is shared with placed
// pieces of the same kind, so transparency is on only around this one render call.
void LevelEditor::cursor_draw(std::uint32_t cursor) {
  const auto held_record = [&] {
    return in_model(views::word_at(memory, cursor + kGenerator), views::word_at(memory, cursor + kElPiece));
  };
  // Decided once, so the switch-off below always pairs with the switch-on, while the record itself
  // is looked up again for each call.
  const bool two_cell = (views::byte_at(memory, held_record() + kInModelFlags) & kTwoCell) != 0;
  if (two_cell) engine(kSetTransparency, {held_record(), 1});
  engine(kRenderObjects, {cursor});
  if (two_cell) engine(kSetTransparency, {held_record(), 0});
  draw_base(cursor);
}

// Draws the indicator blocks under a temporary face colour and a temporary model flag. The early
// return comes before either is changed, and the previous colour is put back at the end.
void LevelEditor::draw_base(std::uint32_t cursor) {
  if (views::byte_at(memory, cursor + kIndicatorShown) == 0) return;
  const std::uint32_t kept = views::word_at(memory, layout::kFaceColourOverride);
  views::set_word_at(memory, layout::kFaceColourOverride, kBaseFaceColour);
  const auto model = [&] {
    const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
    return views::word_at(memory, in_model(generator, views::word_at(memory, kBaseBlockModel)) + kInModelModel);
  };
  const std::uint32_t flags = model() + 1;
  // Bit 0x04 of the model's second byte is bit 0x0400 of its first halfword, the bit cleared after
  // rendering. Both accesses touch the same flag.
  views::set_byte_at(memory, flags, views::byte_at(memory, flags) | 0x04);
  engine(kRenderObjects, {cursor + kIndicatorBlocks});
  // The model's address is worked out afresh after the render call and not carried over from
  // before it.
  const std::uint32_t again = model();
  views::set_half_at(memory, again, views::half_at(memory, again) & ~0x0400u & 0xFFFF);
  views::set_word_at(memory, layout::kFaceColourOverride, kept);
}

}  // namespace plankrun::runtime::leveleditor

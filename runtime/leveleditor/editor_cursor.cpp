// The placement cursor: its record and elements, the model of the selected
// piece with a tall piece's support, rotation, moves and steps.

#include <algorithm>
#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace cursor_layout;
using namespace routines;

// Stride of one object record, used both for the indicator blocks and to find a piece's entry in
// the level slot's object list.
constexpr std::uint32_t kObjectBytes = 76;
// Two-cell pieces take this value in both shade bytes in place of the ones in their object entry.
constexpr std::uint32_t kTwoCellShade = 129;

}  // namespace

// The records lie side by side inside the generator, so the address is plain arithmetic and the
// piece code is not range-checked here.
std::uint32_t LevelEditor::in_model(std::uint32_t generator, std::uint32_t piece) const {
  return generator + kInModels + kInModelBytes * piece;
}

std::uint32_t LevelEditor::model_flags(std::uint32_t generator, std::uint32_t piece) const {
  return views::byte_at(memory, in_model(generator, piece) + kInModelFlags);
}

// Two lookups lead to a cell: kCellMap holds the address of a table of row pointers, and the
// column then steps through that row in units of kCellBytes. Neither index is checked.
std::uint32_t LevelEditor::cell_height(std::uint32_t row, std::uint32_t column) const {
  const std::uint32_t rows = views::word_at(memory, kCellMap);
  return views::byte_at(memory, views::word_at(memory, rows + 4 * row) + kCellBytes * column + kCellHeight);
}

// This follows the same path as cell_height, but from the generator's own map, where a cell is a
// run of words and k picks one of them.
std::uint32_t LevelEditor::stack_slot(std::uint32_t generator, std::uint32_t row, std::uint32_t column,
                                      std::uint32_t k) const {
  const std::uint32_t rows = views::word_at(memory, generator + kStackMap);
  return views::word_at(memory, views::word_at(memory, rows + 4 * row) + kStackBytes * column + 4 * k);
}

// Elements are built before the indicator blocks, and cursor_destruct takes them down in the
// opposite order. The vector routines receive the constructor and destructor of a single entry and
// apply them at the given stride.
std::uint32_t LevelEditor::cursor_construct(std::uint32_t cursor) {
  engine(kVectorConstruct, {cursor, kElementBytes, kElements, kElementConstruct, kElementDestruct});
  engine(kVectorConstruct, {cursor + kIndicatorBlocks, kObjectBytes, kBlockCount, kInitObjectRecord,
                            kDestroyObjectRecord});
  return cursor;
}

// An element begins with its object record, so the same address serves for both.
std::uint32_t LevelEditor::cursor_element_construct(std::uint32_t element) {
  engine(kInitObjectRecord, {element});
  return element;
}

std::uint32_t LevelEditor::cursor_element_destruct(std::uint32_t element) {
  return engine_value(kDestroyObjectRecord, {element});
}

void LevelEditor::cursor_destruct(std::uint32_t cursor) {
  engine(kVectorDestruct, {cursor + kIndicatorBlocks, kObjectBytes, kBlockCount, kDestroyObjectRecord});
  engine(kVectorDestruct, {cursor, kElementBytes, kElements, kElementDestruct});
}

// The cursor starts at rest in the middle of the grid with a one-cell footprint and no piece. The
// model sizes are not set here; cursor_set_model fills them, and cursor_rotate depends on them.
void LevelEditor::cursor_init(std::uint32_t cursor, std::uint32_t generator) {
  views::set_word_at(memory, cursor + kGenerator, generator);
  views::set_word_at(memory, cursor + kRotation, 0);
  views::set_word_at(memory, cursor + kAnchorColumn, 0);
  views::set_word_at(memory, cursor + kAnchorRow, 0);
  // Halving rounds down, so a grid of 17 columns starts the cursor at column 8.
  views::set_word_at(memory, cursor + kTargetColumn,
                     static_cast<std::uint32_t>(views::int_at(memory, layout::kGridColumns) >> 1));
  views::set_word_at(memory, cursor + kTargetLevel, 0);
  views::set_word_at(memory, cursor + kTargetRow, static_cast<std::uint32_t>(views::int_at(memory, layout::kGridRows) >> 1));
  views::set_word_at(memory, cursor + kFootWidth, 1);
  views::set_word_at(memory, cursor + kFootDepth, 1);
  views::set_word_at(memory, cursor + kStep, kAtRest);
  views::set_byte_at(memory, cursor + kRefresh, 1);
  views::set_word_at(memory, cursor + kElPiece, kNoPiece);
  views::set_word_at(memory, cursor + kInitWord, 0);
}

// The first two coordinates arrive packed in one word and are stored together, while only the low
// 16 bits of z are kept.
void LevelEditor::cursor_set_label(std::uint32_t cursor, std::uint32_t xy, std::uint32_t z) {
  views::set_word_at(memory, cursor + kLookXY, xy);
  views::set_half_at(memory, cursor + kLookZ, z & 0xFFFF);
}

// The height read is that of the first element, since its fields start at the cursor's own
// address. editor_draw subtracts a bias from the result to get the cursor's depth.
float LevelEditor::cursor_scaled(std::uint32_t cursor) {
  return guest::read_scalar<float>(memory, kScaleFactor) * static_cast<float>(views::int_at(memory, cursor + kElWorldY));
}

// Rebuilds all elements for a piece, then derives the joint box and the turned footprint from
// them. flag_pieces runs first, here as in cursor_rotate and cursor_move_to, while the record
// still describes the old piece and place.
std::uint32_t LevelEditor::cursor_set_model(std::uint32_t cursor, std::uint32_t piece) {
  flag_pieces(cursor, 0);
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  const std::uint32_t slot = views::word_at(memory, generator + kGeneratorSlot);
  const std::uint32_t rotation = views::word_at(memory, cursor + kRotation);
  // Every element is reset, not just the first, so that the support of an earlier tall piece does
  // not stay behind under a piece that has none.
  for (std::uint32_t k = 0; k < kElements; ++k) {
    const std::uint32_t el = cursor + kElementBytes * k;
    views::set_word_at(memory, el + kElPiece, kNoPiece);
    views::set_word_at(memory, el + kElRotation, rotation);
    for (const std::uint32_t local : {kElLocalX, kElLocalLevel, kElLocalZ}) views::set_word_at(memory, el + local, 0);
    for (const std::uint32_t half : {kObjectFlagsA, kObjectFlagsB, kObjectAngles, kObjectAngles + 2, kObjectAngles + 4}) {
      views::set_half_at(memory, el + half, 0);
    }
    for (const std::uint32_t byte : {kObjectShadeA, kObjectShadeMid, kObjectShadeB}) views::set_byte_at(memory, el + byte, 0);
    views::set_byte_at(memory, el + kObjectSlot, slot & 0xFF);
    views::set_word_at(memory, el + kObjectWord24, kObjectWord24Value);
    views::set_word_at(memory, el + kObjectNext, 0);
  }

  // The four sizes are consecutive signed bytes, widened with their sign: a byte of 0xFF is stored
  // as the word for -1.
  const auto take_sizes = [&](std::uint32_t el, std::uint32_t code) {
    const std::uint32_t record = in_model(generator, code) + kInModelSizes;
    views::set_word_at(memory, el + kElSizeX, static_cast<std::uint32_t>(views::sbyte_at(memory, record)));
    views::set_word_at(memory, el + kElHeight, static_cast<std::uint32_t>(views::sbyte_at(memory, record + 1)));
    views::set_word_at(memory, el + kElSizeZ, static_cast<std::uint32_t>(views::sbyte_at(memory, record + 2)));
    views::set_word_at(memory, el + kElTop, static_cast<std::uint32_t>(views::sbyte_at(memory, record + 3)));
  };
  views::set_word_at(memory, cursor + kPiece, piece);
  // Element 0 shares the cursor's address, so this write gives the first element its piece; kPiece
  // is the cursor's separate record of the choice.
  views::set_word_at(memory, cursor + kElPiece, piece);
  take_sizes(cursor, piece);
  // A tall piece gets a second element as support, chosen by its footprint. Only 1 by 1, 2 by 1
  // and 2 by 2 have one; any other size, 1 by 2 included, leaves the second element empty.
  if ((model_flags(generator, piece) & kTall) != 0) {
    const std::int32_t sx = views::int_at(memory, cursor + kElSizeX), sz = views::int_at(memory, cursor + kElSizeZ);
    std::uint32_t support_word = 0;
    if (sx == 1 && sz == 1) support_word = kSupportOne;
    if (sx == 2 && sz == 1) support_word = kSupportTwo;
    if (sx == 2 && sz == 2) support_word = kSupportFour;
    if (support_word != 0) {
      // support_word is the address of a word that holds the piece code, so the code has to be
      // read from memory before use.
      const std::uint32_t support = views::word_at(memory, support_word);
      const std::uint32_t el = cursor + kElementBytes;
      views::set_word_at(memory, el + kElPiece, support);
      take_sizes(el, support);
      // The support's local level is the piece's height, so the two stack without overlap: with a
      // piece of height 3 the support starts at level 3.
      views::set_word_at(memory, el + kElLocalLevel, views::word_at(memory, cursor + kElHeight));
    }
  }

  // The first word of the level slot leads to its object list, which is indexed directly by piece
  // code.
  const std::uint32_t shades = views::word_at(memory, layout::kLevelSlots + layout::kLevelSlotBytes * slot);
  // The box always includes the local origin, because the lower bounds start at 0. A 2 by 1 piece
  // of height 3 with a support of height 2 at level 3 gives upper bounds 2, 5 and 1, so width 2,
  // height 5 and depth 1.
  std::int32_t lo[3] = {0, 0, 0}, hi[4] = {-1, -1, -1, -1};
  for (std::uint32_t k = 0; k < kElements; ++k) {
    const std::uint32_t el = cursor + kElementBytes * k;
    const std::uint32_t code = views::word_at(memory, el + kElPiece);
    // An empty element must be skipped before its code is used as an index into the model and
    // object records.
    if (code == kNoPiece) continue;
    const bool two_cell = (model_flags(generator, code) & kTwoCell) != 0;
    const std::uint32_t entry = shades + kObjectBytes * code;
    views::set_byte_at(memory, el + kObjectShadeA, two_cell ? kTwoCellShade : views::byte_at(memory, entry + kObjectShadeA));
    views::set_byte_at(memory, el + kObjectShadeB, two_cell ? kTwoCellShade : views::byte_at(memory, entry + kObjectShadeB));
    const std::int32_t lx = views::int_at(memory, el + kElLocalX), ll = views::int_at(memory, el + kElLocalLevel),
                       lz = views::int_at(memory, el + kElLocalZ);
    lo[0] = std::min(lo[0], lx), lo[1] = std::min(lo[1], ll), lo[2] = std::min(lo[2], lz);
    hi[0] = std::max(hi[0], lx + views::int_at(memory, el + kElSizeX));
    hi[1] = std::max(hi[1], ll + views::int_at(memory, el + kElHeight));
    hi[2] = std::max(hi[2], lz + views::int_at(memory, el + kElSizeZ));
    // The fourth bound follows the top value of each element, kept apart from the height because
    // the two may differ.
    hi[3] = std::max(hi[3], ll + views::int_at(memory, el + kElTop));
  }
  const std::int32_t width = hi[0] - lo[0], height = hi[1] - lo[1], depth = hi[2] - lo[2];
  views::set_word_at(memory, cursor + kModelWidth, static_cast<std::uint32_t>(width));
  views::set_word_at(memory, cursor + kModelHeight, static_cast<std::uint32_t>(height));
  views::set_word_at(memory, cursor + kModelDepth, static_cast<std::uint32_t>(depth));
  views::set_word_at(memory, cursor + kModelTop, static_cast<std::uint32_t>(hi[3] - lo[1]));
  // An odd number of quarter turns swaps the sides: a model 2 wide and 1 deep covers 1 by 2 cells
  // at rotation 1 or 3.
  const bool odd = (rotation & 1) != 0;
  views::set_word_at(memory, cursor + kFootWidth, static_cast<std::uint32_t>(odd ? depth : width));
  views::set_word_at(memory, cursor + kFootDepth, static_cast<std::uint32_t>(odd ? width : depth));
  // A new model goes straight to the resting step, whereas a turn or a move sets the step to 0.
  // The update comes last, once sizes, footprint and step agree.
  views::set_word_at(memory, cursor + kStep, kAtRest);
  cursor_update(cursor);
  views::set_byte_at(memory, cursor + kRefresh, 1);
  return 1;
}

// The angles use the sum before it is wrapped, while the stored rotation keeps only two bits. From
// rotation 3 with one turn the angle runs from three quarters to four, a single quarter onward,
// and the rotation becomes 0.
void LevelEditor::cursor_rotate(std::uint32_t cursor, std::uint32_t turns) {
  flag_pieces(cursor, 0);
  const std::uint32_t r = views::word_at(memory, cursor + kRotation);
  views::set_word_at(memory, cursor + kAngleFrom, kTurnBase + kQuarter * r);
  views::set_word_at(memory, cursor + kAngleTo, kTurnBase + kQuarter * (r + turns));
  const std::uint32_t rotation = (r + turns) & 3;
  views::set_word_at(memory, cursor + kRotation, rotation);
  const std::uint32_t width = views::word_at(memory, cursor + kModelWidth), depth = views::word_at(memory, cursor + kModelDepth);
  const bool odd = (rotation & 1) != 0;
  // The footprint is taken from the unturned model sizes and not from the previous footprint, so
  // it depends on the rotation alone.
  views::set_word_at(memory, cursor + kFootWidth, odd ? depth : width);
  views::set_word_at(memory, cursor + kFootDepth, odd ? width : depth);
  views::set_word_at(memory, cursor + kStep, 0);
  cursor_update(cursor);
}

// Start and end angle are made equal, so a move carries no turn with it, even if the last rotation
// had not reached its end. The target is stored as given, and the result is 1 in every case.
std::uint32_t LevelEditor::cursor_move_to(std::uint32_t cursor, std::uint32_t column, std::uint32_t level,
                                          std::uint32_t row) {
  flag_pieces(cursor, 0);
  views::set_word_at(memory, cursor + kTargetColumn, column);
  views::set_word_at(memory, cursor + kTargetLevel, level);
  views::set_word_at(memory, cursor + kTargetRow, row);
  const std::uint32_t angle = kTurnBase + kQuarter * views::word_at(memory, cursor + kRotation);
  views::set_word_at(memory, cursor + kAngleFrom, angle);
  views::set_word_at(memory, cursor + kAngleTo, angle);
  views::set_word_at(memory, cursor + kStep, 0);
  cursor_update(cursor);
  return 1;
}

// The low two bits steer the column and the next two the row; in each pair 2 adds, 1 subtracts,
// and 0 or 3 leaves the value. Bits of 9 therefore mean column minus and row plus.
std::uint32_t LevelEditor::cursor_step(std::uint32_t cursor, std::uint32_t bits) {
  const std::uint32_t generator = views::word_at(memory, cursor + kGenerator);
  // A two-cell piece moves by two, so its column and row stay odd or even as they were.
  const std::uint32_t step = (model_flags(generator, views::word_at(memory, cursor + kElPiece)) & kTwoCell) != 0 ? 2 : 1;
  const auto moved = [step](std::uint32_t value, std::uint32_t pair) {
    if (pair == 2) return value + step;
    // The subtraction is unsigned: one step back from 0 gives 0xFFFFFFFF, which reads as -1 when
    // taken as signed.
    if (pair == 1) return value - step;
    return value;
  };
  cursor_move_to(cursor, moved(views::word_at(memory, cursor + kTargetColumn), bits & 3),
                 views::word_at(memory, cursor + kTargetLevel),
                 moved(views::word_at(memory, cursor + kTargetRow), (bits >> 2) & 3));
  return 1;
}

}  // namespace plankrun::runtime::leveleditor

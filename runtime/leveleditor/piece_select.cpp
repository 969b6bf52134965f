// Piece selection and the memory budget. The selection words live in the
// panel record; the pieces and categories are the retail tables, walked in
// place. The budget compares the free bytes of heap 1 with the park's
// reserve and asks park generation for its two other limits.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/panel_layout.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace panel_layout;

// Moves the level editor's selection through categories and pieces, and works out whether the park
// has room for more. Category steps end in select_category, which stores the category's piece
// range and then hands a piece to select_piece; piece steps go straight to select_piece and rely
// on that stored range. Both selectors also rewrite the panel's text lines and their positions. On
// the budget side, refresh_budget turns pieces_left and two engine queries into one exhausted flag
// and a message request.
constexpr std::uint32_t kKeepTheme = 0xFFFFFFFFu;

std::uint32_t piece_record(std::int32_t piece) {
  return kPieceRecords + kPieceBytes * static_cast<std::uint32_t>(piece);
}
std::uint32_t category_record(std::int32_t category) {
  return kCategoryRecords + kCategoryBytes * static_cast<std::uint32_t>(category);
}

// The park's budget row: 5 x theme + size of the words in force.
std::uint32_t budget_row(const flat_memory::RetailMemory& memory) {
  const std::uint32_t size = views::word_at(memory, layout::kParkSize);
  const std::uint32_t theme = views::word_at(memory, layout::kParkTheme);
  // Theme 2 with size 3 gives row 13; rows of different themes stay apart only while the size is 0
  // to 4.
  return 5 * theme + size;
}

}  // namespace

// The flag byte matters only at the largest size; at any other size every piece passes without its
// record being read.
std::uint32_t LevelEditor::piece_selectable(std::uint32_t panel, std::uint32_t piece) {
  if (views::int_at(memory, panel + kSize) != kLargestPark) return 1;
  const std::uint32_t flags = views::byte_at(memory, piece_record(static_cast<std::int32_t>(piece)) + kPieceFlags);
  return (flags & kNotInLargestPark) != 0 ? 0 : 1;
}

// Needs the category, its first piece and its piece count already stored in the panel, since the
// fallback, the position text and the remembered byte all come from them.
void LevelEditor::select_piece(std::uint32_t s, std::uint32_t chosen) {
  const std::int32_t first = views::int_at(memory, s + kFirstPiece);
  const std::int32_t count = views::int_at(memory, s + kCategoryPieces);
  auto p = static_cast<std::int32_t>(chosen);
  if (piece_selectable(s, static_cast<std::uint32_t>(p)) == 0) {
    p = first;
    if (piece_selectable(s, static_cast<std::uint32_t>(p)) == 0) services.assert_failed(kNoSelectableText);
  }
  views::set_word_at(memory, s + kPiece, static_cast<std::uint32_t>(p));
  const std::uint32_t theme = views::word_at(memory, s + kTheme);
  const std::int32_t category = views::int_at(memory, s + kCategory);
  // A piece record starts with one byte per theme. The byte for the current theme is kept in the
  // category record, and select_category searches for it to return to this piece.
  views::set_byte_at(memory, category_record(category) + kCategoryLast,
                     views::byte_at(memory, piece_record(p) + theme));

  // The position counts from 1 within the category: first 12, piece 14 and count 5 give 3 and 5.
  panel_text::format_line(*this, s + kPieceText1, kPiecePosition,
                          {static_cast<std::uint32_t>(p - first + 1), static_cast<std::uint32_t>(count)});
  panel_text::format_line(*this, s + kPieceText2, kNameFormat, {piece_record(p) + kPieceName});

  // Right-aligned before the right image; line 1 above the panel top, line 2 below.
  const std::uint32_t font = s + kPanelFont;
  const std::int32_t right = views::int_at(memory, s + kRightImageX);
  const std::int32_t top = views::int_at(memory, s + kPanelTop);
  // Each width is measured from text already formatted above. With the image at 500 and a width of
  // 80 the line starts at 414, leaving a gap of 6.
  const std::int32_t w1 = panel_text::width(*this, font, s + kPieceText1, kStripLimit);
  views::set_word_at(memory, s + kPieceText1X, static_cast<std::uint32_t>(right - w1 - 6));
  const std::int32_t w2 = panel_text::width(*this, font, s + kPieceText2, kStripLimit);
  views::set_word_at(memory, s + kPieceText2X, static_cast<std::uint32_t>(right - w2 - 6));
  const std::int32_t h = panel_text::extent(*this, font, s + kPieceText1, kStripLimit);
  views::set_word_at(memory, s + kPieceText2Y, static_cast<std::uint32_t>(top + 1));
  views::set_word_at(memory, s + kPieceText1Y, static_cast<std::uint32_t>(top - h - 1));
}

// Walks from the current piece in the direction of the step, wrapping inside the category, until a
// piece is selectable. With first 10 and count 4, a step of 1 from 13 reaches 14 and wraps to 10.
void LevelEditor::step_piece(std::uint32_t s, std::uint32_t step_word) {
  const std::int32_t first = views::int_at(memory, s + kFirstPiece);
  const std::int32_t count = views::int_at(memory, s + kCategoryPieces);
  auto step = static_cast<std::int32_t>(step_word);
  std::int32_t p = views::int_at(memory, s + kPiece);
  // Every piece of the category has been tried after `count` tries: with none
  // selectable the current piece stays.
  for (std::int32_t tries = 0; tries < count; ++tries) {
    p += step;
    if (p < first) {
      p = first + count - 1;
    } else if (p - first >= count) {
      p = first;
    }
    // A step of 0 tests the current piece first; from then on the walk goes backwards, or every
    // try would test the same piece.
    if (step == 0) step = -1;
    if (piece_selectable(s, static_cast<std::uint32_t>(p)) != 0) {
      select_piece(s, static_cast<std::uint32_t>(p));
      return;
    }
  }
  services.assert_failed(kNoSelectableText);
}

// One pass over the piece table finds both the category's range and the piece last used in it.
void LevelEditor::select_category(std::uint32_t s, std::uint32_t category) {
  const auto c = static_cast<std::int32_t>(category);
  const std::int32_t pieces = views::int_at(memory, s + kPieceCount);
  const std::uint32_t theme = views::word_at(memory, s + kTheme);
  const std::uint32_t remembered = views::byte_at(memory, category_record(c) + kCategoryLast);
  const std::uint32_t begins = views::byte_at(memory, category_record(c));
  const std::uint32_t next_begins = views::byte_at(memory, category_record(c + 1));
  std::int32_t candidate = -1;
  // The bound is inclusive, so the record just after the last piece is read too and can close the
  // last category's range.
  for (std::int32_t i = 0; i <= pieces; ++i) {
    const std::uint32_t record = piece_record(i);
    if (views::byte_at(memory, record + theme) == remembered) candidate = i;  // a later match wins
    // Categories are matched on the record's first byte whatever the theme; only the remembered
    // piece is looked up by the theme's byte.
    if (views::byte_at(memory, record) == begins) views::set_word_at(memory, s + kFirstPiece, static_cast<std::uint32_t>(i));
    if (views::byte_at(memory, record) == next_begins) {
      // The count is the distance from the first piece stored earlier in this pass: a start at 12
      // and the next category at 17 give 5.
      views::set_word_at(memory, s + kCategoryPieces,
                         static_cast<std::uint32_t>(i - views::int_at(memory, s + kFirstPiece)));
      break;
    }
  }
  if (candidate < 0) {
    // No piece before the table's start: the category's first piece instead.
    services.assert_failed(kNoCandidateText);
    candidate = views::int_at(memory, s + kFirstPiece);
  }
  // Must precede select_piece, which writes the remembered byte into whichever category the panel
  // names.
  views::set_word_at(memory, s + kCategory, category);
  select_piece(s, static_cast<std::uint32_t>(candidate));

  panel_text::format_line(*this, s + kCategoryText1, kCategoryPosition,
                          {static_cast<std::uint32_t>(c + 1), views::word_at(memory, s + kCategoryCount)});
  panel_text::format_line(*this, s + kCategoryText2, kNameFormat, {category_record(c) + kCategoryName});

  // Left-aligned after the left image.
  const std::int32_t x = views::int_at(memory, s + kLeftImageX) + 6;
  views::set_word_at(memory, s + kCategoryText1X, static_cast<std::uint32_t>(x));
  views::set_word_at(memory, s + kCategoryText2X, static_cast<std::uint32_t>(x));
  const std::int32_t h = panel_text::extent(*this, s + kPanelFont, s + kCategoryText1, kStripLimit);
  const std::int32_t top = views::int_at(memory, s + kPanelTop);
  views::set_word_at(memory, s + kCategoryText2Y, static_cast<std::uint32_t>(top + 1));
  views::set_word_at(memory, s + kCategoryText1Y, static_cast<std::uint32_t>(top - h - 1));
}

// Wraps at both ends: with 8 categories, a step of 1 from 7 gives 0, and a step word of 0xFFFFFFFF
// counts as -1 and takes 0 to 7.
void LevelEditor::step_category(std::uint32_t s, std::uint32_t step) {
  const std::int32_t count = views::int_at(memory, s + kCategoryCount);
  std::int32_t c = views::int_at(memory, s + kCategory) + static_cast<std::int32_t>(step);
  if (c < 0) c = count - 1;
  if (c >= count) c = 0;
  select_category(s, static_cast<std::uint32_t>(c));
}

std::uint32_t LevelEditor::piece_char(std::uint32_t s) {
  const std::int32_t piece = views::int_at(memory, s + kPiece);
  return views::byte_at(memory, piece_record(piece) + views::word_at(memory, s + kTheme));
}

// A theme of kKeepTheme leaves the theme alone, and a panel size of -1 is never overwritten. Only
// these words change; the selection and its texts are not refreshed here.
void LevelEditor::set_library(std::uint32_t s, std::uint32_t theme, std::uint32_t size) {
  if (theme != kKeepTheme) views::set_word_at(memory, s + kTheme, theme);
  if (views::int_at(memory, s + kSize) != -1) views::set_word_at(memory, s + kSize, size);
}

void LevelEditor::set_limits(std::uint32_t panel) {
  log(kLimitsText);
  const std::uint32_t size = views::word_at(memory, layout::kParkSize);
  views::set_word_at(memory, panel + kPieceTotal, views::word_at(memory, kPieceBudgets + 4 * size));
  const std::uint32_t zones = views::word_at(memory, kZoneTable + 4 * budget_row(memory));
  // The table holds an amount per theme and size that is taken off the fixed total.
  views::set_word_at(memory, panel + kZoneTotal, static_cast<std::uint32_t>(kZoneWords) - zones);
}

// The result is a signed number in an unsigned word, so callers must cast it before comparing, as
// refresh_budget does.
std::uint32_t LevelEditor::pieces_left() {
  const std::uint32_t reserve = views::word_at(memory, kReserveTable + 4 * budget_row(memory));
  const std::uint32_t free = engine_value(routines::kMemGetFree, {kBudgetHeap});
  // The unsigned difference wraps and the cast restores its sign: 40 free against a reserve of 100
  // gives -60.
  const auto v = static_cast<std::int32_t>(free - reserve);
  // A margin in this band reports exactly 0; below it the result is negative, and above
  // kHeapMargin it is the excess.
  if (v >= kShortMargin && v < kHeapMargin) return 0;
  return static_cast<std::uint32_t>(v) - static_cast<std::uint32_t>(kHeapMargin);
}

void LevelEditor::refresh_budget(std::uint32_t editor) {
  views::set_byte_at(memory, layout::kBudgetExhausted, 0);
  // All three must be above zero, so 0 already counts as exhausted. The checks stop at the first
  // that fails, and the later routines are then not called.
  const bool holds = static_cast<std::int32_t>(pieces_left()) > 0 &&
                     static_cast<std::int32_t>(engine_value(routines::kSpareNodes)) > 0 &&
                     static_cast<std::int32_t>(engine_value(routines::kZoneRoom)) > 0;
  if (holds) return;
  views::set_byte_at(memory, layout::kBudgetExhausted, 1);
  // The request goes to the panel the editor points at, and only when the budget fails; a budget
  // that holds leaves any earlier request in place.
  views::set_word_at(memory, views::word_at(memory, editor + layout::kPanel) + kRequestedKind,
                     static_cast<std::uint32_t>(kFullMessage));
}

}  // namespace plankrun::runtime::leveleditor

// Adjusting a gap: switching between its two ends, turning an end's side and
// moving its two extensions, each kept inside the park.

#include <array>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace layout;
using namespace routines;

// One call handles one frame for the selected end of the selected gap. It reads the end's cell
// from the gap record and looks up the piece standing there, whose width and depth set the limits.
// Switching ends finishes the frame early; otherwise a turn and a step are worked out on local
// copies, checked against the park grid and written back. The generator then refreshes the gap
// from the record, so the writes must come first.
constexpr std::uint32_t kPieceWidth = 8, kPieceDepth = 10;
constexpr std::int32_t kExtensionMax = 3;

}  // namespace

void LevelEditor::adjust_gap(std::uint32_t e) {
  const std::uint32_t gaps = views::word_at(memory, cursor_layout::kGapTable);
  const std::uint32_t gap = gaps + cursor_layout::kGapBytes * views::word_at(memory, e + kSelectedGap);
  const std::uint32_t end = views::word_at(memory, e + kSelectedEnd) & 1;
  // The record keeps column, level and row as byte pairs, one byte per end: end 1 reads bytes 1, 3
  // and 5.
  const auto end_cell = [&](std::uint32_t n) {
    return std::array<std::uint32_t, 3>{views::byte_at(memory, gap + n), views::byte_at(memory, gap + 2 + n),
                                        views::byte_at(memory, gap + 4 + n)};
  };
  const auto [c, l, r] = end_cell(end);
  const std::uint32_t generator = views::word_at(memory, e + kGenerator);
  const std::uint32_t piece = l < cursor_layout::kStackSlots ? stack_slot(generator, r, c, l) : 0;
  if (piece == 0) {
    // Without its piece the end's footprint cannot be read: nothing is adjusted.
    services.assert_failed(kNoGapPieceText);
    return;
  }
  const std::int32_t w = views::sbyte_at(memory, piece + kPieceWidth), d = views::sbyte_at(memory, piece + kPieceDepth);

  // Both triggers are taken before the test, so pressing both switches ends once and leaves
  // neither pending.
  const bool l1 = take(kL1), r1 = take(kR1);
  if (l1 || r1) {
    play(kSoundChoose);
    const std::uint32_t other = 1 - end;
    views::set_word_at(memory, e + kSelectedEnd, other);
    const auto [oc, ol, orow] = end_cell(other);
    engine(kCursorMoveTo, {views::word_at(memory, e + kCursor), oc, ol, orow});
    return;
  }

  std::uint32_t side = views::byte_at(memory, gap + kGapSide + end);
  // Signed copies let a step below 0 become -1 and fail the range check instead of wrapping to
  // 255.
  std::int32_t a = views::byte_at(memory, gap + kGapExtensionA + end);
  std::int32_t b = views::byte_at(memory, gap + kGapExtensionB + end);
  bool changed = false;
  if (take(kCircle)) {
    side = side + 1 > 3 ? 0 : side + 1;
    views::set_byte_at(memory, gap + kGapSide + end, side);
    // Extensions run along rows for sides 0 and 2 and along columns for 1 and 3, so old lengths
    // mean nothing after a turn.
    a = 0, b = 0, changed = true;
  }
  const auto pressed = static_cast<std::int32_t>(engine_value(kMenuPadPoll, {0, 0, 6}));
  if (views::byte_at(memory, kSelect) == 0 && pressed >= 0 && pressed <= 3) {
    if (pressed == 0) ++a;
    if (pressed == 1) --a;
    if (pressed == 2) ++b;
    if (pressed == 3) --b;
    changed = true;
  }
  const std::int32_t grid_w = views::int_at(memory, kGridColumns), grid_h = views::int_at(memory, kGridRows);
  const std::int32_t col = static_cast<std::int32_t>(c), row = static_cast<std::int32_t>(r);
  bool drop_a = false, drop_b = false;
  switch (side) {
    // With 20 rows, a piece at row 16 and depth 2 allows a = 2 (16 + 2 + 2 = 20) but drops a = 3.
    case 0: drop_a = row + d + a > grid_h, drop_b = b > row; break;
    case 1: drop_a = col + w + a > grid_w, drop_b = b > col; break;
    case 2: drop_a = a > row, drop_b = row + d + b > grid_h; break;
    case 3: drop_a = a > col, drop_b = col + w + b > grid_w; break;
    default: break;
  }
  if (!changed) return;
  play(kSoundGapChanged);
  // A refused value leaves the stored byte as it was; the two extensions are judged separately.
  if (!drop_a && a >= 0 && a <= kExtensionMax) views::set_byte_at(memory, gap + kGapExtensionA + end, static_cast<std::uint32_t>(a));
  if (!drop_b && b >= 0 && b <= kExtensionMax) views::set_byte_at(memory, gap + kGapExtensionB + end, static_cast<std::uint32_t>(b));
  engine(kGenRefreshItemGaps, {generator, views::word_at(memory, e + kSelectedGap), views::word_at(memory, e + kSelectedEnd)});
}

}  // namespace plankrun::runtime::leveleditor

// The editor panel's drawing: the strip with its images and texts, the
// band packets, the prompts and title, the budget meter with its labels,
// and the message box.

#include <algorithm>
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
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

// The box top is 2 above the message text. Together with the 2 taken from its x and the 6 added to
// its size in ui_draw, this leaves a margin of 2 at the left and top and 4 at the right and
// bottom.
constexpr std::int32_t kLabelTop = 54, kLabelBottom = 215, kMessageY = 178, kBoxY = 176;
// The thresholds are in 159ths of a budget: 119 is about 75 percent used and 143 about 90 percent.
constexpr std::int32_t kYellowFrom = 119, kRedFrom = 143, kBlinkFrames = 12, kDarkFrames = 3;
constexpr std::uint8_t kBandCode = 0x28, kBandSemiCode = 0x2A, kBandShade = 60;
constexpr std::int32_t kBandWidth = 512;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The used part of one budget in 159ths: (total - left) x 159 / total in
// wrapping 32-bit arithmetic; a total of 0 counts as nothing used.
std::int32_t used_part(std::int32_t total, std::int32_t left) {
  if (total == 0) return 0;
  // Multiplying before dividing keeps the precision of the 159 steps. A total of 2240 with 560
  // left gives 1680 x 159 / 2240 = 119, the first yellow value. The work is done unsigned so that
  // overflow wraps instead of being undefined.
  const auto used = static_cast<std::int32_t>((static_cast<std::uint32_t>(total) - static_cast<std::uint32_t>(left)) *
                                              static_cast<std::uint32_t>(kMeterSpan));
  return wrapping_divide(used, total, "LevelEditor_UiDraw");
}

// `size` bytes of the primitive buffer, or 0 when it is full.
std::uint32_t reserve(flat_memory::RetailMemory& memory, std::uint32_t size) {
  // The shared pointer advances only on success, so a refused request leaves the buffer as it was.
  const std::uint32_t next = views::word_at(memory, kNextPrimitive);
  if (next > views::word_at(memory, kPrimitiveEnd)) return 0;
  views::set_word_at(memory, kNextPrimitive, next + size);
  return next;
}

}  // namespace

// Draws one frame of the panel from the current positions in the record. The panel font is shared
// by every text drawn here, so its alignment words are changed for the meter and message and put
// back for the strip texts of the next frame.
void LevelEditor::ui_draw(std::uint32_t p) {
  const std::uint32_t font = p + kPanelFont;
  const std::int32_t panel_y = views::int_at(memory, p + kPanelY);
  // Only the images use this y. The strip texts below are placed relative to panel_y itself, so
  // kPanelTop does not move them.
  const std::int32_t strip_y = panel_y + views::int_at(memory, p + kPanelTop);
  const struct {
    std::uint32_t image, image_x, texts[2], xs[2], ys[2];
  } sides[2] = {
      {kLeftImage, kLeftImageX, {kCategoryText1, kCategoryText2}, {kCategoryText1X, kCategoryText2X},
       {kCategoryText1Y, kCategoryText2Y}},
      {kRightImage, kRightImageX, {kPieceText1, kPieceText2}, {kPieceText1X, kPieceText2X},
       {kPieceText1Y, kPieceText2Y}},
  };
  for (const auto& side : sides) {
    // A side without its image still draws its two texts.
    if (const std::uint32_t image = views::word_at(memory, p + side.image); image != 0) {
      virtual_call(image, 3, {views::word_at(memory, p + side.image_x), word(strip_y), 0});
    }
    for (int i = 0; i < 2; ++i) {
      panel_text::draw(*this, font, views::int_at(memory, p + side.xs[i]), panel_y + views::int_at(memory, p + side.ys[i]),
                       p + side.texts[i], kStripLimit);
    }
  }

  // The band behind the strip: a flat quad that is filled but left unlinked,
  // then a draw-mode packet linked at the head of the current ordering table.
  const std::uint32_t band = reserve(memory, kBandBytes);
  // A full primitive buffer ends the frame's panel drawing here: the prompts, meter and message
  // box are skipped too, and the blink counter does not advance.
  if (band == 0) return;
  const std::int32_t bottom = panel_y + views::int_at(memory, p + kPanelHeight);
  views::set_byte_at(memory, band + 7, kBandCode);
  for (std::uint32_t i = 4; i < 7; ++i) views::set_byte_at(memory, band + i, kBandShade);
  // Corners run top left, top right, bottom left, bottom right, as x and y pairs. With the strip
  // shown at 3 the band spans y 3 to 46. Each is stored as its low 16 bits, so the negative y of a
  // hidden strip keeps its sign as a signed half.
  const std::int32_t corners[8] = {0, panel_y, kBandWidth, panel_y, 0, bottom, kBandWidth, bottom};
  for (std::uint32_t i = 0; i < 8; ++i) views::set_half_at(memory, band + 8 + 2 * i, word(corners[i]) & 0xFFFF);
  views::set_byte_at(memory, band + 7, kBandSemiCode);
  const std::uint32_t mode = reserve(memory, kTerminatorBytes);
  if (mode == 0) return;
  engine(routines::kInitTerminator, {mode, 0, 1, 320, 0});
  views::set_word_at(memory, mode + 12, kMinusOneFloat);
  // Two reads are needed: the global holds the address of the current display buffer, and the word
  // at kTableAllocation in it holds the address of the table's head.
  const std::uint32_t entry = views::word_at(memory, views::word_at(memory, kDisplayBuffer) + kTableAllocation);
  // The old head must be saved in the packet before the head is replaced. In the other order the
  // packet would link to itself and the rest of the list would be lost.
  views::set_word_at(memory, mode, views::word_at(memory, entry));
  views::set_word_at(memory, entry, mode);

  for (std::uint32_t i = 0; i <= kPromptCount; ++i) {  // six prompts and the title; +0x15C is never drawn
    if (i == kPromptCount - 1) continue;
    if (const std::uint32_t widget = views::word_at(memory, p + kPrompts + 4 * i); widget != 0) {
      virtual_call(widget, 2, {0, 0});
    }
  }

  const auto left = static_cast<std::int32_t>(engine_value(routines::kPiecesLeft));
  const std::int32_t meter_x = views::int_at(memory, p + kMeterX);
  // Both labels hang from meter_x + 6, the bar's right side. The vertical alignment is switched
  // between them because one sits at the bar's top and the other at its bottom.
  views::set_word_at(memory, font + layout::kFontAlignX, 2);
  views::set_word_at(memory, font + layout::kFontAlignY, 2);
  panel_text::draw(*this, font, meter_x + 6, kLabelTop, kUsedLabel, kLabelLimit);
  views::set_word_at(memory, font + layout::kFontAlignY, 0);
  panel_text::draw(*this, font, meter_x + 6, kLabelBottom, kFreeLabel, kLabelLimit);
  // The strip texts rely on a horizontal alignment of 0, and the message part below saves this
  // value as the one to restore.
  views::set_word_at(memory, font + layout::kFontAlignX, 0);

  const std::int32_t pieces = used_part(views::int_at(memory, p + kPieceTotal), left);
  const std::int32_t nodes = used_part(kNodeTotal, static_cast<std::int32_t>(engine_value(routines::kSpareNodes)));
  const std::int32_t zones =
      used_part(views::int_at(memory, p + kZoneTotal), static_cast<std::int32_t>(engine_value(routines::kZoneRoom)));
  // The meter shows the tightest of the three budgets: parts of 40, 119 and 90 give a fill of 119.
  std::int32_t fill = std::max({pieces, nodes, zones});
  // 157 and 158 both become 156, so at least 3 rows stay unfilled until a budget is completely
  // used.
  if (fill == kMeterSpan - 2 || fill == kMeterSpan - 1) fill = kMeterSpan - 3;  // full shows only at 159

  std::uint32_t red = 0, green = 255;
  if (fill >= kRedFrom) {
    red = 255, green = 0;
    if (views::byte_at(memory, layout::kBudgetExhausted) != 0) {
      std::int32_t blink = views::int_at(memory, p + kMeterBlink);
      // The counter runs 11 down to 0 and then restarts, so a cycle is 12 frames: 9 in red, then 3
      // dark ones at 2, 1 and 0. With green already 0, a dark frame paints the bar black like its
      // unused part. While the exhausted flag is clear the counter stands still and the bar is
      // steady red.
      if (blink == 0) blink = kBlinkFrames;
      --blink;
      views::set_word_at(memory, p + kMeterBlink, word(blink));
      if (blink < kDarkFrames) red = 0;
    }
  } else if (fill >= kYellowFrom) {
    red = 192, green = 192;
  }
  // The two rectangles meet without overlap, since 55 + 159 is 214. A fill of 119 gives 40 black
  // rows from y 55 and 119 coloured rows from y 95.
  engine(routines::kFlatRectangleOpaque, {word(meter_x), word(kMeterTop), word(kMeterWidth), word(kMeterSpan - fill), 0, 0, 0});
  engine(routines::kFlatRectangleOpaque,
         {word(meter_x), word(kMeterBottom - fill), word(kMeterWidth), word(fill), red, green, 0});

  const std::uint32_t align = views::word_at(memory, font + layout::kFontAlignX);
  std::int32_t text_x = kBoxAway;
  // The text does not follow the box: it is centred on the screen whenever the box is anywhere but
  // its away position. When the box is away, the text is still drawn, but at x 520.
  if (views::int_at(memory, p + kBoxX) != kBoxAway) {
    views::set_word_at(memory, font + layout::kFontAlignX, 1);
    text_x = kScreenCentre;
  }
  panel_text::draw(*this, font, text_x, kMessageY, kMessageLine1, kMessageLimit);
  if (views::int_at(memory, p + kShownKind) == kGapMessage) {
    // The second line starts below the measured extent of the first, so a first line that takes
    // more height pushes it down.
    const std::int32_t below = kMessageY + panel_text::extent(*this, font, kMessageLine1, kMessageLimit);
    panel_text::draw(*this, font, text_x, below, kMessageLine2, kMessageLimit);
  }
  engine(routines::kFlatRectangle, {word(views::int_at(memory, p + kBoxX) - 2), word(kBoxY),
                                    word(views::int_at(memory, p + kMessageWidth) + 6),
                                    word(views::int_at(memory, p + kMessageHeight) + 6), 80, 80, 80});
  views::set_word_at(memory, font + layout::kFontAlignX, align);
}

}  // namespace plankrun::runtime::leveleditor

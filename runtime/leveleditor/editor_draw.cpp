// One editor frame on screen: the panel, the overlays of the moment (the
// memory-card screen of a save, the park menu, the open menu and the lines
// of the gap lists), then the park's 3D view with its objects, the placement
// cursor and the generator's extra objects.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/menu_layout.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace menu_layout;
using namespace routines;
using layout::kCursor;
using layout::kEditorFont;
using layout::kEditorMode;
using layout::kFaceColourOverride;
using layout::kGenerator;
using layout::kLevelSlotHead;
using layout::kMenuState;
using layout::kMenuWrapper;
using layout::kPanel;
using layout::kPanelImage;
using layout::kParkMenu;
using layout::kRenderWordA;
using layout::kRenderWordB;
using layout::kSaveRequest;
using layout::kSelectedGap;
using layout::kViewRecord;

// Limits handed to the text drawing: the title may be longer than the formatted lines.
constexpr std::uint32_t kTitleLimit = 128, kLineLimit = 64;
constexpr std::int32_t kCentreX = 256;

}  // namespace

// Expects one of the two line states. Points draws a title and a value and returns; any other
// state is treated as the list of kinds, so editor_draw checks the state before calling.
void LevelEditor::draw_gap_lines(std::uint32_t e, std::uint32_t gap, std::uint32_t state) {
  const std::uint32_t font = e + kEditorFont;
  const auto draw = [&](std::int32_t y, std::uint32_t text, std::uint32_t limit) {
    panel_text::draw(*this, font, kCentreX, y, text, limit);
  };
  if (state == kGapPoints) {
    draw(38, views::word_at(memory, kPointsTitleLabel), kTitleLimit);
    // The gap stores an index and not the points themselves; the value comes from a table of
    // words, so index 3 reads 12 bytes in.
    const std::uint32_t points =
        views::word_at(memory, kPointsValues + 4 * views::word_at(memory, gap + kGapPointsIndex));
    panel_text::format_into(*this, kGapLineText, kGapLineBytes, kPointsLineFormat,
                            {views::word_at(memory, kPointsLineLabel), points});
    draw(53, kGapLineText, kLineLimit);
    return;
  }
  const std::uint32_t kind = views::byte_at(memory, gap + cursor_layout::kGapKind);
  std::uint32_t label = 0;
  // The search ends at the first row that yields a nonzero label. Zero doubles as the mark for
  // nothing found, so a matching row with a zero label does not end it.
  for (std::uint32_t i = 0; i < kKindRows && label == 0; ++i) {
    if (views::word_at(memory, kKindValues + 4 * i) == kind) label = views::word_at(memory, kKindLabelWords[i]);
  }
  // If the assertion returns, the fallback label still gives the formatter a string to print.
  if (label == 0) {
    services.assert_failed(kUnknownKindText);
    label = kUnknownKindLabel;
  }
  // This format is read from a word in memory, unlike the points format, whose address is used
  // directly.
  panel_text::format_into(*this, kGapLineText, kGapLineBytes, views::word_at(memory, kKindLineFormat), {label});
  draw(75, kGapLineText, kLineLimit);
}

void LevelEditor::editor_draw(std::uint32_t e) {
  engine(kUiDraw, {views::word_at(memory, e + kPanel)});
  const std::uint32_t state = views::word_at(memory, e + kMenuState);
  // The card screen waits until the save request byte is clear, even though the menu is already in
  // the save state.
  if (state == kSaveState && views::byte_at(memory, e + kSaveRequest) == 0) engine(kCardScreenDraw);
  if (const std::uint32_t park_menu = views::word_at(memory, e + kParkMenu); park_menu != 0) {
    engine(kParkMenuUpdate, {park_menu});
  }
  // Both the wrapper and the list in its second word may be zero, so each is tested before the
  // virtual call.
  if (const std::uint32_t wrapper = views::word_at(memory, e + kMenuWrapper); wrapper != 0) {
    if (const std::uint32_t list = views::word_at(memory, wrapper + 4); list != 0) virtual_call(list, 3);
  }
  if (state == kGapPoints || state == kGapKinds) {
    const std::uint32_t gaps = views::word_at(memory, cursor_layout::kGapTable);
    // The selected gap is multiplied into an address without a check, so it must be a real index
    // by now and not the 0xFFFFFFFF that place_item treats as no gap.
    draw_gap_lines(e, gaps + cursor_layout::kGapBytes * views::word_at(memory, e + kSelectedGap), state);
  }
  // The image accompanies the gap menu and the kinds list but not the points list, and only in the
  // gap-menu mode.
  if (views::word_at(memory, e + kEditorMode) == kModeGapMenus && (state == kGapMenu || state == kGapKinds)) {
    if (const std::uint32_t image = views::word_at(memory, e + kPanelImage); image != 0) {
      virtual_call(image, 3, {256, 48, 0});
    }
  }

  const std::uint32_t display = views::word_at(memory, kDisplayBuffer);
  // The view is opened before any object is rendered and is given the start of the current display
  // buffer's ordering table.
  engine(kBeginRenderView, {kRetailView, e + kViewRecord, views::word_at(memory, display + kOrderingTableStart)});
  // The colour override covers the park's objects and the cursor; it is set back to the plain
  // colour before the extra objects are rendered.
  views::set_word_at(memory, kFaceColourOverride, kParkFaceColour);
  views::set_half_at(memory, kRenderWordA, kEditorView);
  views::set_half_at(memory, kRenderWordB, kEditorView);
  // The flag is raised only for the park's own list and lowered before the cursor is drawn.
  views::set_word_at(memory, kObjectListFlag, 1);
  guest::write_scalar<float>(memory, kFarPlane, kFarPlaneDistance);
  const std::uint32_t cursor = views::word_at(memory, e + kCursor);
  // The cursor's depth is worked out ahead of the park's objects, from the scaled height of its
  // first element less the bias.
  guest::write_scalar<float>(memory, kCursorDepth,
                             cursor_scaled(cursor) - guest::read_scalar<float>(memory, kCursorDepthBias));
  engine(kRenderObjects, {views::word_at(memory, e + kLevelSlotHead)});
  views::set_word_at(memory, kObjectListFlag, 0);
  engine(kCursorDraw, {cursor});
  views::set_word_at(memory, kFaceColourOverride, kPlainFaceColour);
  // The generator may have no extra objects, in which case the word is zero and the frame ends
  // here.
  if (const std::uint32_t extra = views::word_at(memory, views::word_at(memory, e + kGenerator) + kGeneratorExtraList);
      extra != 0) {
    engine(kRenderObjects, {extra});
  }
}

}  // namespace plankrun::runtime::leveleditor

// The editor panel's construction, its layouts and its tear-down. A widget
// whose allocation failed stays 0 in its field and is skipped wherever the
// panel uses it.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/panel_layout.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

using frontend::menu_item::text_upto;
namespace views = core::views;
using namespace panel_layout;

// The all-ones word stands for no selection: ui_construct stores it as the selected piece and as
// the shown item, since 0 is an ordinary value in both fields.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::int32_t kPanelRows = 43, kPanelTopLine = 28, kRightEdge = 496, kImageGap = 14;
// Meter positions along x. kMeterShown is a fixed screen column, while kMeterAway is added to the
// current screen width, so the hidden meter lies 40 past the right edge whatever that width is.
constexpr std::int32_t kMeterShown = 485, kMeterAway = 40, kStripShown = 3;

// One row of prompt construction data. The field is an offset in the panel record and the key is
// the address of a guest string, passed directly. The build order is not the field order: 0x150 is
// built before 0x14C, so ui_layout's columns, which follow field order, do not line up with these
// rows.
struct Prompt {
  std::uint32_t field, key;
  std::int32_t home_x, home_y, start_y;
};
// In the order they are built.
constexpr Prompt kPromptTable[kPromptCount] = {
    {0x144, 0x52A66C, 50, 231, 270},  {0x148, 0x52A65C, 120, 231, 270}, {0x150, 0x52A64C, 230, 231, 270},
    {0x14C, 0x52A63C, 355, 231, 270}, {0x154, 0x5258D8, 44, 30, -20},   {0x158, 0x527840, -262, 30, -20},
    {0x15C, 0x527840, -60, 231, 270},
};

// The records of a retail table up to the first whose first byte ends it.
std::uint32_t count_records(const flat_memory::RetailMemory& memory, std::uint32_t table, std::uint32_t bytes,
                            const char* what) {
  // The walk has no stored length to rely on, so each record passed is counted against
  // kObjectListLimit.
  BoundedLoop loop("LevelEditor_UiConstruct", what, kObjectListLimit);
  std::uint32_t count = 0;
  // Only the first byte of a record is tested, so a table that opens with kTableEnd counts as 0.
  // With 37-byte records, a terminator at table + 74 gives 2.
  while (views::byte_at(memory, table + bytes * count) != kTableEnd) {
    loop.step();
    ++count;
  }
  return count;
}

}  // namespace

// Fills the panel record at p and returns p. The order matters: the fonts come before the widgets
// that are handed their address, and the widgets and panel height come before ui_layout, which
// uses both.
std::uint32_t LevelEditor::ui_construct(std::uint32_t p) {
  engine(routines::kFontConstruct, {p + kPanelFont});
  engine(routines::kFontConstruct, {p + kPromptFont});
  views::set_word_at(memory, p + kPieceCount, count_records(memory, kPieceRecords, kPieceBytes, "the piece table"));
  views::set_word_at(memory, p + kCategoryCount,
                     count_records(memory, kCategoryRecords, kCategoryBytes, "the category table"));

  const std::uint32_t loaded =
      engine_value(routines::kFontLoad, {kFontFile}, text_upto(memory, kFontFile, kNameLimit));
  const std::uint32_t font = p + kPanelFont, prompt_font = p + kPromptFont;
  // The loaded font is copied into the record, so the alignment and offset changes below touch the
  // panel's own copy. The prompt font is copied only after they are made and therefore inherits
  // them; it differs from the panel font just in its vertical alignment of 2.
  copy_font(font, loaded);
  views::set_word_at(memory, font + layout::kFontAlignX, 0);
  views::set_word_at(memory, font + layout::kFontAlignY, 0);
  views::set_word_at(memory, font + layout::kFontOffsetX, 2);
  views::set_word_at(memory, font + layout::kFontOffsetY, 2);
  views::set_word_at(memory, font + layout::kFontWord12, 1);
  copy_font(prompt_font, font);
  views::set_word_at(memory, prompt_font + layout::kFontAlignY, 2);

  views::set_word_at(memory, p + kPanelHeight, kPanelRows);
  views::set_word_at(memory, p + kPanelTop, kPanelTopLine);
  // The strip starts hidden: at y -43 with 43 rows, its bottom edge is at 0, the top of the
  // screen.
  views::set_word_at(memory, p + kPanelY, static_cast<std::uint32_t>(-kPanelRows));

  // The side bitmap twice: the left copy's x is its right edge, the right copy's its left edge.
  const std::string bitmap = text_upto(memory, kSideBitmap, kNameLimit);
  for (const bool left : {true, false}) {
    std::uint32_t image = operator_new(kImageBytes);
    // The constructor's result replaces the allocated address, and that result is what the record
    // keeps and what is measured below.
    if (image != 0) image = engine_value(routines::kBmpImageConstruct, {image, kSideBitmap, 1, 0, 0}, bitmap);
    views::set_word_at(memory, p + (left ? kLeftImage : kRightImage), image);
    std::int32_t width = 0;
    if (image != 0) {
      views::set_byte_at(memory, image + kImageAnchorX, left ? 2 : 0);
      views::set_byte_at(memory, image + kImageAnchorY, 1);
      // The width is known only once the bitmap object exists. A width of 100 puts the left
      // image's right edge at 114 and the right image's left edge at 396, leaving 14 free on the
      // left and ending at 496 on the right. Without an image the width stays 0 and the positions
      // become 14 and 496.
      width = static_cast<std::int32_t>(engine_value(routines::kScreenWidthOf, {image}));
    }
    if (left) {
      views::set_word_at(memory, p + kLeftImageX, static_cast<std::uint32_t>(width + kImageGap));
    } else {
      views::set_word_at(memory, p + kRightImageX, static_cast<std::uint32_t>(kRightEdge - width));
    }
  }

  views::set_word_at(memory, p + kTheme, 0);
  views::set_word_at(memory, p + kCategory, 0);
  views::set_word_at(memory, p + kPiece, kNone);

  for (const Prompt& prompt : kPromptTable) {
    std::uint32_t window = operator_new(kPromptBytes);
    if (window != 0) {
      // The home y given here, 231 or 30, is provisional, because the ui_layout call further down
      // overwrites it in each prompt that was built. The start y lies off the visible area: 270
      // for the lower prompts, -20 for the upper ones.
      window = engine_value(routines::kPromptConstruct,
                            {window, prompt.key, kPromptText, prompt_font, static_cast<std::uint32_t>(prompt.home_x),
                             static_cast<std::uint32_t>(prompt.home_y), kNone,
                             static_cast<std::uint32_t>(prompt.start_y)},
                            text_upto(memory, prompt.key, kNameLimit));
    }
    views::set_word_at(memory, p + prompt.field, window);
  }
  std::uint32_t title = operator_new(kTitleBytes);
  if (title != 0) {
    // Unlike the prompt keys, kTitleString is the address of a pointer word, so it must be read
    // once to reach the text.
    const std::uint32_t string = views::word_at(memory, kTitleString);
    title = engine_value(routines::kTextElementConstruct,
                         {title, string, prompt_font, 44, 42, kNone, static_cast<std::uint32_t>(-20)},
                         text_upto(memory, string, kTitleLimit));
  }
  views::set_word_at(memory, p + kTitle, title);

  // Mode 1 is the layout with the strip and meter shown. It sets the strip's and the meter's
  // targets, not their current positions, which stay off screen at this point.
  ui_layout(p, 1);
  views::set_word_at(memory, p + kBoxX, kBoxAway);
  // Box position and target are equal, so the message box begins at rest out of view.
  views::set_word_at(memory, p + kBoxTargetX, kBoxAway);
  views::set_word_at(memory, p + kMeterX, views::word_at(memory, kScreenWidthWord) + kMeterAway);
  views::set_word_at(memory, p + kMeterBlink, 0);
  views::set_word_at(memory, p + kShownKind, 0);
  views::set_word_at(memory, p + kRequestedKind, 0);
  views::set_byte_at(memory, p + kMessageWanted, 0);
  views::set_word_at(memory, p + kMessageState, kMessageIdle);
  views::set_word_at(memory, p + kRequestedItem, 0);
  // The shown item starts as kNone while the requested item is 0, so the two differ and item 0 is
  // not mistaken for one already on display.
  views::set_word_at(memory, p + kShownItem, kNone);
  return p;
}

// Chooses where the strip, prompts, title and meter belong in a mode. It writes only targets and
// home heights; the current positions that ui_draw reads, kPanelY and kMeterX, are left alone.
void LevelEditor::ui_layout(std::uint32_t p, std::uint32_t mode) {
  // Asking for the current mode again changes nothing. A mode above 3 is stored but moves nothing,
  // so a later return to the earlier mode is seen as a change and applies its row again.
  if (views::word_at(memory, p + kLayoutMode) == mode) return;
  views::set_word_at(memory, p + kLayoutMode, mode);
  const std::int32_t h = views::int_at(memory, kScreenHeightWord);
  if (mode > 3) return;

  // Homes: h + 11 is below the screen's bottom edge, -21 above its top edge.
  const std::int32_t below = h + 11, above = -21, shown = 224;
  // One row for each mode, with the prompts in field order from 0x144 to 0x15C. On a screen 240
  // high, below is 251. Mode 2 alone brings in the title and the two upper prompts, and mode 3
  // sends every widget away.
  const struct {
    std::int32_t prompts[kPromptCount];
    std::int32_t title;
    bool strip_shown;
  } rows[4] = {
      {{below, below, shown, shown, above, above, shown}, above, false},
      {{shown, shown, shown, shown, above, above, below}, above, true},
      {{shown, shown, shown, shown, 25, 25, below}, 42, false},
      {{below, below, below, below, above, above, below}, above, false},
  };
  const auto& row = rows[mode];
  // Taken from the stored height so that the whole strip clears the top edge: 43 rows give -43.
  const std::int32_t hidden_y = -views::int_at(memory, p + kPanelHeight);
  views::set_word_at(memory, p + kPanelTargetY, static_cast<std::uint32_t>(row.strip_shown ? kStripShown : hidden_y));
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t window = views::word_at(memory, p + kPrompts + 4 * i);
    if (window != 0) views::set_word_at(memory, window + kHomeY, static_cast<std::uint32_t>(row.prompts[i]));
  }
  if (const std::uint32_t title = views::word_at(memory, p + kTitle); title != 0) {
    views::set_word_at(memory, title + kHomeY, static_cast<std::uint32_t>(row.title));
  }
  const std::uint32_t away = views::word_at(memory, kScreenWidthWord) + kMeterAway;
  // The meter shares the strip's flag, so both are in view in mode 1 and both are away in modes 0,
  // 2 and 3.
  views::set_word_at(memory, p + kMeterTargetX, row.strip_shown ? static_cast<std::uint32_t>(kMeterShown) : away);
}

// Releases what ui_construct made, skipping widgets that are 0. The fields are not cleared and
// keep their old addresses, so this may run only once for each construction.
void LevelEditor::ui_destruct(std::uint32_t p) {
  engine(routines::kFontUnload, {kFontFile}, text_upto(memory, kFontFile, kNameLimit));
  for (const std::uint32_t field : {kLeftImage, kRightImage}) {
    // Slot 0 is the delete slot, and the argument 1 makes it free the object's memory as well.
    if (const std::uint32_t image = views::word_at(memory, p + field); image != 0) virtual_call(image, 0, {1});
  }
  for (std::uint32_t i = 0; i <= kPromptCount; ++i) {  // the seven prompts, then the title
    if (const std::uint32_t widget = views::word_at(memory, p + kPrompts + 4 * i); widget != 0) {
      virtual_call(widget, 0, {1});
    }
  }
  // The fonts go last, in the reverse of their construction order, because the prompts and title
  // were built with the address of the prompt font.
  engine(routines::kFontBaseDestruct, {p + kPromptFont});
  engine(routines::kFontBaseDestruct, {p + kPanelFont});
}

}  // namespace plankrun::runtime::leveleditor

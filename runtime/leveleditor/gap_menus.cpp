// The gap menus: the gap menu with the gap's name as its caption, the name
// entry over the gap's name, and the lists of points and kinds, each handing
// its choice to the gap record and returning to the gap menu.

#include <cstdint>
#include <iterator>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/menu_layout.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

using frontend::menu_item::text_upto;
namespace views = core::views;
using namespace menu_layout;
using namespace routines;
using layout::kEditorFont;
using layout::kEditorMode;
using layout::kMenuState;
using layout::kMenuWrapper;
using layout::kNameEntry;
using layout::kNameFormat;
using layout::kPanel;

constexpr std::uint32_t kPromptLimit = 64;
// The gap menu's values 0..3 lead to these states; any other value closes the menus.
constexpr std::uint32_t kGapMenuNext[4] = {kGapNameEntry, kGapPoints, kGapAdjust, kGapKinds};
// Name entry answers.
constexpr std::uint32_t kEntryAccepted = 1, kEntryBackedOut = 2;

}  // namespace

void LevelEditor::gap_menu(std::uint32_t e, std::uint32_t gap) {
  const auto value = menu_step(e, [&] {
    panel_text::format_into(*this, kGapCaption, kGapCaptionBytes, kGapCaptionFormat, {gap + kGapNameField});
    std::vector<std::uint32_t> labels = {kGapCaption}, values = {kCaption};
    for (const std::uint32_t label : labels_of(kGapMenuLabels)) labels.push_back(label);
    values.insert(values.end(), std::begin(kGapMenuValues), std::end(kGapMenuValues));
    menu_open(e, labels, values, 0);
  });
  if (!value) return;
  const bool listed = *value >= 0 && *value < 4;
  views::set_word_at(memory, e + kMenuState, listed ? kGapMenuNext[*value] : kNoMenu);
  views::set_word_at(memory, e + kPreviousMenuState, kGapMenu);
  menu_close(e);
}

void LevelEditor::gap_name_entry(std::uint32_t e, std::uint32_t gap) {
  engine(kUiLayout, {views::word_at(memory, e + kPanel), kLayoutMessage});
  const std::uint32_t entry = views::word_at(memory, e + kNameEntry);
  if (entry == 0) {
    // Without the memory for its window the entry is tried again next frame.
    const std::uint32_t object = operator_new(kNameEntryBytes);
    const std::uint32_t made =
        object == 0
            ? 0
            : engine_value(kNameEntryConstruct, {object, e + kEditorFont, 24, 256, 70, 256, 150, 1, 1, 1, 1, 1});
    views::set_word_at(memory, e + kNameEntry, made);
    if (made == 0) return;
    const std::uint32_t prompt = views::word_at(memory, kNamePromptLabel);
    engine(kNameEntrySetPrompt, {made, prompt, 256, 50}, text_upto(memory, prompt, kPromptLimit));
    engine(kNameEntrySetName, {made, gap + kGapNameField}, text_upto(memory, gap + kGapNameField, kPromptLimit));
    return;
  }
  virtual_call(entry, 2, {0, 0});
  const std::uint32_t pressed = engine_value(kMenuPadPoll, {0, 0, 6});
  bool finished = views::word_at(memory, e + kEditorMode) == kModeNoPad;
  if (!finished) {
    const std::uint32_t answer = engine_value(kNameEntryHandleInput, {entry, pressed});
    if (answer == kEntryAccepted) {
      const std::uint32_t name = engine_value(kNameEntryGetName, {entry});
      // The name stays inside its field, before the points word.
      panel_text::format_into(*this, gap + kGapNameField, kGapNameBytes, kNameFormat, {name});
    }
    finished = answer == kEntryAccepted || answer == kEntryBackedOut;
  }
  if (!finished) return;
  views::set_word_at(memory, e + kMenuState, kGapMenu);
  const std::uint32_t open_entry = views::word_at(memory, e + kNameEntry);
  if (open_entry != 0) virtual_call(open_entry, 0, {kFreeToo});
  views::set_word_at(memory, e + kNameEntry, 0);
}

void LevelEditor::gap_points(std::uint32_t e, std::uint32_t gap) {
  const auto value = menu_step(e, [&] {
    std::vector<std::uint32_t> labels, values;
    for (std::uint32_t i = 0; i < kPointsRows; ++i) {
      const std::uint32_t row = kPointsTexts + kPointsTextBytes * i;
      panel_text::format_into(*this, row, kPointsTextBytes, kPointsRowFormat,
                              {views::word_at(memory, kPointsValues + 4 * i)});
      labels.push_back(row);
      values.push_back(i);
    }
    menu_open(e, labels, values, 1);
  });
  if (!value) return;
  // The row number is kept, not the points.
  if (*value != kBackedOut) views::set_word_at(memory, gap + kGapPointsIndex, static_cast<std::uint32_t>(*value));
  views::set_word_at(memory, e + kMenuState, kGapMenu);
  menu_close(e);
}

void LevelEditor::gap_kinds(std::uint32_t e, std::uint32_t gap) {
  const auto value = menu_step(e, [&] {
    // The rows' values are the retail kind values themselves.
    views::set_word_at(memory, e + kMenuWrapper, menu_wrapper(labels_of(kKindLabelWords), kKindValues, 0));
  });
  if (!value) return;
  if (*value != kBackedOut) views::set_byte_at(memory, gap + cursor_layout::kGapKind, *value & 0xFF);
  views::set_word_at(memory, e + kMenuState, kGapMenu);
  menu_close(e);
}

}  // namespace plankrun::runtime::leveleditor

// The editor's mode switch and its menu machine: Start opens the main menu
// over a dimmed park, the menus hand their choices to the editor record, a
// gap is adjusted between its menus, and a missing pad 0 parks the editor
// behind a message until it comes back. Also the retail menu wrapper built
// from rows of labels and values.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/menu_layout.h"
#include "runtime/leveleditor/panel_layout.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

using frontend::menu_item::text_upto;
namespace views = core::views;
using namespace menu_layout;
using namespace routines;
using layout::kBudgetExhausted;
using layout::kClearFlag;
using layout::kEditorMode;
using layout::kGapPieceCode;
using layout::kGenerator;
using layout::kMenuState;
using layout::kMenuWrapper;
using layout::kPadRecords;
using layout::kPanel;
using layout::kPanelMessage;
using layout::kPendingGap;
using layout::kRethemeFlag;
using layout::kSavedMode;
using layout::kSaveRequest;
using layout::kSelectedGap;
using layout::kSizeRequest;
using layout::kThemeRequest;

// The all-ones word stands for no gap and no item, which leaves 0 free to be a real index.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// At most this many characters of a label are read from guest memory for the wrapper's text.
constexpr std::uint32_t kLabelLimit = 256;
// The first character separates two labels and the second closes the list, so labels A, B and C
// become A 1F B 1F C 1E, followed by the bytes of the row values.
constexpr char kLabelEnd = '\x1F', kLabelsEnd = '\x1E';
// The panel's message kinds asked for while laying a gap.
constexpr std::uint32_t kMessageNone = 0, kMessageGapItem = panel_layout::kGapMessage,
                        kMessageBudget = panel_layout::kFullMessage;

// Tests only the low eight bits of a returned word: 0x101 counts as true and 0x100 as false.
bool low_byte(std::uint32_t value) { return (value & 0xFF) != 0; }

}  // namespace

// --- Menu rows and the wrapper ---

std::uint32_t LevelEditor::menu_wrapper(const std::vector<std::uint32_t>& labels, std::uint32_t values,
                                        std::uint32_t scroll) {
  // The row count comes from the labels alone, so values must point at no fewer than this many
  // words.
  const auto rows = static_cast<std::uint32_t>(labels.size());
  std::string text;
  for (std::uint32_t i = 0; i < rows; ++i) {
    // The label addresses go into one shared array at kRowLabels, which each call overwrites from
    // its start.
    views::set_word_at(memory, kRowLabels + 4 * i, labels[i]);
    if (i != 0) text += kLabelEnd;
    text += text_upto(memory, labels[i], kLabelLimit);
  }
  text += kLabelsEnd;
  // Three rows add 12 bytes here, after the closing mark, so the text carries both what the rows
  // say and what they answer.
  text += bytes_text(values, 4 * rows);
  return new_wrapper(kRowLabels, values, rows, scroll, std::move(text));
}

// Returns 0 when the allocation fails. The callers store that 0 in kMenuWrapper, where it reads as
// no menu open, so the next pass tries to open the menu again.
std::uint32_t LevelEditor::new_wrapper(std::uint32_t labels, std::uint32_t values, std::uint32_t rows,
                                       std::uint32_t scroll, std::string text) {
  const std::uint32_t object = operator_new(kWrapperBytes);
  if (object == 0) return 0;
  return engine_value(kMenuWrapperConstruct, {object, labels, values, rows, kWrapperFontName, scroll}, std::move(text));
}

void LevelEditor::menu_open(std::uint32_t e, const std::vector<std::uint32_t>& labels,
                            const std::vector<std::uint32_t>& values, std::uint32_t scroll) {
  // The values are written before the wrapper is built because menu_wrapper reads them back from
  // kRowValues. Nothing compares the two lists, so a caller must give one value for each label.
  for (std::uint32_t i = 0; i < values.size(); ++i) views::set_word_at(memory, kRowValues + 4 * i, values[i]);
  views::set_word_at(memory, e + kMenuWrapper, menu_wrapper(labels, kRowValues, scroll));
}

// Each entry is the address of a word that in turn holds a label's address, and this reads that
// one level. A constant that already is a label's address must not pass through here.
std::vector<std::uint32_t> LevelEditor::labels_of(std::span<const std::uint32_t> pointer_words) const {
  std::vector<std::uint32_t> labels;
  for (const std::uint32_t word : pointer_words) labels.push_back(views::word_at(memory, word));
  return labels;
}

// Slot 0 with kFreeToo destroys the wrapper, and the field is zeroed afterwards because menu_step
// takes a non-zero word for an open menu. With no wrapper there is only the zero to store.
void LevelEditor::menu_close(std::uint32_t e) {
  const std::uint32_t wrapper = views::word_at(memory, e + kMenuWrapper);
  if (wrapper != 0) virtual_call(wrapper, 0, {kFreeToo});
  views::set_word_at(memory, e + kMenuWrapper, 0);
}

// The first call opens the menu and answers nothing. Later calls ask the wrapper's slot 2 whether
// a choice has been made and fetch its value from slot 3, so a menu is never opened and answered
// in the same call. The value is signed for the comparison with kBackedOut. The wrapper stays open
// after an answer, and the caller has to close it.
std::optional<std::int32_t> LevelEditor::menu_step(std::uint32_t e, const std::function<void()>& open) {
  const std::uint32_t wrapper = views::word_at(memory, e + kMenuWrapper);
  if (wrapper == 0) {
    open();
    return std::nullopt;
  }
  if (!low_byte(virtual_call(wrapper, 2))) return std::nullopt;
  return static_cast<std::int32_t>(virtual_call(wrapper, 3));
}

// --- The mode switch ---

void LevelEditor::update_menu(std::uint32_t e) {
  const std::uint32_t panel = views::word_at(memory, e + kPanel);
  const std::uint32_t generator = views::word_at(memory, e + kGenerator);
  // Mode and state are read from memory at each use, since handle_input, run_menus and set_mode
  // can change them in the middle of an update.
  const auto mode = [&] { return views::word_at(memory, e + kEditorMode); };
  const auto set_mode = [&](std::uint32_t m) { views::set_word_at(memory, e + kEditorMode, m); };
  const auto state = [&] { return views::word_at(memory, e + kMenuState); };
  // Undoes what opening the menus did to the picture: the fog call gets 0 instead of 1 and the dim
  // level returns to zero.
  const auto back_to_park = [&] {
    engine(kGenSetFog, {generator, 0});
    views::set_word_at(memory, kDimLevel, 0);
  };
  const auto budget_out = [&] { return views::byte_at(memory, kBudgetExhausted) != 0; };

  switch (mode()) {
    case kModePieces:
    case kModeGaps: {
      engine(kUiLayout, {panel, kLayoutEditing});
      handle_input(e);
      if (views::byte_at(memory, kStartTrigger) != 0) {
        // The trigger is consumed here, so the same press of Start is not seen again on the next
        // update.
        views::set_byte_at(memory, kStartTrigger, 0);
        // The park's fog range is halved and the screen dimmed behind the menus.
        engine(kGenSetFog, {generator, 1});
        engine(kDimOverlay);
        views::set_word_at(memory, e + kPreviousMenuState, kNoMenu);
        // Only the state is set now. The wrapper itself is created by run_menus on the next
        // update, through main_menu.
        views::set_word_at(memory, e + kMenuState, kMainMenu);
        set_mode(kModeMenus);
      }
      const std::uint32_t gap_piece = views::word_at(memory, kGapPieceCode);
      // The mode is read afresh: if Start has just switched to kModeMenus, neither branch runs.
      // Otherwise the mode follows the panel's piece, with the gap piece selecting kModeGaps and a
      // different piece kModePieces.
      if (mode() == kModePieces) {
        if (engine_value(kPieceChar, {panel}) == gap_piece) set_mode(kModeGaps);
      } else if (mode() == kModeGaps) {
        if (engine_value(kPieceChar, {panel}) != gap_piece) set_mode(kModePieces);
        const std::uint32_t cursor = views::word_at(memory, e + layout::kCursor);
        const std::uint32_t item = engine_out(kCursorFindItem, {cursor, 0}, 0, true);
        // While a gap is pending the panel's message is left as it stands. Otherwise an item found
        // by the cursor takes precedence, and the budget message is requested only when there is
        // none.
        if (views::word_at(memory, e + kPendingGap) == kNone) {
          if (item != kNone) {
            views::set_word_at(memory, panel + panel_layout::kRequestedItem, item);
            views::set_word_at(memory, panel + kPanelMessage, kMessageGapItem);
          } else {
            views::set_word_at(memory, panel + kPanelMessage, budget_out() ? kMessageBudget : kMessageNone);
          }
        }
      }
      // Uses the mode as it is after the switches above, so leaving kModeGaps in this update
      // already hides the message unless the budget is exhausted.
      views::set_byte_at(memory, panel + panel_layout::kMessageWanted, (mode() == kModeGaps || budget_out()) ? 1 : 0);
      break;
    }
    case kModeMenus:
    case kModeGapMenus:
      engine(kUiLayout, {panel, kLayoutMenus});
      run_menus(e);
      // A menu that ended with kNoMenu returns to the mode its family came from: kModeMenus to
      // kModePieces, kModeGapMenus to kModeGaps. The triggers are cleared so that the press that
      // closed the menu does not also act on the park.
      if (state() == kNoMenu) {
        back_to_park();
        engine(kPadClearTriggers, {kPadRecords});
        set_mode(mode() == kModeMenus ? kModePieces : kModeGaps);
      }
      // Adjusting happens over the undimmed park, so the menu state is parked at kNoMenu and the
      // mode alone marks it. Leaving kModeAdjustGap puts kGapMenu back.
      if (state() == kGapAdjust) {
        back_to_park();
        views::set_word_at(memory, e + kMenuState, kNoMenu);
        set_mode(kModeAdjustGap);
      }
      views::set_byte_at(memory, panel + panel_layout::kMessageWanted, 0);
      break;
    case kModeAdjustGap:
      engine(kUiLayout, {panel, kLayoutAdjust});
      if (views::word_at(memory, e + kSelectedGap) == kNone) services.assert_failed(kNoAdjustGapText);
      adjust_gap(e);
      // Either button ends the adjustment. The picture is dimmed again and the triggers are
      // cleared before the gap menu returns, so the press does not also choose a row there.
      if (views::byte_at(memory, kCrossTrigger) != 0 || views::byte_at(memory, kTriangleTrigger) != 0) {
        engine(kGenSetFog, {generator, 1});
        engine(kDimOverlay);
        engine(kPadClearTriggers, {kPadRecords});
        set_mode(kModeGapMenus);
        views::set_word_at(memory, e + kMenuState, kGapMenu);
      }
      break;
    case kModeNoPad: {
      engine(kUiLayout, {panel, kLayoutMessage});
      // On the first pass after the pad went missing, run_menus closes the interrupted menu and
      // sets its state to kNoMenu. The message is then built below in the same pass, and that
      // kNoMenu keeps later passes from closing it.
      run_menus(e);
      const std::uint32_t wrapper = views::word_at(memory, e + kMenuWrapper);
      if (wrapper == 0) {
        // A message of four caption rows.
        for (std::uint32_t i = 0; i < 4; ++i) views::set_word_at(memory, kRowValues + 4 * i, kCaption);
        // The two blank rows are label addresses already and are listed directly, while the
        // kNoPadLabels entries still need the lookup in labels_of.
        std::vector<std::uint32_t> labels = {kBlankLabel, kBlankLabel};
        for (const std::uint32_t label : labels_of(kNoPadLabels)) labels.push_back(label);
        views::set_word_at(memory, e + kMenuWrapper, menu_wrapper(labels, kRowValues, 1));
      } else if (views::word_at(memory, kPadStatus) != 0) {
        virtual_call(wrapper, 0, {kFreeToo});
        views::set_word_at(memory, e + kMenuWrapper, 0);
        // If the saved mode was a menu mode, its state is kNoMenu by now, so the next update goes
        // on to the park instead of reopening the menu.
        set_mode(views::word_at(memory, e + kSavedMode));
      }
      break;
    }
    default:
      break;
  }
  // The mode is saved only on the way in. Saving it again while kModeNoPad is in force would
  // overwrite the mode to return to with kModeNoPad itself.
  if (views::word_at(memory, kPadStatus) == 0 && mode() != kModeNoPad) {
    views::set_word_at(memory, e + kSavedMode, mode());
    set_mode(kModeNoPad);
  }
}

// --- The menu machine ---

void LevelEditor::run_menus(std::uint32_t e) {
  const std::uint32_t gaps = views::word_at(memory, cursor_layout::kGapTable);
  // This address is computed on each call but used by the gap states alone, so kSelectedGap must
  // be a real index whenever one of those states is set.
  const std::uint32_t gap = gaps + cursor_layout::kGapBytes * views::word_at(memory, e + kSelectedGap);
  switch (views::word_at(memory, e + kMenuState)) {
    case kMainMenu:
      main_menu(e);
      break;
    case kThemeMenu:
      theme_menu(e);
      break;
    case kSizeMenu:
      size_menu(e);
      break;
    case kSizeQuestion:
      size_question(e);
      break;
    case kQuitQuestion:
      quit_question(e);
      break;
    case kGapMenu:
      gap_menu(e, gap);
      break;
    case kGapNameEntry:
      gap_name_entry(e, gap);
      break;
    case kGapPoints:
      gap_points(e, gap);
      break;
    case kGapKinds:
      gap_kinds(e, gap);
      break;
    case kSaveState:
    case kLoadFileState:
    case kDeleteFileState:
    case kLoadBuiltInState:
      park_storage_step(e);
      break;
    default:
      break;
  }
  // The wrapper is fetched after the state's step, which may have opened or closed it. A menu
  // opened in this pass gets its first slot 1 call at once, and one that was just closed gets
  // none.
  const std::uint32_t wrapper = views::word_at(memory, e + kMenuWrapper);
  if (wrapper != 0) virtual_call(wrapper, 1);
  // With the pad missing, a menu still in progress is dropped along with its state. The state test
  // spares the missing-pad message, which uses the same wrapper field.
  if (views::word_at(memory, e + kEditorMode) == kModeNoPad && views::word_at(memory, e + kMenuState) != kNoMenu) {
    menu_close(e);
    views::set_word_at(memory, e + kMenuState, kNoMenu);
  }
}

void LevelEditor::main_menu(std::uint32_t e) {
  const auto value = menu_step(e, [&] {
    menu_open(e, labels_of(kMainMenuLabels), {std::begin(kMainMenuValues), std::end(kMainMenuValues)}, 0);
  });
  if (!value) return;
  views::set_word_at(memory, e + kPreviousMenuState, kMainMenu);
  // Values without a case of their own keep this default and lead back to the park.
  std::uint32_t next = kNoMenu;
  switch (*value) {
    case 0:
      views::set_byte_at(memory, kPlayParkRequest, 0);
      next = kQuitQuestion;
      break;
    case 1:
      // The save request is raised together with the state, just as quit_question does for its
      // saving answer.
      views::set_byte_at(memory, e + kSaveRequest, 1);
      next = kSaveState;
      break;
    case 3:
      next = kLoadFileState;
      break;
    case 4:
      // Playing the park goes straight to kLeaveState without the question that quitting asks.
      views::set_byte_at(memory, kPlayParkRequest, 1);
      views::set_byte_at(memory, kTwoPlayerRequest, 0);
      next = kLeaveState;
      break;
    case 6:
      next = kThemeMenu;
      break;
    case 7:
      next = kSizeMenu;
      break;
    case 8:
      next = kLoadBuiltInState;
      break;
    case 9:
      next = kDeleteFileState;
      break;
    default:
      break;  // resume editing, or backed out
  }
  // Only the state changes here. With the old wrapper closed, the next pass finds none and opens
  // the menu of the new state.
  views::set_word_at(memory, e + kMenuState, next);
  menu_close(e);
}

void LevelEditor::theme_menu(std::uint32_t e) {
  const auto value = menu_step(e, [&] { menu_open(e, labels_of(kThemeLabels), {0, 1, 2, 3}, 0); });
  if (!value) return;
  // The answer is stored before it is tested, so backing out writes kBackedOut here as well. It is
  // kRethemeFlag, raised only for a real choice, that makes editor_update apply the theme.
  views::set_word_at(memory, e + kThemeRequest, static_cast<std::uint32_t>(*value));
  if (*value == kBackedOut) {
    views::set_word_at(memory, e + kMenuState, kMainMenu);
  } else {
    views::set_word_at(memory, e + kMenuState, kNoMenu);
    views::set_byte_at(memory, e + kRethemeFlag, 1);
  }
  views::set_word_at(memory, e + kPreviousMenuState, kThemeMenu);
  menu_close(e);
}

void LevelEditor::size_menu(std::uint32_t e) {
  const auto value = menu_step(e, [&] { menu_open(e, labels_of(kSizeLabels), {0, 1, 2, 3, 4}, 0); });
  if (!value) return;
  // The size is recorded before the player confirms it. The park is rebuilt only when
  // size_question raises kClearFlag.
  views::set_word_at(memory, e + kSizeRequest, static_cast<std::uint32_t>(*value));
  views::set_word_at(memory, e + kPreviousMenuState, kSizeMenu);
  views::set_word_at(memory, e + kMenuState, *value == kBackedOut ? kMainMenu : kSizeQuestion);
  menu_close(e);
}

void LevelEditor::size_question(std::uint32_t e) {
  const auto value = menu_step(e, [&] {
    menu_open(e, labels_of(std::array{kSizeQuestionLabel, kYesLabel, kNoLabel}), {kCaption, 0, 1}, 0);
    // The highlight call needs the wrapper's list, whose address is at offset 4. Both words are
    // tested because the allocation may have failed.
    const std::uint32_t wrapper = views::word_at(memory, e + kMenuWrapper);
    const std::uint32_t list = wrapper == 0 ? 0 : views::word_at(memory, wrapper + 4);
    if (list == 0) return;
    // The row that keeps the park starts highlighted.
    engine(kMenuListHighlight, {list, 1});
    virtual_call(list, 2);
  });
  if (!value) return;
  menu_close(e);
  // Answer 1 keeps the park and returns to it. Backing out returns to the previous state, which
  // size_menu set to kSizeMenu, so the size list opens again. Answer 0 raises kClearFlag, and
  // editor_update then starts a cleared park of the requested size.
  if (*value == 1) {
    views::set_word_at(memory, e + kMenuState, kNoMenu);
  } else if (*value == kBackedOut) {
    views::set_word_at(memory, e + kMenuState, views::word_at(memory, e + kPreviousMenuState));
  } else {
    views::set_byte_at(memory, e + kClearFlag, 1);
    views::set_word_at(memory, e + kMenuState, kNoMenu);
  }
}

void LevelEditor::quit_question(std::uint32_t e) {
  const auto value = menu_step(e, [&] {
    menu_open(e, labels_of(std::array{kQuitQuestionLabel, kYesLabel, kNoLabel}), {kCaption, 0, 1}, 0);
  });
  if (!value) return;
  if (*value == 1) {
    views::set_word_at(memory, e + kMenuState, kLeaveState);  // leave without saving
  } else if (*value == 0) {
    views::set_byte_at(memory, e + kSaveRequest, 1);  // save, then leave
    views::set_word_at(memory, e + kMenuState, kSaveState);
  } else {
    // Backing out of the question returns to the main menu, with neither a save nor a leave
    // requested.
    views::set_word_at(memory, e + kMenuState, kMainMenu);
  }
  views::set_word_at(memory, e + kPreviousMenuState, kQuitQuestion);
  menu_close(e);
}

}  // namespace plankrun::runtime::leveleditor

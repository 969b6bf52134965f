// The editor's input in its editing modes: the pad's presses turned into
// rotations, placements, removals, piece choices and cursor steps, with the
// sounds, messages and mode changes of the gap workflow.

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

// One value with three uses: no gap in the gap indices, a step of minus one for the panel choices,
// and no movement as cursor step bits.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Offset of the press byte within a button's record; the byte at offset 0 tells whether the button
// is down.
constexpr std::uint32_t kTrigger = 1;

}  // namespace

void LevelEditor::play(std::uint32_t sound) { engine(kPlaySound, {sound, kSoundVolume, 0}); }

// Reading a press also clears it, so each press is acted on once and a second call finds nothing
// until the byte is set again.
bool LevelEditor::take(std::uint32_t button) {
  if (views::byte_at(memory, button + kTrigger) == 0) return false;
  views::set_byte_at(memory, button + kTrigger, 0);
  return true;
}

void LevelEditor::refuse(std::uint32_t e) {
  play(kSoundRefused);
  engine(kRefreshBudget, {e});
}

void LevelEditor::rebuild_region(std::uint32_t e) {
  engine_out(kGenFinalizeRegion, {views::word_at(memory, e + kGenerator), e + kLevelSlot, 0}, e + kLevelSlot, false);
}

// The selected gap must be set before this call, because the pending index is cleared here and the
// menus work from the selection.
void LevelEditor::open_gap_menu(std::uint32_t e) {
  engine(kGenSetFog, {views::word_at(memory, e + kGenerator), 1});
  engine(kDimOverlay);
  views::set_word_at(memory, e + kPendingGap, kNone);
  views::set_word_at(memory, e + kEditorMode, kModeGapMenus);
  views::set_word_at(memory, e + kMenuState, kMenuGaps);
}

// Buttons are handled in a fixed order, so when several are pressed at once a rotation comes
// before a placement, and a placement before a removal.
void LevelEditor::handle_input(std::uint32_t e) {
  virtual_call(e, 0);
  const std::uint32_t cursor = views::word_at(memory, e + kCursor);
  const std::uint32_t panel = views::word_at(memory, e + kPanel);
  if (take(kCircle)) {
    engine(kCursorRotate, {cursor, 1});
    play(kSoundRotate);
  }
  if (take(kCross)) {
    engine(kPlaceItem, {e});
    // The result of the placement is not looked at, so this step follows a refused one too.
    slot_step(e);
  }
  if (take(kTriangle)) {
    engine(kRemoveItem, {e});
    slot_step(e);
  }
  const struct {
    // The left button of each pair in this table steps by minus one, written as kNone, and the
    // other by plus one.
    std::uint32_t button, routine, step;
  } choices[] = {{kL2, kChangeCategory, kNone}, {kL1, kChangeCategory, 1}, {kR2, kStepPiece, kNone}, {kR1, kStepPiece, 1}};
  for (const auto& choice : choices) {
    if (!take(choice.button)) continue;
    engine(choice.routine, {panel, choice.step});
    // The panel has already moved to its new choice, so asking it for the piece now gives the
    // cursor the matching model.
    engine(kCursorSetModel, {cursor, engine_value(kPieceChar, {panel})});
    play(kSoundChoose);
  }

  const bool free_to_repeat = views::word_at(memory, e + kInputHold) == 0;
  // A new press counts at once, while a button kept down counts only when the hold word is zero.
  // The press is taken in both cases, so it cannot fire again later.
  const auto active = [&](std::uint32_t button) {
    const bool held = views::byte_at(memory, button) != 0 && free_to_repeat;
    return take(button) || held;
  };
  // All four presses are consumed before they are combined, including those that lose to the
  // opposite direction or are dropped because Select is down.
  const bool left = active(kLeft), right = active(kRight), up = active(kUp), down = active(kDown);
  // Right wins over left and down over up. Right with up gives 2 + 4 = 6, left with down 1 + 8 =
  // 9.
  const std::uint32_t direction = (right ? 2u : (left ? 1u : 0u)) + (down ? 8u : (up ? 4u : 0u));
  if (direction != 0 && views::byte_at(memory, kSelect) == 0) {
    views::set_word_at(memory, e + kInputHold, kHoldFrames);
    // The pressed direction is relative to the view, so the camera turns it into grid bits before
    // the cursor steps.
    const std::uint32_t grid = engine_value(kCameraDirection, {views::word_at(memory, e + kCamera), direction});
    engine(kCursorStep, {cursor, grid});
    // Message 2 comes from a refused second gap end; moving the cursor brings back message 1, the
    // one shown while that end is awaited.
    if (views::word_at(memory, panel + kPanelMessage) == 2) views::set_word_at(memory, panel + kPanelMessage, 1);
  }
}

// In piece mode this places the piece. In gap mode one press may set the first end, set the second
// end and open the menu, or open the menu of a gap already there.
void LevelEditor::place_item(std::uint32_t e) {
  const std::uint32_t cursor = views::word_at(memory, e + kCursor);
  const std::uint32_t panel = views::word_at(memory, e + kPanel);
  const std::uint32_t mode = views::word_at(memory, e + kEditorMode);
  if (mode == kModePieces) {
    if ((engine_value(kCursorPlace, {cursor}) & 0xFF) == 0) {
      refuse(e);
      return;
    }
    const std::uint32_t pending = views::word_at(memory, e + kPendingGap);
    // Placing a piece abandons a gap that has only its first end: its record is freed, and both
    // the pending index and the message are cleared.
    if (pending != kNone) {
      const std::uint32_t gaps = views::word_at(memory, cursor_layout::kGapTable);
      views::set_byte_at(memory, gaps + cursor_layout::kGapBytes * pending + kGapState, kGapFree);
      views::set_word_at(memory, e + kPendingGap, kNone);
      views::set_word_at(memory, panel + kPanelMessage, 0);
    }
    play(kSoundPlaced);
    rebuild_region(e);
    // With all bits set both pairs read 3, so the cursor keeps its cell but still goes through a
    // move.
    engine(kCursorStep, {cursor, kNone});
    engine(kRefreshBudget, {e});
    return;
  }
  if (mode != kModeGaps) {
    services.assert_failed(kBadModeText);
    engine(kRefreshBudget, {e});
    return;
  }
  // The lookup comes before the attempt to add, so it reports what was under the cursor
  // beforehand. The refusal branches below rely on it.
  views::set_word_at(memory, e + kSelectedGap,
                     engine_out(kCursorFindItem, {cursor, e + kSelectedEnd}, e + kSelectedEnd, true));
  const std::uint32_t pending = views::word_at(memory, e + kPendingGap);
  const bool placed =
      (engine_out(kCursorTryAddItem, {cursor, pending, kGapIndexWord}, kGapIndexWord, true) & 0xFF) != 0;
  if (placed) {
    play(kSoundPlaced);
    rebuild_region(e);
    engine(kCursorMarkGaps, {cursor});
    // After the first end the new gap's index becomes pending. After the second, that gap is
    // selected with end 1 and its menu opens, which also clears the pending index.
    if (pending == kNone) {
      views::set_word_at(memory, panel + kPanelMessage, 1);
      views::set_word_at(memory, e + kPendingGap, views::word_at(memory, kGapIndexWord));
    } else {
      views::set_word_at(memory, panel + kPanelMessage, 0);
      views::set_word_at(memory, e + kSelectedGap, pending);
      views::set_word_at(memory, e + kSelectedEnd, 1);
      open_gap_menu(e);
    }
    engine(kRefreshBudget, {e});
    return;
  }
  // With nothing added, an empty spot is refused; an existing gap opens its menu if no end is
  // pending, and otherwise is refused with message 2.
  if (views::word_at(memory, e + kSelectedGap) == kNone) {
    refuse(e);
  } else if (pending == kNone) {
    open_gap_menu(e);
    engine(kRefreshBudget, {e});
  } else {
    views::set_word_at(memory, panel + kPanelMessage, 2);
    refuse(e);
  }
}

// Modes other than pieces and gaps remove nothing and only refresh the budget.
void LevelEditor::remove_item(std::uint32_t e) {
  const std::uint32_t cursor = views::word_at(memory, e + kCursor);
  const std::uint32_t mode = views::word_at(memory, e + kEditorMode);
  if (mode == kModePieces || mode == kModeGaps) {
    const std::uint32_t routine = mode == kModePieces ? kCursorRemoveSelected : kCursorRemoveItemUnder;
    // Only the low byte of the result carries the answer, hence the mask.
    if ((engine_value(routine, {cursor}) & 0xFF) != 0) {
      play(kSoundRemoved);
      rebuild_region(e);
      if (mode == kModeGaps) {
        // Removing an item in gap mode also ends any pending gap, so the next placement starts
        // with a first end.
        views::set_word_at(memory, e + kPendingGap, kNone);
        views::set_word_at(memory, views::word_at(memory, e + kPanel) + kPanelMessage, 0);
      }
    } else {
      play(kSoundRefused);
    }
  }
  engine(kRefreshBudget, {e});
}

}  // namespace plankrun::runtime::leveleditor

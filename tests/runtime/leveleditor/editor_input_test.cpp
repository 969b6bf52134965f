// The editor's input by retail address: the pad's presses in the editing
// modes, the gap workflow's messages and modes, and the gap adjustment with
// its bounds. The cursor, camera and panel are answered through the hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;
using Words = std::vector<std::uint32_t>;

// The functions under test, entered by address. The input handler also reaches kPlaceItem and
// kRemoveItem on its own.
constexpr std::uint32_t kHandleInput = 0x434090, kPlaceItem = 0x435BE0, kRemoveItem = 0x435E50,
                        kAdjustGap = 0x4343E0;
// Collaborators that are recorded and given canned answers, so a test decides whether a placement
// or a removal succeeds.
constexpr std::uint32_t kRotate = 0x437C30, kStep = 0x437D30, kSetModel = 0x437950, kPlace = 0x438610,
                        kFindItem = 0x438360, kTryAddItem = 0x438C50, kMarkGaps = 0x438320,
                        kRemoveSelected = 0x438CE0, kRemoveItemUnder = 0x438DC0, kMoveTo = 0x437CD0,
                        kDirection = 0x437650, kChangeCategory = 0x436FA0, kStepPiece = 0x436DA0,
                        kPieceChar = 0x4371D0, kFinalize = 0x43D400, kSetFog = 0x43F5E0, kRefreshGaps = 0x43CD90,
                        kDimOverlay = 0x466DE0, kPadPoll = 0x46F550, kSound = 0x4AD620, kRefreshBudget = 0x435F20;
// kMinusOne is -1 as a 32-bit word. It serves both as "no gap" in index fields and as a step
// backwards in arguments.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu, kTableSlot0 = 0x4E0000;

// Builds an editor in mode 0 with no gap pending. Tests set button bytes and hook answers, make
// one call, then read the editor's fields and the recorded calls.
class EditorInput : public EditorArena {
 protected:
  EditorInput() {
    hook_calls();
    // These two run their real code when the input handler calls them, so a press can be followed
    // through to kPlace or kRemoveSelected.
    run_natives = {kPlaceItem, kRemoveItem};
    hook_answers[kDirection] = {0};
    // Returns the direction it was given, so the step the cursor receives equals the one read from
    // the pad.
    hook_work[kDirection] = [](const Words& w) { return w.at(1); };  // the view faces the grid
    editor = block(476, 0);
    // The editor's first word points to a table whose slot 0 the input handler calls before
    // anything else.
    const std::uint32_t table = block(4);
    put_u32(table, kTableSlot0);
    put_u32(editor, table);
    panel = block(1112, 0), cursor = block(5616, 0), camera = block(76, 0), generator = block(64, 0);
    put_u32(editor + L::kPanel, panel);
    put_u32(editor + L::kCursor, cursor);
    put_u32(editor + L::kCamera, camera);
    put_u32(editor + L::kGenerator, generator);
    // Must be set by hand, because a zero here would mean that gap 0 is pending.
    put_u32(editor + L::kPendingGap, kMinusOne);
    put_u32(editor + L::kLevelSlot, 1);
    // Level slots are 68 bytes apart, so this is the head of slot 1, the slot selected above. The
    // input handler copies it to kLevelSlotHead.
    put_u32(L::kLevelSlots + 68, 0x10F00000);
    // Room for ten gap records of 44 bytes.
    gaps = block(440, 0);
    put_u32(0x5614D8, gaps);
    hook_answers[kPieceChar] = {33};
  }
  // Each button has two bytes: the first says it is held down, the next that it was newly pressed.
  // The code under test clears the second when it acts on the press.
  void press(std::uint32_t button) { a.put<std::uint8_t>(button + 1, 1); }
  void hold(std::uint32_t button, bool down = true) { a.put<std::uint8_t>(button, down ? 1 : 0); }
  // The first argument of each sound call, in the order played.
  std::vector<std::uint32_t> sounds() const {
    std::vector<std::uint32_t> out;
    for (const auto& w : hooked_words(kSound)) out.push_back(w.at(0));
    return out;
  }
  std::uint32_t message() const { return u32(panel + L::kPanelMessage); }
  std::uint32_t field(std::uint32_t offset) const { return u32(editor + offset); }

  std::uint32_t editor = 0, panel = 0, cursor = 0, camera = 0, generator = 0, gaps = 0;
};

TEST_F(EditorInput, EachPressIsTakenAndActedOnInOrder) {
  // All five presses are set before the one call, so the order checked below is the handler's own.
  for (const std::uint32_t b : {L::kCircle, L::kCross, L::kTriangle, L::kL2, L::kR1}) press(b);
  hook_answers[kPlace] = {1};
  hook_answers[kRemoveSelected] = {1};
  call(kHandleInput, editor);
  EXPECT_EQ(hooked.front(), (HookCall{kTableSlot0, {editor}}));
  EXPECT_EQ(hooked_order({kRotate, kPlace, kRemoveSelected, kChangeCategory, kStepPiece}),
            (std::vector<std::uint32_t>{kRotate, kPlace, kRemoveSelected, kChangeCategory, kStepPiece}));
  // L2 steps the category back by one and R1 steps the piece forward by one. Each then gives the
  // cursor the model for character 33.
  EXPECT_EQ(hooked_words(kChangeCategory), (Calls{{panel, kMinusOne}}));
  EXPECT_EQ(hooked_words(kStepPiece), (Calls{{panel, 1}}));
  EXPECT_EQ(hooked_words(kSetModel), (Calls{{cursor, 33}, {cursor, 33}}));
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{151, 234, 396, 144, 144}));
  // A press left set would be acted on again in the next frame.
  for (const std::uint32_t b : {L::kCircle, L::kCross, L::kTriangle, L::kL2, L::kR1}) {
    EXPECT_EQ(a.get<std::uint8_t>(b + 1), 0);
  }
  EXPECT_EQ(field(L::kLevelSlotHead), 0x10F00000u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(EditorInput, HeldDirectionsStepEveryFourFramesAndCombine) {
  const struct {
    std::vector<std::uint32_t> held, pressed;
    std::uint32_t hold_count;
    bool select;
    // Directions are bits: right 2, up 4, down 8. Up with right gives 6, while right wins over
    // left and down wins over up.
    std::uint32_t stepped;  // 0: no step
  } cases[] = {
      {{L::kLeft, L::kRight}, {}, 0, false, 2},
      {{L::kUp, L::kDown}, {}, 0, false, 8},
      {{L::kUp, L::kRight}, {}, 0, false, 6},
      {{L::kLeft}, {}, 2, false, 0},
      {{L::kLeft}, {L::kDown}, 2, false, 8},
      {{}, {L::kLeft}, 0, true, 0},
  };
  // A hold count of 2 blocks a held Left, yet a fresh press of Down still steps, and with 8 alone.
  // With Select down nothing steps, though the press is still used up.
  for (const auto& c : cases) {
    hooked.clear();
    // Held bytes are not cleared by the handler, so each case must reset them.
    for (const std::uint32_t b : {L::kLeft, L::kRight, L::kUp, L::kDown}) hold(b, false);
    for (const std::uint32_t b : c.held) hold(b);
    for (const std::uint32_t b : c.pressed) press(b);
    hold(L::kSelect, c.select);
    put_u32(editor + L::kInputHold, c.hold_count);
    call(kHandleInput, editor);
    if (c.stepped == 0) {
      EXPECT_TRUE(hooked_words(kStep).empty()) << c.hold_count;
      // Without a step the count stays as it was; this call does not count it down.
      EXPECT_EQ(field(L::kInputHold), c.hold_count);
    } else {
      EXPECT_EQ(hooked_words(kStep), (Calls{{cursor, c.stepped}}));
      EXPECT_EQ(hooked_words(kDirection), (Calls{{camera, c.stepped}}));
      // A step sets the count to 4, which holds back repeats while the button stays down.
      EXPECT_EQ(field(L::kInputHold), 4u);
    }
    for (const std::uint32_t b : c.pressed) EXPECT_EQ(a.get<std::uint8_t>(b + 1), 0);
  }
}

TEST_F(EditorInput, ThePiecesModePlacesFreesAPendingGapAndRefuses) {
  put_u32(editor + L::kPendingGap, 3);
  // Placing a piece while gap 3 is half made lets the gap go: its byte 12 goes from 0x81 to 0x80,
  // and the pending index and message are cleared.
  a.put<std::uint8_t>(gaps + 44 * 3 + 12, 0x81);
  put_u32(panel + L::kPanelMessage, 1);
  hook_answers[kPlace] = {1};
  call(kPlaceItem, editor);
  EXPECT_EQ(a.get<std::uint8_t>(gaps + 44 * 3 + 12), 0x80);
  EXPECT_EQ(field(L::kPendingGap), kMinusOne);
  EXPECT_EQ(message(), 0u);
  EXPECT_EQ(hooked_words(kFinalize), (Calls{{generator, editor + L::kLevelSlot, 0}}));
  EXPECT_EQ(hooked_words(kStep), (Calls{{cursor, kMinusOne}}));
  EXPECT_EQ(hooked_words(kRefreshBudget), (Calls{{editor}}));
  hooked.clear();
  // Only the low byte of the answer counts. 0x100 has a low byte of 0, so it is a refusal although
  // the word is not zero.
  hook_answers[kPlace] = {0x100};
  call(kPlaceItem, editor);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{146}));
  EXPECT_TRUE(hooked_words(kFinalize).empty());
  // The budget is refreshed after a refusal as well.
  EXPECT_EQ(hooked_words(kRefreshBudget), (Calls{{editor}}));
}

TEST_F(EditorInput, TheGapWorkflowMovesThroughItsMessagesAndOpensTheGapMenu) {
  // Mode 1 sends the same place call down the gap path instead of the piece path.
  put_u32(editor + L::kEditorMode, 1);
  // End 0 on a bare piece.
  hook_answers[kFindItem] = {kMinusOne};
  hook_answers[kTryAddItem] = {1};
  hook_work[kTryAddItem] = [&](const Words& w) {
    // The third argument is an address where the new gap's index is written; it becomes the
    // pending gap.
    put_u32(w.at(2), 4);  // the gap index park generation gave
    return 1u;
  };
  call(kPlaceItem, editor);
  EXPECT_EQ(message(), 1u);
  EXPECT_EQ(field(L::kPendingGap), 4u);
  // The second argument is the pending gap before the call, so -1 marks this as the first end.
  EXPECT_EQ(hooked_words(kTryAddItem), (Calls{{cursor, kMinusOne, 0x7FF00F00}}));
  EXPECT_EQ(hooked_words(kMarkGaps), (Calls{{cursor}}));
  // End 1 cannot go on a piece holding a complete gap: message 2, refused.
  hooked.clear();
  // The work function must go, or it would keep answering 1 in place of the refusal set next.
  hook_work.erase(kTryAddItem);
  hook_answers[kTryAddItem] = {0};
  hook_answers[kFindItem] = {7};
  call(kPlaceItem, editor);
  EXPECT_EQ(message(), 2u);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{146}));
  // A step turns message 2 back into 1.
  press(L::kRight);
  call(kHandleInput, editor);
  // The gap is still pending, so the prompt for its second end returns.
  EXPECT_EQ(message(), 1u);
  // End 1 placed: the gap is selected with end 1 and its menu opens.
  hooked.clear();
  // kFindItem still answers 7, so a successful add wins over a complete gap found under the
  // cursor.
  hook_answers[kTryAddItem] = {1};
  call(kPlaceItem, editor);
  EXPECT_EQ(field(L::kSelectedGap), 4u);
  EXPECT_EQ(field(L::kSelectedEnd), 1u);
  EXPECT_EQ(field(L::kPendingGap), kMinusOne);
  EXPECT_EQ(field(L::kEditorMode), 3u);
  EXPECT_EQ(field(L::kMenuState), 13u);
  EXPECT_EQ(message(), 0u);
  EXPECT_EQ(hooked_words(kSetFog), (Calls{{generator, 1}}));
  EXPECT_EQ(hooked_words(kDimOverlay).size(), 1u);
  // No gap pending, a complete gap under the cursor: its menu opens.
  put_u32(editor + L::kEditorMode, 1);
  // Opening the menu left 13 here. Without the reset, the check below could pass on the old value.
  put_u32(editor + L::kMenuState, 0);
  hook_answers[kTryAddItem] = {0};
  hook_answers[kFindItem] = {2};
  call(kPlaceItem, editor);
  EXPECT_EQ(field(L::kSelectedGap), 2u);
  EXPECT_EQ(field(L::kMenuState), 13u);
  // Nothing under the cursor: only the refusal sound, the message kept.
  hooked.clear();
  put_u32(editor + L::kEditorMode, 1);
  // A value none of the earlier steps wrote, so any change to the message would show.
  put_u32(panel + L::kPanelMessage, 5);
  hook_answers[kFindItem] = {kMinusOne};
  call(kPlaceItem, editor);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{146}));
  EXPECT_EQ(message(), 5u);
}

TEST_F(EditorInput, RemovingAGapForgetsThePendingOne) {
  put_u32(editor + L::kEditorMode, 1);
  put_u32(editor + L::kPendingGap, 2);
  put_u32(panel + L::kPanelMessage, 1);
  // In mode 1 removal goes through kRemoveItemUnder, and success also drops the pending gap and
  // its message.
  hook_answers[kRemoveItemUnder] = {1};
  call(kRemoveItem, editor);
  EXPECT_EQ(field(L::kPendingGap), kMinusOne);
  EXPECT_EQ(message(), 0u);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{396}));
  hooked.clear();
  put_u32(editor + L::kEditorMode, 0);
  call(kRemoveItem, editor);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{146}));
  // Mode 3 removes nothing and plays no sound, not even the refusal, but the budget is still
  // refreshed.
  put_u32(editor + L::kEditorMode, 3);
  hooked.clear();
  call(kRemoveItem, editor);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(hooked_words(kRefreshBudget), (Calls{{editor}}));
}

class GapAdjust : public EditorInput {
 protected:
  // Gap 1: end 0 on a 2 x 1 piece at column 1, level 0, row 0 of a 4 x 4 park; end 1 at column 3, row 2.
  GapAdjust() {
    put_u32(L::kGridColumns, 4);
    put_u32(L::kGridRows, 4);
    put_u32(editor + L::kSelectedGap, 1);
    put_u32(editor + L::kSelectedEnd, 0);
    gap = gaps + 44;
    // Each field holds the two ends side by side: columns at bytes 0 and 1, rows at bytes 4 and 5.
    for (const auto& [offset, value] : {std::pair{0u, 1}, {1u, 3}, {4u, 0}, {5u, 2}}) {
      a.put<std::uint8_t>(gap + offset, static_cast<std::uint8_t>(value));
    }
    const std::uint32_t rows = block(16), row0 = block(80, 0), piece = block(568, 0);
    put_u32(generator + 9032, rows);
    put_u32(rows, row0);
    // Cells are 20 bytes wide, so this is column 1. The other cells of the row hold no piece.
    put_u32(row0 + 20 * 1, piece);
    a.put<std::int8_t>(piece + 8, 2);
    a.put<std::int8_t>(piece + 10, 1);
    // -1 means the pad poll found no direction, so by default no extension changes.
    hook_answers[kPadPoll] = {kMinusOne};
  }
  // End 0's side and its two extents, a and b, which lie two bytes apart.
  std::vector<int> end0() const {
    return {a.get<std::uint8_t>(gap + 6), a.get<std::uint8_t>(gap + 8), a.get<std::uint8_t>(gap + 10)};
  }
  std::uint32_t gap = 0;
};

TEST_F(GapAdjust, ExtensionsKeepToTheirBoundsTable) {
  const struct {
    int side, a, b;
    // The polled direction: 0 raises a, 1 lowers a, 2 raises b and 3 lowers b, each by one.
    std::uint32_t pressed;
    std::vector<int> expected;
  } cases[] = {
      {2, 0, 0, 0, {2, 0, 0}},  // a = 1 > row 0
      {0, 0, 0, 0, {0, 1, 0}},  // 0 + 1 + 1 <= 4
      {0, 3, 0, 0, {0, 3, 0}},  // 4 is out of range
      {0, 0, 0, 2, {0, 0, 0}},  // b = 1 > row 0
      {1, 1, 0, 0, {1, 1, 0}},  // 1 + 2 + 2 > 4
      {1, 0, 0, 2, {1, 0, 1}},  // b = 1 <= column 1
      {3, 0, 1, 3, {3, 0, 0}},
      {3, 0, 0, 1, {3, 0, 0}},  // -1 is not written
  };
  for (const auto& c : cases) {
    a.put<std::uint8_t>(gap + 6, static_cast<std::uint8_t>(c.side));
    a.put<std::uint8_t>(gap + 8, static_cast<std::uint8_t>(c.a));
    a.put<std::uint8_t>(gap + 10, static_cast<std::uint8_t>(c.b));
    hooked.clear();
    hook_answers[kPadPoll] = {c.pressed};
    call(kAdjustGap, editor);
    EXPECT_EQ(end0(), c.expected) << c.side << " " << c.pressed;
    // The sound and the gap refresh follow any polled direction, even when the bound refuses the
    // change.
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{287}));
    EXPECT_EQ(hooked_words(kRefreshGaps), (Calls{{generator, 1, 0}}));
  }
}

TEST_F(GapAdjust, CircleTurnsTheSideAndShouldersSwitchEnds) {
  a.put<std::uint8_t>(gap + 6, 3);
  a.put<std::uint8_t>(gap + 8, 2);
  a.put<std::uint8_t>(gap + 10, 1);
  press(L::kCircle);
  call(kAdjustGap, editor);
  // The side wraps from 3 to 0, and both extents start again from 0.
  EXPECT_EQ(end0(), (std::vector<int>{0, 0, 0}));
  hooked.clear();
  call(kAdjustGap, editor);  // nothing pressed: nothing changes
  EXPECT_TRUE(sounds().empty());
  hooked.clear();
  press(L::kL1);
  // With both shoulders pressed the end switches once; two switches would land back on end 0.
  press(L::kR1);
  call(kAdjustGap, editor);
  EXPECT_EQ(field(L::kSelectedEnd), 1u);
  // The cursor jumps to the newly selected end: column 3, level 0, row 2.
  EXPECT_EQ(hooked_words(kMoveTo), (Calls{{cursor, 3, 0, 2}}));
  EXPECT_EQ(a.get<std::uint8_t>(L::kL1 + 1) + a.get<std::uint8_t>(L::kR1 + 1), 0);
  // Switching ends finishes the call before the pad is polled, so no extension changes in the same
  // frame.
  EXPECT_TRUE(hooked_words(kPadPoll).empty());
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

TEST_F(GapAdjust, AnEndWithoutItsPieceIsReportedAndNothingMoves) {
  // Column 2's cell holds no piece pointer, so the lookup for end 0 finds nothing.
  a.put<std::uint8_t>(gap + 0, 2);  // end 0 now on an empty cell
  press(L::kCircle);
  call(kAdjustGap, editor);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52A574}));
  EXPECT_TRUE(sounds().empty());
  // The press is still waiting, since the call gave up before it looked at the buttons.
  EXPECT_EQ(a.get<std::uint8_t>(L::kCircle + 1), 1);
}

}  // namespace
}  // namespace plankrun::testing

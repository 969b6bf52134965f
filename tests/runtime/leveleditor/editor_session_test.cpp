// The editor session on a synthetic 2 x 2 park: construction, the frame
// loop, the park requests of the update and the tear-down, with the
// editor's own natives run by retail address and the routines of its other
// parts answered through the engine hook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;
using Words = std::vector<std::uint32_t>;

// Retail addresses, used both to start a native with call and as keys into run_natives, hook_work,
// hook_answers and the recorded calls. A routine named in run_natives runs its real code; the
// others are answered by the hook.
constexpr std::uint32_t kRun = 0x4333C0, kConstruct = 0x4334D0, kDestruct = 0x4338E0, kUpdate = 0x433CB0,
                        kDraw = 0x433A40, kLoadBuffer = 0x433280, kSetParkName = 0x432980, kUpdateMenu = 0x435830,
                        kRefreshBudget = 0x435F20;
constexpr std::uint32_t kNewZeroed = 0x4436A0, kDelete = 0x4436D0, kInitialize = 0x4397D0,
                        kGenDestruct = 0x439900, kSelectVariant = 0x43A280, kFinalize = 0x43D400,
                        kUnloadOutPsx = 0x43BF80, kDimFog = 0x43F6C0, kSetFlash = 0x43CE60;
constexpr std::uint32_t kUiConstruct = 0x435FA0, kUiUpdate = 0x4369D0, kUiDestruct = 0x436520,
                        kSetLibrary = 0x4371F0, kStepPiece = 0x436DA0, kPieceChar = 0x4371D0, kSetLimits = 0x437220,
                        kChangeCategory = 0x436FA0;
constexpr std::uint32_t kCameraInit = 0x437270, kCameraSetTarget = 0x4372D0, kCameraUpdate = 0x437310,
                        kCameraLook = 0x437720, kCursorConstruct = 0x4377D0, kCursorDestruct = 0x437860,
                        kCursorInit = 0x4378D0, kCursorSetModel = 0x437950, kCursorMoveTo = 0x437CD0,
                        kCursorAnimate = 0x438410, kCursorSetLabel = 0x439110;
constexpr std::uint32_t kFrameTick = 0x4F7CE0, kRenderCleanup = 0x45F3F0, kDisplayDraw = 0x430510,
                        kQuitCombo = 0x452D30, kGoalsScreen = 0x45DB40, kStopFade = 0x4C8F30,
                        kControlMode = 0x4E3F80, kLoadCursors = 0x4DBD90, kFreeCursors = 0x4DBE60,
                        kFontFind = 0x44B000, kFontLoad = 0x44ADA0, kFontUnload = 0x44B0A0,
                        kBmpImage = 0x457420, kPadClear = 0x489670, kFontBaseDestruct = 0x44A060;
// All bits set, the word form of -1. In the request fields it means that nothing is asked for, so
// 0 stays usable as a real theme, size or gap.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr std::uint32_t kLevelSlot = 3, kPiece = 0x21;

class EditorSession : public EditorArena {
 protected:
  // Sets up the park tables, the texts and the answers that the constructor, the update and the
  // destructor need. Individual tests then override single answers or add kRun to run_natives.
  EditorSession() {
    // Each operator_new is answered with a new block of the size it asks for. Without this the
    // panel image would have no memory; the other owned objects come through kNewZeroed instead.
    also = [this](const SeenCall& seen) {
      if (seen.name == "operator_new") a.host.answers["operator_new"] = block(seen.args.at(0));
    };
    editor().alloc_maps();
    // A 2 x 2 park of size 0, theme 1, built into level slot 3.
    put_u32(L::kSizeTable, 2);
    put_u32(L::kSizeTable + 4, 2);
    put_u32(L::kParkSize, 0);
    put_u32(L::kParkTheme, 1);
    put_u32(L::kLevelSlotWord, kLevelSlot);
    // Slot records are 68 bytes apart, so slot 3 begins 204 bytes into the table. Its first word
    // must not be zero, or the constructor raises an assertion.
    put_u32(L::kLevelSlots + 68 * kLevelSlot, 0x10F00000);
    put_u32(L::kScreenWidth, 640);
    put_u32(L::kScreenHeight, 480);
    // The view height follows this halfword and not kScreenHeight: construction is expected to
    // give 448, twice 224, although the screen is 480 high.
    a.put<std::uint16_t>(L::kDisplayHeight, 224);
    for (const std::uint32_t name : L::kFontNames) put_text(name, "font.fnt");
    put_text(L::kPanelImageName, "panel.bmp");
    put_u32(L::kDefaultParkName, text("Skate Park"));
    put_text(L::kNameFormat, "%s");
    // Every byte is 0x5A, so a test can tell which bytes of the editor's font came from the loaded
    // one.
    loaded_font = block(331, 0x5A);

    hook_calls();
    run_natives = {kNewZeroed, kDelete, kConstruct, kUpdate, kDestruct, kLoadBuffer, kSetParkName};
    // These four routines hand back the object they were given, as a constructor returns its own
    // pointer, so a caller that keeps the result keeps the block it allocated.
    const auto own = [](const Words& w) { return w.at(0); };
    for (const std::uint32_t routine : {kInitialize, kUiConstruct, kCameraInit, kCursorConstruct}) {
      hook_work[routine] = own;
    }
    // Images, menus and name entries delete themselves through slot 0 of this table.
    deleting_table = block(4);
    // A virtual call through slot 0 lands on the made-up address kDeleting, where the hook records
    // it. The object's memory is not released, so such objects show up under kDeleting and not in
    // freed.
    put_u32(deleting_table, kDeleting);
    hook_work[kBmpImage] = [this](const Words& w) {
      put_u32(w.at(0), deleting_table);
      return w.at(0);
    };
    hook_answers[kFontFind] = {loaded_font};
    hook_answers[kPieceChar] = {kPiece};
    // Fills the caller's output record with a word and, 4 bytes on, a halfword. The values 0x1234
    // and 7 should reappear as the arguments of kCursorSetLabel.
    hook_work[kCameraLook] = [this](const Words& w) {
      put_u32(w.at(1), 0x1234);
      a.put<std::uint16_t>(w.at(1) + 4, 7);
      return look_moved;
    };
  }
  // Returns a built editor with the recorded calls cleared, so a test counts only what happens
  // afterwards. The freed list is not cleared here.
  std::uint32_t constructed() {
    const std::uint32_t e = block(L::kEditorBytes);
    EXPECT_EQ(call(kConstruct, e), e);
    hooked.clear();
    return e;
  }
  std::uint32_t field(std::uint32_t e, std::uint32_t offset) const { return u32(e + offset); }

  static constexpr std::uint32_t kDeleting = 0x4D0000;
  std::uint32_t deleting_table = 0;
  std::uint32_t loaded_font = 0;
  std::uint32_t look_moved = 1;
};

// Starts from a zeroed record, so each non-zero field below must have been written by the
// constructor, and the font's zero class word shows that it was left alone by the copy.
TEST_F(EditorSession, ConstructionBuildsTheRecordAndEverythingItOwns) {
  const std::uint32_t e = block(L::kEditorBytes, 0);
  // Set beforehand so that the 0 expected at the end proves a write by the constructor.
  a.put<std::uint8_t>(L::kBudgetExhausted, 1);
  call(kConstruct, e);
  EXPECT_EQ(field(e, 0), 0x518908u);
  EXPECT_EQ(field(e, L::kThemeRequest), kMinusOne);
  EXPECT_EQ(field(e, L::kSizeRequest), 0u);
  EXPECT_EQ(field(e, L::kPendingGap), kMinusOne);
  EXPECT_EQ(field(e, L::kMenuState), 0u);
  EXPECT_EQ(field(e, L::kEditorMode), 0u);
  EXPECT_EQ(a.i16s(e + L::kViewRecord, 7), (std::vector<int>{640, 448, 0, 0, 10, 30000, 3413}));
  const std::uint32_t font = e + L::kEditorFont;
  EXPECT_EQ(u32(font + 4), 1u);
  EXPECT_EQ(u32(font + 8), 3u);
  EXPECT_EQ(u32(font + 12), 2u);
  EXPECT_EQ(u32(font + 48), 4096u);
  EXPECT_EQ(a.get<std::uint8_t>(font + 33), 1);
  EXPECT_EQ(u32(font + 36), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(font + 75), 0x5A);  // copied from the loaded font
  EXPECT_EQ(u32(font), 0u);                         // but not its class word
  const std::uint32_t panel = field(e, L::kPanel), camera = field(e, L::kCamera), cursor = field(e, L::kCursor),
                      generator = field(e, L::kGenerator), image = field(e, L::kPanelImage);
  EXPECT_TRUE(panel && camera && cursor && generator && image);
  EXPECT_EQ(a.get<std::uint8_t>(image + 10), 1);
  EXPECT_EQ(a.get<std::uint8_t>(image + 11), 1);
  // The sizes asked for, in order. The third, 5616, is the cursor, which is why a refusal of that
  // size leaves two earlier objects to release.
  EXPECT_EQ(hooked_words(kNewZeroed), (Calls{{1112}, {76}, {5616}, {14152}}));
  EXPECT_EQ(hooked_words(kBmpImage), (Calls{{image, 0x52A524, 1, 0, 0}}));
  // The same three font names are expected again in kFontUnload when the record is destroyed.
  EXPECT_EQ(hooked_words(kFontLoad), (Calls{{0x5287A4}, {0x5254E0}, {0x52544C}}));
  EXPECT_EQ(field(e, L::kLevelSlot), kLevelSlot);
  EXPECT_EQ(field(e, L::kLevelSlotHead), 0x10F00000u);
  EXPECT_EQ(hooked_words(kChangeCategory), (Calls{{panel, 0}}));
  EXPECT_EQ(hooked_words(kSetLibrary), (Calls{{panel, kMinusOne, kMinusOne}}));  // the load selected through the hook
  EXPECT_EQ(hooked_words(kCursorInit), (Calls{{cursor, generator}}));
  // The piece is the answer given for kPieceChar, so the cursor's model is taken from the panel's
  // current piece.
  EXPECT_EQ(hooked_words(kCursorSetModel), (Calls{{cursor, kPiece}}));
  EXPECT_EQ(hooked_words(kCursorSetLabel), (Calls{{cursor, 0x1234, 7}}));
  EXPECT_EQ(hooked_words(kPadClear), (Calls{{0x56AFF8}}));
  EXPECT_EQ(a.get<std::uint8_t>(L::kBudgetExhausted), 0);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(args_of("printf_log"), (Calls{{0x52A530}, {0x52A4E0}}));
}

TEST_F(EditorSession, APanelImageThatCannotBeMadeIsNotAnchored) {
  also = [this](const SeenCall& seen) {
    if (seen.name == "operator_new") a.host.answers["operator_new"] = 0;
  };
  // With a null image, the two bytes at offsets 10 and 11 would be written to arena addresses 10
  // and 11. The marker there must survive, which shows that the constructor tests the pointer
  // first.
  a.put<std::uint16_t>(10, 0xEEEE);
  const std::uint32_t e = constructed();
  EXPECT_EQ(u32(e + L::kPanelImage), 0u);
  EXPECT_EQ(a.get<std::uint16_t>(10), 0xEEEE);
  hooked.clear();
  call(kDestruct, e);
  // The destructor must skip the null image too; a virtual call on it would read its table from
  // address 0.
  EXPECT_TRUE(hooked_words(kDeleting).empty());
}

TEST_F(EditorSession, AnEmptyLevelSlotIsAssertedAndConstructionGoesOn) {
  put_u32(L::kLevelSlots + 68 * kLevelSlot, 0);
  const std::uint32_t e = constructed();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52A4F0}));
  EXPECT_EQ(a.i16s(e + L::kViewRecord, 1), (std::vector<int>{640}));
}

// The quit answers 0 and then 1 give exactly two frames. The quit test comes last in a frame, so
// the second frame is still updated, drawn and displayed before the loop ends.
TEST_F(EditorSession, ASessionDrawsEachFrameUntilTheQuitCombinationAndCleansUp) {
  put_u32(L::kFrameTickWord, 77);
  a.put<std::uint8_t>(L::kEditorLoadingFlag, 1);
  run_natives.insert(kRun);
  hook_answers[kQuitCombo] = {0, 1};
  put_u32(L::kFaceColourOverride, 5);
  call(kRun);
  EXPECT_EQ(hooked_words(kUpdate).size(), 2u);
  EXPECT_EQ(hooked_words(kDraw).size(), 2u);
  EXPECT_EQ(hooked_words(kFrameTick).size(), 2u);
  // The stamp is copied from the tick word. A routine answered by the hook does not write that
  // word, so the preset 77 is what arrives.
  EXPECT_EQ(u32(L::kFrameStamp), 77u);  // the hook's ticks are not stored
  EXPECT_EQ(u32(L::kFaceColourOverride), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(L::kEditorLoadingFlag), 0);
  EXPECT_EQ(hooked_words(kControlMode), (Calls{{2}, {1}}));
  EXPECT_EQ(hooked_order({kConstruct, kGoalsScreen, kStopFade, kLoadCursors, kDestruct, kFreeCursors}),
            (std::vector<std::uint32_t>{kConstruct, kGoalsScreen, kStopFade, kLoadCursors, kDestruct, kFreeCursors}));
  EXPECT_EQ(hooked_order({kUpdate, kDraw, kRenderCleanup, kDisplayDraw, kQuitCombo}),
            (std::vector<std::uint32_t>{kUpdate, kDraw, kRenderCleanup, kDisplayDraw, kQuitCombo, kUpdate, kDraw,
                                        kRenderCleanup, kDisplayDraw, kQuitCombo}));
  // The record and everything it owned went back to the heap.
  EXPECT_EQ(freed.size(), 5u);
  EXPECT_EQ(hooked_words(kDeleting).size(), 1u);  // the panel image
}

// The menus ask to leave during the second update. One full frame has been drawn by then, and the
// second must skip the drawing, the display and the quit test, hence the single calls expected.
TEST_F(EditorSession, LeavingThroughTheMenusDrawsNothingInTheLeavingFrame) {
  run_natives.insert(kRun);
  int menus = 0;
  std::uint32_t editor_record = 0;
  hook_work[kUpdateMenu] = [&](const Words& w) {
    editor_record = w.at(0);
    if (++menus == 2) put_u32(w.at(0) + L::kMenuState, 5);
    return 0u;
  };
  call(kRun);
  EXPECT_EQ(hooked_words(kDraw).size(), 1u);
  EXPECT_EQ(hooked_words(kRenderCleanup).size(), 1u);
  EXPECT_EQ(hooked_words(kQuitCombo).size(), 1u);
  EXPECT_EQ(hooked_words(kCursorAnimate).size(), 1u);  // the leaving update stops after the menus
  // The control mode is restored after everything has been released, and the record is the last
  // block freed because its destructor still reads the pointers it holds.
  EXPECT_EQ(hooked_order({kDestruct, kDelete, kFreeCursors, kControlMode}).back(), kControlMode);
  EXPECT_EQ(freed.back(), editor_record);
}

TEST_F(EditorSession, AScriptedSessionStoresEachTickAndStampsTheFrame) {
  // Without the hook, engine calls take their results from the scripted lists, whose names carry
  // the routine's address as eight hex digits.
  editor().engine_hook = nullptr;
  const std::uint32_t e = block(L::kEditorBytes);
  // The scripted constructor builds nothing, so the owned pointers are filled in by hand. A
  // session whose cursor is null ends before its first frame, as the next test shows.
  for (const std::uint32_t owned : {L::kPanel, L::kCamera, L::kCursor, L::kGenerator}) put_u32(e + owned, block(16));
  replay();
  a.services.scripted["engine_004436a0"] = {static_cast<std::int32_t>(e)};
  a.services.scripted["engine_004334d0"] = {static_cast<std::int32_t>(e)};
  a.services.scripted["engine_004f7ce0"] = {100, 101};
  // 0x100 is non-zero as a word but has a zero low byte, so the first frame does not quit; 1 ends
  // the second. The ticks 100 and 101 therefore leave 101 in both words.
  a.services.scripted["engine_00452d30"] = {0x100, 1};  // only the low byte counts
  call(kRun);
  EXPECT_EQ(u32(L::kFrameTickWord), 101u);
  EXPECT_EQ(u32(L::kFrameStamp), 101u);
  EXPECT_EQ(args_of("engine_00433cb0"), (Calls{{e}, {e}}));
}

// A failed allocation inside the constructor still needs the destructor, the release of the
// cursors and control mode 1. Mode 2 is never set, since the session stops before the goals
// screen.
TEST_F(EditorSession, ARecordThatCannotBeAllocatedEndsTheSessionAtOnce) {
  run_natives.insert(kRun);
  refuse_sizes = {5616};  // the cursor
  call(kRun);
  EXPECT_TRUE(hooked_words(kGoalsScreen).empty());
  EXPECT_TRUE(hooked_words(kLoadBuffer).empty());
  EXPECT_TRUE(hooked_words(kUpdate).empty());
  EXPECT_EQ(hooked_words(kDestruct).size(), 1u);
  EXPECT_EQ(hooked_words(kFreeCursors).size(), 1u);
  EXPECT_EQ(hooked_words(kControlMode), (Calls{{1}}));
  EXPECT_EQ(freed.size(), 3u);  // the panel, the camera and the record
  hooked.clear();
  // With no record there is nothing to construct, yet control mode 1 is still set on the way out.
  heap_full = true;  // not even the record
  call(kRun);
  EXPECT_TRUE(hooked_words(kConstruct).empty());
  EXPECT_EQ(hooked_words(kControlMode), (Calls{{1}}));
}

// All three flags are raised together to show that one update serves each of them, in a fixed
// order, and clears every flag and request afterwards.
TEST_F(EditorSession, TheThreeParkRequestsRunInOrderInOneUpdate) {
  const std::uint32_t e = constructed();
  const std::uint32_t cursor = field(e, L::kCursor), generator = field(e, L::kGenerator),
                      panel = field(e, L::kPanel);
  // The cursor's cell, 1, 2, 0. The passes move the cursor over the park, and the last
  // kCursorMoveTo is expected to bring it back here.
  put_u32(cursor + 0x270, 1);
  put_u32(cursor + 0x274, 2);
  put_u32(cursor + 0x278, 0);
  put_u32(e + L::kThemeRequest, 2);
  put_u32(e + L::kPendingGap, 4);
  put_u32(e + L::kInputHold, 3);
  for (const std::uint32_t flag : {L::kRebuildFlag, L::kClearFlag, L::kRethemeFlag}) a.put<std::uint8_t>(e + flag, 1);
  EXPECT_EQ(call(kUpdate, e), 0u);
  // The theme request 2 reaches only the first pass; the later two carry -1 in that place.
  EXPECT_EQ(hooked_words(kSelectVariant),
            (Calls{{generator, 2, 0, 0}, {generator, kMinusOne, 0, 1}, {generator, kMinusOne, kMinusOne, 0}}));
  // The first two passes each visit 0, 0 and 1, 1, the opposite corners of a 2 x 2 park, where the
  // highest index is 2 - 1.
  EXPECT_EQ(hooked_words(kCursorMoveTo),
            (Calls{{cursor, 0, 0, 0}, {cursor, 1, 0, 1}, {cursor, 0, 0, 0}, {cursor, 1, 0, 1}, {cursor, 1, 2, 0}}));
  EXPECT_EQ(hooked_words(kFinalize), (Calls(3, Words{generator, e + L::kLevelSlot, 1})));
  EXPECT_EQ(hooked_words(kRefreshBudget), (Calls{{e}, {e}}));
  EXPECT_EQ(hooked_words(kSetLibrary), (Calls{{panel, kMinusOne, 0}, {panel, kMinusOne, 0}}));
  EXPECT_EQ(hooked_words(kStepPiece), (Calls{{panel, 0}, {panel, 0}}));
  EXPECT_EQ(hooked_words(kSetParkName), (Calls{{u32(L::kDefaultParkName), 1}}));
  EXPECT_EQ(text_at(L::kParkNameText), "Skate Park");
  EXPECT_EQ(hooked_words(kSetLimits).size(), 3u);
  EXPECT_EQ(field(e, L::kThemeRequest), kMinusOne);
  EXPECT_EQ(field(e, L::kPendingGap), kMinusOne);
  // The hold drops by one for the whole update, from 3 to 2, and not once for each request.
  EXPECT_EQ(field(e, L::kInputHold), 2u);
  for (const std::uint32_t flag : {L::kRebuildFlag, L::kClearFlag, L::kRethemeFlag}) {
    EXPECT_EQ(a.get<std::uint8_t>(e + flag), 0);
  }
}

// With no request pending, an update runs only the steps of an ordinary frame. The order matters
// to the result: the label uses what the camera look has just written, and the camera is updated
// after its target is set.
TEST_F(EditorSession, EveryFrameStepsFogLabelFlashCursorCameraAndPanel) {
  const std::uint32_t e = constructed();
  const std::uint32_t cursor = field(e, L::kCursor), camera = field(e, L::kCamera), panel = field(e, L::kPanel),
                      generator = field(e, L::kGenerator);
  put_u32(cursor + 0x2AC, 0x5000);
  put_u32(cursor + 0x2B0, 0x6000);
  // The gap piece equals the panel's current piece, 0x21, so the flash is switched on; the second
  // update sets it to 0, which no longer matches, and the flash goes off.
  put_u32(L::kGapPieceCode, kPiece);
  call(kUpdate, e);
  EXPECT_EQ(hooked_order({kDimFog, kCameraLook, kCursorSetLabel, kSetFlash, kCursorAnimate, kCameraSetTarget,
                          kCameraUpdate, kUiUpdate}),
            (std::vector<std::uint32_t>{kDimFog, kCameraLook, kCursorSetLabel, kSetFlash, kCursorAnimate,
                                        kCameraSetTarget, kCameraUpdate, kUiUpdate}));
  EXPECT_EQ(hooked_words(kSetFlash), (Calls{{generator, 1}}));
  EXPECT_EQ(hooked_words(kCameraSetTarget), (Calls{{camera, 0x5000, 0, 0x6000}}));
  EXPECT_EQ(hooked_words(kUiUpdate), (Calls{{panel}}));
  EXPECT_TRUE(hooked_words(kSelectVariant).empty());
  hooked.clear();
  look_moved = 0x100;  // the label follows the look only when its low byte is set
  put_u32(L::kGapPieceCode, 0);
  call(kUpdate, e);
  EXPECT_TRUE(hooked_words(kCursorSetLabel).empty());
  EXPECT_EQ(hooked_words(kSetFlash), (Calls{{generator, 0}}));
}

TEST_F(EditorSession, ALeavingMenuStateEndsTheUpdateAtOnce) {
  const std::uint32_t e = constructed();
  hook_work[kUpdateMenu] = [&](const Words& w) {
    put_u32(w.at(0) + L::kMenuState, 5);
    return 0u;
  };
  // A pending rebuild shows where the update stops: the menu state is tested straight after the
  // menus, before any park request is served. The result 1 tells the session to leave.
  a.put<std::uint8_t>(e + L::kRebuildFlag, 1);
  EXPECT_EQ(call(kUpdate, e), 1u);
  EXPECT_EQ(hooked_order({kUpdateMenu, kSelectVariant, kDimFog, kUiUpdate}), (std::vector<std::uint32_t>{kUpdateMenu}));
}

// The destructor releases what the record points to but not the record, which is absent from freed
// here; the session deletes it afterwards.
TEST_F(EditorSession, DestructionReleasesWhatTheRecordOwnsInOrder) {
  const std::uint32_t e = constructed();
  const std::uint32_t camera = field(e, L::kCamera), cursor = field(e, L::kCursor),
                      generator = field(e, L::kGenerator), panel = field(e, L::kPanel);
  const std::uint32_t image = field(e, L::kPanelImage), wrapper = block(8), park_menu = block(8);
  // Both menu objects share the image's table, so their deletion is recorded through kDeleting,
  // while the save block is plain memory and must appear in freed.
  for (const std::uint32_t object : {wrapper, park_menu}) put_u32(object, deleting_table);
  put_u32(e + L::kMenuWrapper, wrapper);
  put_u32(e + L::kParkMenu, park_menu);
  const std::uint32_t save = block(32);
  put_u32(e + L::kParkSaveBlock, save);
  freed.clear();
  call(kDestruct, e);
  // The second argument, 1, is the flag by which a deleting destructor is told to release the
  // memory as well.
  EXPECT_EQ(hooked_words(kDeleting), (Calls{{image, 1}, {wrapper, 1}, {park_menu, 1}}));
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{camera, cursor, generator, panel, save}));
  EXPECT_EQ(hooked_words(kCursorDestruct), (Calls{{cursor}}));
  EXPECT_EQ(hooked_words(kGenDestruct), (Calls{{generator}}));
  EXPECT_EQ(hooked_words(kUiDestruct), (Calls{{panel}}));
  EXPECT_EQ(hooked_words(kUnloadOutPsx), (Calls{{1}}));
  EXPECT_EQ(hooked_words(kFontUnload), (Calls{{0x5287A4}, {0x5254E0}, {0x52544C}}));
  EXPECT_EQ(hooked_words(kFontBaseDestruct), (Calls{{e + L::kEditorFont}}));
  // The image goes before the three fonts are unloaded, the wrapper and park menu after them, and
  // the font base held inside the record comes last.
  EXPECT_EQ(hooked_order({kCursorDestruct, kUnloadOutPsx, kGenDestruct, kUiDestruct, kDeleting, kFontUnload,
                          kFontBaseDestruct}),
            (std::vector<std::uint32_t>{kCursorDestruct, kUnloadOutPsx, kGenDestruct, kUiDestruct, kDeleting,
                                        kFontUnload, kFontUnload, kFontUnload, kDeleting, kDeleting,
                                        kFontBaseDestruct}));
  EXPECT_EQ(u32(L::kRenderView), 0x533FA8u);
  EXPECT_EQ(field(e, 0), 0x518908u);
}

}  // namespace
}  // namespace plankrun::testing

// The editor session: its frame loop, the editor record with everything it
// owns, the per-frame update that carries out the park requests of the
// in-editor menus, and the tear-down.

#include <cstdint>
#include <cstdio>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace layout;
using namespace routines;

// All ones means no pending gap in kPendingGap and no request in kThemeRequest. The same word is
// passed to routines in place of a theme or a size that the caller does not name.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kDefaultNameLimit = 64;

// Routine results are judged by their low byte alone, so a result of 0x100 counts as false.
bool low_byte(std::uint32_t value) { return (value & 0xFF) != 0; }

}  // namespace

void LevelEditor::copy_font(std::uint32_t destination, std::uint32_t source) {
  frontend::font::copy_fields(memory, destination, source);
}

// Runs the whole session and returns only when the editor has been released, or when it could not
// be set up.
void LevelEditor::run() {
  std::uint32_t editor = engine_value(kNewZeroed, {kEditorBytes});
  if (editor != 0) editor = engine_value(kEditorConstruct, {editor});
  // The constructor returns the record even when a part of it is missing, so the parts are checked
  // separately before the loop starts.
  if (editor == 0 || !session_complete(editor)) {
    // Nothing may run on a record that is not there.
    if (editor != 0) {
      // An incomplete record still goes through the destructor, which tests each owned pointer and
      // so releases whatever had been created.
      engine(kEditorDestruct, {editor});
      engine(kDelete, {editor});
    } else {
      std::fprintf(stderr, "kits: no room for the park editor's record; the editor is not entered\n");
    }
    views::set_byte_at(memory, kEditorLoadingFlag, 0);
    engine(kFreeCursors);
    engine(kControlMode, {1});
    return;
  }
  engine(kGoalsScreen);
  views::set_byte_at(memory, kEditorLoadingFlag, 0);
  engine(kStopFade);
  engine(kControlMode, {2});
  engine(kLoadCursors);

  for (;;) {
    // With a hook installed the tick's result is not stored here. Without one, this loop has to
    // write it to kFrameTickWord itself, because the frame stamp below is taken from that word.
    if (engine_hook) {
      engine(kFrameTick);
    } else {
      views::set_word_at(memory, kFrameTickWord, engine_value(kFrameTick));
    }
    engine(kFrameClock);
    engine(kFrameRate);
    engine(kFlipClear);
    engine(kPolyBufferEnd);
    engine(kActionStates);
    engine(kMenuSound);
    // The update comes before the draw, and a request to leave breaks out at once, so the last
    // update is never drawn.
    if (low_byte(engine_value(kEditorUpdate, {editor}))) break;
    engine(kEditorDraw, {editor});
    engine(kRenderCleanup);
    views::set_word_at(memory, kFaceColourOverride, 0);
    engine(kStubZeroA, {0});
    engine(kPause, {1});
    // The stamp gets the tick word as it stands after the frame has been drawn, ready for
    // comparison in the next one.
    views::set_word_at(memory, kFrameStamp, views::word_at(memory, kFrameTickWord));
    engine(kDisplayDraw);
    engine(kPollHost);
    // The quit combination is tested once the frame is finished. Both ways out of the loop meet in
    // the tear-down below it.
    if (low_byte(engine_value(kQuitCombo))) break;
  }

  engine(kEditorDestruct, {editor});
  engine(kDelete, {editor});
  engine(kFreeCursors);
  engine(kControlMode, {1});
}

// Reports the first missing part only. The panel image is not in the list, since the editor can
// run without it.
bool LevelEditor::session_complete(std::uint32_t editor) {
  const struct {
    std::uint32_t field;
    const char* what;
  } owned[] = {{kPanel, "panel"}, {kCamera, "camera"}, {kCursor, "cursor"}, {kGenerator, "level generator"}};
  for (const auto& record : owned) {
    if (views::word_at(memory, editor + record.field) == 0) {
      std::fprintf(stderr, "kits: no room for the park editor's %s; the editor ends\n", record.what);
      return false;
    }
  }
  return true;
}

// Fills the record in dependency order and returns it even on failure. After an early return
// kGenerator has not been written here, so the record must arrive with zero in it for
// session_complete to notice.
std::uint32_t LevelEditor::editor_construct(std::uint32_t e) {
  const std::uint32_t font = e + kEditorFont;
  engine(kFontConstruct, {font});
  views::set_word_at(memory, e, kEditorClass);
  views::set_word_at(memory, e + kThemeRequest, kNone);
  engine(kFreeUnusedMaterials);
  engine(kClearSourceLookup);
  engine(kOptionsNothing);
  log(kStartText);
  // This leaves kThemeRequest as set above and does not touch kSizeRequest.
  reset_state(e);
  for (const std::uint32_t name : kFontNames) engine(kFontLoad, {name}, memory.cstring(name, kFontNameLimit));
  // The fonts have to be loaded before one can be found. The first is copied into the record, and
  // the alignment, colour and offset changes below are made to that copy.
  copy_font(font, engine_value(kFontFind, {kFontNames[0]}));
  views::set_word_at(memory, font + kFontAlignX, 1);
  views::set_word_at(memory, font + kFontAlignY, 3);
  engine(kFontSetRgb, {font, 128, 128, 128});
  views::set_word_at(memory, font + kFontWord12, 2);
  views::set_word_at(memory, font + kFontWord16, 2);
  views::set_word_at(memory, font + kFontScale, 4096);
  views::set_byte_at(memory, font + kFontByte33, 1);
  views::set_word_at(memory, font + kFontOffsetX, 2);
  views::set_word_at(memory, font + kFontOffsetY, 2);

  std::uint32_t image = operator_new(kImageBytes);
  if (image != 0) {
    image = engine_value(kBmpImageConstruct, {image, kPanelImageName, 1, 0, 0},
                         memory.cstring(kPanelImageName, kFontNameLimit));
  }
  // The pointer is stored even when it is zero, and editor_destruct skips the image in that case.
  views::set_word_at(memory, e + kPanelImage, image);
  engine(kImageNothing, {image});
  if (image != 0) {  // anchored at its centre; no image, nothing to anchor
    views::set_byte_at(memory, image + 10, 1);
    views::set_byte_at(memory, image + 11, 1);
  }

  std::uint32_t panel = engine_value(kNewZeroed, {kPanelBytes});
  if (panel != 0) panel = engine_value(kUiConstruct, {panel});
  views::set_word_at(memory, e + kPanel, panel);
  std::uint32_t camera = engine_value(kNewZeroed, {kCameraBytes});
  if (camera != 0) camera = engine_value(kCameraInit, {camera});
  views::set_word_at(memory, e + kCamera, camera);
  std::uint32_t cursor = engine_value(kNewZeroed, {kCursorBytes});
  if (cursor != 0) cursor = engine_value(kCursorConstruct, {cursor});
  views::set_word_at(memory, e + kCursor, cursor);
  // All three pointers are already in the record at this point, so the destructor can release
  // those that were created although another one failed.
  if (panel == 0 || camera == 0 || cursor == 0) return e;  // the session ends without a park

  // The routine gets the address of the kGenerator field, so the pointer can be read from there
  // only after the call.
  engine_out(kLoadBuffer, {e + kGenerator, 0}, e + kGenerator, false);
  const std::uint32_t generator = views::word_at(memory, e + kGenerator);
  if (generator == 0) return e;
  // slot_step below indexes the level slots with this word, so it has to be in place first.
  views::set_word_at(memory, e + kLevelSlot, views::word_at(memory, kLevelSlotWord));
  engine(kChangeCategory, {panel, 0});
  engine(kSetLibrary, {panel, views::word_at(memory, kParkTheme), views::word_at(memory, kParkSize)});
  engine(kCursorInit, {cursor, generator});
  engine(kSetLimits, {panel});
  views::set_byte_at(memory, kBudgetExhausted, 0);
  slot_step(e);
  log(kBuiltText);
  // The model comes from the panel's current piece, so the category and library must have been set
  // before this.
  engine(kCursorSetModel, {cursor, engine_value(kPieceChar, {panel})});
  // The routine's result is ignored here because the label has to be set once in any case.
  // editor_update sets it again only when the result asks for it.
  engine_fill_value(kCameraLook, {camera, kLookRecord}, {}, kLookRecord, kLookBytes);
  engine(kCursorSetLabel, {cursor, views::word_at(memory, kLookRecord), views::half_at(memory, kLookRecord + 4)});

  // Scales the display height from 240 lines to the screen: 224 on a screen 480 high gives 224 *
  // 480 / 240 = 448. Multiplying first keeps the precision that an early integer division would
  // lose.
  const std::uint32_t height = views::half_at(memory, kDisplayHeight) * views::word_at(memory, kScreenHeight) / 240;
  const std::uint32_t view[7] = {views::word_at(memory, kScreenWidth), height, 0, 0, 10, 30000, 3413};
  // The view record consists of 16-bit words, so each value is cut to its low half. The largest
  // constant, 30000, still fits a signed word.
  for (std::uint32_t i = 0; i < 7; ++i) views::set_half_at(memory, e + kViewRecord + 2 * i, view[i] & 0xFFFF);
  views::set_word_at(memory, e + kStubWord, engine_value(kStubZeroB, {kNone}));
  // Presses made before the editor was ready are dropped, so the first update does not act on
  // them.
  engine(kPadClearTriggers, {kPadRecords});
  views::set_word_at(memory, e + kInputHold, 0);
  return e;
}

void LevelEditor::reset_state(std::uint32_t e) {
  // Zero would not do here: update_menu takes everything except all ones for a pending gap.
  views::set_word_at(memory, e + kPendingGap, kNone);
  views::set_word_at(memory, e + kMenuState, 0);
  views::set_word_at(memory, e + kMenuWrapper, 0);
  views::set_word_at(memory, e + kNameEntry, 0);
  // The flags are single bytes, three of them adjacent from 0x00C, so each is cleared with a byte
  // write that leaves its neighbours alone.
  for (const std::uint32_t flag : {kRebuildFlag, kClearFlag, kRethemeFlag, kSaveRequest}) {
    views::set_byte_at(memory, e + flag, 0);
  }
  views::set_word_at(memory, e + kEditorMode, 0);
  views::set_word_at(memory, e + kParkMenu, 0);
  // Both blocks must start at zero because editor_destruct frees whatever non-zero address it
  // finds in them.
  views::set_word_at(memory, e + kParkLoadBlock, 0);
  views::set_word_at(memory, e + kParkSaveBlock, 0);
}

// The finalizing call is given the address of kLevelSlot, so slot_step has to come after this and
// not before.
void LevelEditor::region_step(std::uint32_t e, std::uint32_t panel, std::uint32_t generator) {
  engine(kSetLimits, {panel});
  engine_out(kGenFinalizeRegion, {generator, e + kLevelSlot, 1}, e + kLevelSlot, false);
}

// Looks up the first word of the slot's 68-byte record and keeps it in the editor: slot 3 is read
// at kLevelSlots + 204. A zero word raises the assertion.
void LevelEditor::slot_step(std::uint32_t e) {
  const std::uint32_t slot = views::word_at(memory, e + kLevelSlot);
  const std::uint32_t head = views::word_at(memory, kLevelSlots + kLevelSlotBytes * slot);
  views::set_word_at(memory, e + kLevelSlotHead, head);
  if (head == 0) services.assert_failed(kNoSlotText);
}

// Moves the cursor to the middle of the requested size. The table has 8-byte rows, and halving
// rounds down, so 15 columns give column 7. The size request must be a row of the table, 0 to 4.
void LevelEditor::centre_step(std::uint32_t e, std::uint32_t cursor) {
  const std::uint32_t size = views::word_at(memory, e + kSizeRequest);
  const std::int32_t columns = views::int_at(memory, kSizeTable + 8 * size);
  const std::int32_t rows = views::int_at(memory, kSizeTable + 8 * size + 4);
  engine(kCursorMoveTo, {cursor, static_cast<std::uint32_t>(columns >> 1), 0, static_cast<std::uint32_t>(rows >> 1)});
}

// Both callers change the library first. The cursor's model is then taken from what the panel now
// holds, which keeps the two in agreement.
void LevelEditor::take_piece(std::uint32_t panel, std::uint32_t cursor) {
  engine(kStepPiece, {panel, 0});
  engine(kCursorSetModel, {cursor, engine_value(kPieceChar, {panel})});
}

// Returns 1 to end the session and 0 to go on. The menus run first, then the park requests they
// left behind, and last the cursor, camera and panel.
std::uint32_t LevelEditor::editor_update(std::uint32_t e) {
  const std::uint32_t hold = views::word_at(memory, e + kInputHold);
  // Counts the hold down by one per update, so 4 becomes 0 after four updates. Without the test, 0
  // would wrap round to all ones.
  if (hold != 0) views::set_word_at(memory, e + kInputHold, hold - 1);
  engine(kUpdateMenu, {e});
  // This comes before the request flags, so an update that leaves the editor carries out no
  // rebuild.
  if (views::int_at(memory, e + kMenuState) == kMenuLeave) return 1;
  const std::uint32_t panel = views::word_at(memory, e + kPanel);
  const std::uint32_t generator = views::word_at(memory, e + kGenerator);
  const std::uint32_t cursor = views::word_at(memory, e + kCursor);
  // Read after the menus have run, so a size confirmed in this update is used at once.
  const std::uint32_t size = views::word_at(memory, e + kSizeRequest);

  if (views::byte_at(memory, e + kRebuildFlag) != 0) {
    views::set_byte_at(memory, e + kRebuildFlag, 0);
    // A half-laid gap belongs to the park being replaced, so it is forgotten before the new one is
    // built.
    views::set_word_at(memory, e + kPendingGap, kNone);
    engine(kCursorMoveTo, {cursor, 0, 0, 0});
    engine(kGenSelectVariant, {generator, views::word_at(memory, e + kThemeRequest), size, 0});
    region_step(e, panel, generator);
    engine(kRefreshBudget, {e});
    slot_step(e);
    engine(kSetLibrary, {panel, kNone, size});
    take_piece(panel, cursor);
    centre_step(e, cursor);
    // The theme request has been used up and goes back to none. The size request stays, since
    // later steps use it again.
    views::set_word_at(memory, e + kThemeRequest, kNone);
  }
  if (views::byte_at(memory, e + kClearFlag) != 0) {
    views::set_byte_at(memory, e + kClearFlag, 0);
    views::set_word_at(memory, e + kPendingGap, kNone);
    engine(kSetLibrary, {panel, kNone, size});
    take_piece(panel, cursor);
    engine(kCursorMoveTo, {cursor, 0, 0, 0});
    // Clearing names no theme, only the size, and passes 1 as the last argument where the other
    // two branches pass 0.
    engine(kGenSelectVariant, {generator, kNone, size, 1});
    region_step(e, panel, generator);
    engine(kRefreshBudget, {e});
    slot_step(e);
    // kDefaultParkName holds the address of the name and not the name itself, so it takes this
    // read to reach the text.
    const std::uint32_t name = views::word_at(memory, kDefaultParkName);
    engine(kSetParkName, {name, 1}, memory.cstring(name, kDefaultNameLimit));
    centre_step(e, cursor);
  }
  if (views::byte_at(memory, e + kRethemeFlag) != 0) {
    views::set_byte_at(memory, e + kRethemeFlag, 0);
    // Here the size is the one not named. The pending gap is kept and the budget is not refreshed,
    // unlike in the two branches above.
    engine(kGenSelectVariant, {generator, views::word_at(memory, e + kThemeRequest), kNone, 0});
    region_step(e, panel, generator);
    slot_step(e);
    // Moves the cursor to the cell it already occupies, so its place is worked out again on the
    // rebuilt park without changing.
    engine(kCursorMoveTo, {cursor, views::word_at(memory, cursor + kCursorColumn),
                           views::word_at(memory, cursor + kCursorLevel), views::word_at(memory, cursor + kCursorRow)});
    views::set_word_at(memory, e + kThemeRequest, kNone);
  }

  engine(kGenDimFog, {generator});
  if (low_byte(engine_fill_value(kCameraLook, {views::word_at(memory, e + kCamera), kLookRecord}, {}, kLookRecord,
                                 kLookBytes))) {
    engine(kCursorSetLabel, {cursor, views::word_at(memory, kLookRecord), views::half_at(memory, kLookRecord + 4)});
  }
  const bool gap_piece = engine_value(kPieceChar, {panel}) == views::word_at(memory, kGapPieceCode);
  engine(kGenSetFlash, {generator, gap_piece ? 1u : 0u});
  engine(kCursorAnimate, {cursor});
  // The cursor is animated before its target is read, and the target is set before the camera
  // update, so the camera works from this update's position.
  engine(kCameraSetTarget, {views::word_at(memory, e + kCamera), views::word_at(memory, cursor + kCursorTargetX), 0,
                            views::word_at(memory, cursor + kCursorTargetZ)});
  engine(kCameraUpdate, {views::word_at(memory, e + kCamera)});
  engine(kUiUpdate, {panel});
  return 0;
}

// Each owned pointer is tested before it is released, so this also serves a record whose
// construction stopped early.
void LevelEditor::editor_destruct(std::uint32_t e) {
  views::set_word_at(memory, e, kEditorClass);
  if (const std::uint32_t camera = views::word_at(memory, e + kCamera); camera != 0) {
    engine(kCameraNothing, {camera});
    engine(kDelete, {camera});
  }
  if (const std::uint32_t cursor = views::word_at(memory, e + kCursor); cursor != 0) {
    engine(kCursorDestruct, {cursor});
    engine(kDelete, {cursor});
  }
  engine(kGenUnloadOutPsx, {1});
  if (const std::uint32_t generator = views::word_at(memory, e + kGenerator); generator != 0) {
    engine(kGenDestruct, {generator});
    engine(kDelete, {generator});
  }
  if (const std::uint32_t panel = views::word_at(memory, e + kPanel); panel != 0) {
    engine(kUiDestruct, {panel});
    engine(kDelete, {panel});
  }
  // Slot 0 with argument 1 destroys the image and frees its memory, so no kDelete follows as it
  // does for the parts above.
  if (const std::uint32_t image = views::word_at(memory, e + kPanelImage); image != 0) virtual_call(image, 0, {1});
  for (const std::uint32_t name : kFontNames) engine(kFontUnload, {name}, memory.cstring(name, kFontNameLimit));
  views::set_half_at(memory, kRenderWordA, 0);
  views::set_half_at(memory, kRenderWordB, 0);
  views::set_word_at(memory, kRenderView, kRenderViewDefault);
  for (const std::uint32_t field : {kMenuWrapper, kNameEntry, kParkMenu}) {
    if (const std::uint32_t object = views::word_at(memory, e + field); object != 0) virtual_call(object, 0, {1});
  }
  // These are plain memory blocks without a class, so they are freed directly instead of through a
  // virtual call.
  for (const std::uint32_t field : {kParkLoadBlock, kParkSaveBlock}) {
    if (const std::uint32_t block = views::word_at(memory, e + field); block != 0) free_block(block);
  }
  // The font lies inside the editor record, so it is only destructed here. Its memory goes when
  // run deletes the record.
  engine(kFontBaseDestruct, {e + kEditorFont});
}

}  // namespace plankrun::runtime::leveleditor

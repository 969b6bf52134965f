// The goals screen that ends every load: the loading screen's picture, lines
// and prompts (or a career level's goal checklist) stay on screen, with the
// network summary panel, until the player confirms or, where allowed, backs
// out; each exit has its own clean-up.
#include <bit>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/career/career.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/goal_screens/loading_state.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_half;
using core::views::global_word;
using core::views::int_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace loading;

constexpr std::uint32_t kInitSummary = 0x47FB20;      // NETMENU_InitSummary
constexpr std::uint32_t kSummaryUpdate = 0x47FC00;    // NetMenu_SummaryUpdate
constexpr std::uint32_t kCloseSummary = 0x47FC20;     // NetMenu_CloseSummary
constexpr std::uint32_t kBackPressed = 0x47FAD0;      // NetMenu_BackPressed
constexpr std::uint32_t kReturnTrue = 0x47FAC0;       // NetMenu_ReturnTrue
constexpr std::uint32_t kNetGameUpdate = 0x4E02D0;    // NetGame_Update
constexpr std::uint32_t kMessDeleteAll = 0x473650;    // Mess_DeleteAll
constexpr std::uint32_t kLoadCursors = 0x4DBD90;      // Mouse_LoadCursors
constexpr std::uint32_t kFreeCursors = 0x4DBE60;      // Mouse_FreeCursors
constexpr std::uint32_t kWaitForButton = 0x452430;    // Front_WaitForButton
constexpr std::uint32_t kUpdateActions = 0x489A10;    // Input_UpdateActionStates
constexpr std::uint32_t kClearTriggers = 0x489670;    // Pad_ClearTriggers
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;  // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;  // FrameRate_Update
constexpr std::uint32_t kFlipClear = 0x4304B0;        // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kDisplayDraw = 0x430510;      // Db_DisplayDraw
constexpr std::uint32_t kFlip = 0x4305B0;             // Db_Flip
constexpr std::uint32_t kUpdateSky = 0x42FC70;        // Db_UpdateSky
constexpr std::uint32_t kBuildSpriteQuad = 0x4D7990;  // D3D_BuildSpriteQuad
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;    // D3DSprite_Destroy
constexpr std::uint32_t kSetMapping = 0x44ABB0;       // Font_SetMapping
constexpr std::uint32_t kFontDraw = 0x44A070;         // Font_Draw
constexpr std::uint32_t kFontBaseDestruct = 0x44A060;  // Font_BaseDestruct
constexpr std::uint32_t kStartFade = 0x4C8F10;        // Utils_StartFade
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kDrawSync = 0x4E8740;         // PsxStub_ReturnZero_004e8740

// Pads: 364-byte records of 16-byte button states (+0 held, +1 trigger);
// record 0 Triangle (confirm here), record 3 Cross (back here).
constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
constexpr std::uint32_t kTriangle = 0, kCross = 3;
// Button states are 16 bytes apart, so held(kPad1, kCross) is 0x56AFF8 + 48 = 0x56B028 and the
// matching trigger byte is 0x56B029. The held byte stands for a button that is still down, the
// trigger byte for the press itself.
constexpr std::uint32_t held(std::uint32_t pad, std::uint32_t button) { return pad + 16 * button; }
constexpr std::uint32_t trigger(std::uint32_t pad, std::uint32_t button) { return pad + 16 * button + 1; }

constexpr std::uint32_t kMouseClick = 0x6A1417;
constexpr std::uint32_t kPlayers = 0x533F3C;  // 2: two local players
constexpr std::uint32_t kFrontEndWord = 0x561C98;
constexpr std::uint32_t kSkyColour = 0x56114C;
constexpr std::uint32_t kSkipWord = 0x56A8E8, kSkipNextWord = 0x56A89C;
constexpr std::uint32_t kReplayFrames = 0x56B8D4;  // i16

constexpr std::uint32_t kConfirmSound = 176, kBackSound = 180;
constexpr std::uint32_t kFadeKind = 52, kFadeSpeed = 2;

// The checklist: the current level's name and ten goal records.
constexpr std::uint32_t kCurrentLevel = 0x56A898;
// Names and goals lie in the same 428-byte level records: the goal records start 184 bytes after
// the name (0x53C2B0 - 0x53C1F8), and ten of 24 bytes end at 424, inside the record. The same
// level stride therefore serves both addresses.
constexpr std::uint32_t kLevelNames = 0x53C1F8;
constexpr std::uint32_t kGoalRecords = 0x53C2B0;
constexpr std::uint32_t kLevelRecordSize = 428, kGoalRecordSize = 24, kGoals = 10;
// Byte offsets inside one 24-byte goal record; the two texts are guest addresses, the amount a
// signed number.
constexpr std::uint32_t kGoalAmount = 12, kGoalText = 16, kGoalChecklistText = 20;
constexpr std::uint32_t kTitleFormat = 0x5252C8, kAmountFormat = 0x5252C4;
constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
constexpr std::uint32_t kOrderingTableEntry = 132;  // in a display buffer
constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t v) { return static_cast<std::uint32_t>(v); }
// Engine calls take 32-bit words, so a float argument travels as its bit pattern, not as a
// converted integer: 115.0f goes out as 0x42E60000.
std::uint32_t float_bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace

// The two scripted values are taken in a fixed order, first pad then second, and only their low
// bytes are kept. goals_back_exit polls through here, so without a host its release loop ends once
// both values come back with a zero low byte.
void GoalScreens::pad_scan() {
  screen.engine(kNetGameUpdate);
  if (screen.services.host != nullptr) return;
  const std::string name = engine_name(kNetGameUpdate);
  const std::uint32_t first = screen.services.value(name, 0);
  const std::uint32_t second = screen.services.value(name, 0);
  set_global_byte(screen.memory, held(kPad1, kCross), first & 0xFFu);
  set_global_byte(screen.memory, held(kPad2, kCross), second & 0xFFu);
}

void GoalScreens::mess_delete_all() { screen.engine(kMessDeleteAll); }

// Draws the level name centred, then ten rows of mark, goal text and amount. Alignment is a field
// of the font and not a draw argument, so it is set before each draw that needs another one and
// put back to centre at the end.
void GoalScreens::draw_checklist() {
  auto& memory = screen.memory;
  const std::uint32_t font = screen.services.host != nullptr ? kListFont : kScriptedFont;
  // The alignment goes to kListFont even when the scripted font is the one passed to the draw
  // calls.
  const auto align = [&](std::int32_t a) { set_word_at(memory, kListFont + kFontAlign, word(a)); };
  const std::uint32_t level = global_word(memory, kCurrentLevel);

  align(kAlignCentre);
  const std::string name = memory.cstring(kLevelNames + kLevelRecordSize * level, kTextLimit);
  const std::string title = retail_format(memory.cstring(kTitleFormat, kTextLimit), {name}, {});
  screen.engine(kFontDraw, {font, 256, 45, screen.scratch_line(title), 0}, title);

  const std::string amount_format = memory.cstring(kAmountFormat, kTextLimit);
  for (std::uint32_t i = 0; i < kGoals; ++i) {
    // Rows are 16 apart: goal 0 is at y 60 and goal 9 at 60 + 16 * 9 = 204.
    const std::int32_t y = 60 + 16 * static_cast<std::int32_t>(i);
    const std::uint32_t goal = kGoalRecords + kLevelRecordSize * level + kGoalRecordSize * i;
    const std::uint32_t mark = global_word(memory, kCheckMark);
    // A mark needs both a completed goal and a loaded sprite; with no sprite the row is still
    // drawn, just unmarked.
    if (career->got(i) && mark != 0) {
      // The entry is read afresh from the current display buffer for each mark, at offset 132. The
      // sprite sits 10 above its text row, so the first goal's mark is at y 50.
      const std::uint32_t entry = word_at(memory, global_word(memory, kDisplayBuffer) + kOrderingTableEntry);
      screen.engine(kBuildSpriteQuad, {mark, entry, float_bits(115.0f), float_bits(static_cast<float>(y - 10))});
    }
    align(kAlignLeft);
    std::uint32_t text = word_at(memory, goal + kGoalChecklistText);
    // A goal without a checklist wording of its own falls back to its general text.
    if (text == 0) text = word_at(memory, goal + kGoalText);
    screen.engine(kFontDraw, {font, 130, word(y), text, 0}, memory.cstring(text, kTextLimit));
    const std::string amount = retail_format(amount_format, {}, {int_at(memory, goal + kGoalAmount)});
    align(kAlignRight);
    screen.engine(kFontDraw, {font, 422, word(y), screen.scratch_line(amount), 0}, amount);
  }
  align(kAlignCentre);
}

// Leaves by the back route: waits until Cross is up on both pads, clears their triggers, closes
// the summary with 0 and hands over to goals_clean_up. The wait has to keep polling input, or the
// held bytes would never change. goals_run also comes here when the screen is skipped, and then
// the wait ends at once if neither button is held.
void GoalScreens::goals_back_exit(bool checklist, std::uint32_t loaded) {
  auto& memory = screen.memory;
  // The press is released before the screen leaves.
  while (global_byte(memory, held(kPad1, kCross)) != 0 || global_byte(memory, held(kPad2, kCross)) != 0) {
    screen.game_frame_tick();
    screen.engine(kUpdateActions);
    pad_scan();
  }
  screen.engine(kClearTriggers, {kPad1});
  screen.engine(kClearTriggers, {kPad2});
  screen.engine(kCloseSummary, {0});
  screen.engine(kFreeCursors);
  goals_clean_up(true, checklist, loaded);
}

// Shared teardown of both exits. `checklist` and `loaded` must be the values goals_run kept from
// its set-up, because they decide which fonts are unloaded. `back` adds the reset of the text list
// and the fade.
void GoalScreens::goals_clean_up(bool back, bool checklist, std::uint32_t loaded) {
  auto& memory = screen.memory;
  const bool live = screen.services.host != nullptr;
  for (std::uint32_t slot : {kBackPrompt, kConfirmPrompt}) {
    const std::uint32_t prompt = global_word(memory, slot);
    if (prompt == 0) continue;
    screen.menus->vcall_item("virtual_delete", prompt, 0, {1});
    // Emptying the slot keeps later code from updating, drawing or deleting the deleted prompt;
    // the frame loop and this clean-up both pass over a zero slot.
    set_global_word(memory, slot, 0);
  }
  // Destroys the sprite a global slot points to, then records its release and empties the slot. An
  // empty slot is skipped, so a picture or mark that was never loaded does no harm.
  const auto free_sprite = [&](std::uint32_t slot) {
    const std::uint32_t sprite = global_word(memory, slot);
    if (sprite == 0) return;
    screen.engine(kSpriteDestroy, {sprite});
    screen.services.note("crt_delete", {sprite}, {});
    set_global_word(memory, slot, 0);
  };
  free_sprite(kBackground);
  if (checklist) {
    free_sprite(kCheckMark);
    // This unload answers the font_load made by goals_run.
    screen.font_unload(kChecklistFontFile);
    // The career checklist's own font and its load: kept until its prompts,
    // which draw with that font, are gone.
    screen.font_unload(kChecklistFontFile);
    screen.engine(kFontBaseDestruct, {kChecklistFont});
    if (!back) set_global_byte(memory, kChecklistFlag, 0);
  } else {
    unload_text_fonts(loaded);
  }
  if (back) {
    // Clears the flag for either kind of screen, which is why the checklist branch above clears it
    // only on confirm. The text list is emptied here alone; a confirm leaves it as it was.
    set_global_byte(memory, kChecklistFlag, 0);
    set_global_word(memory, kTextList, 0);
    screen.engine(kStartFade, {kFadeKind, kFadeSpeed});
  }
  // The fonts go in the reverse of the order goals_run constructed them, after the prompts and
  // font files. Without a host all three calls name the same scripted font.
  screen.font_destroy(live ? kListFont : kScriptedFont);
  screen.font_destroy(live ? kBodyFont : kScriptedFont);
  screen.font_destroy(live ? kTitleFont : kScriptedFont);
}

// Sets up the fonts, then repeats a frame of drawing and input until an exit is taken. Back is
// tested before confirm, so it wins when both are pressed in one frame. Each exit that returns
// passes through goals_clean_up.
void GoalScreens::goals_run() {
  auto& memory = screen.memory;
  const bool live = screen.services.host != nullptr;
  HostOptions& options = host_options();

  // The guest region holding the fonts has to exist before they are constructed in it.
  memory.ensure_region(kTitleFont, kFontsRegionSize, kFontsRegionSize);
  screen.font_construct(live ? kTitleFont : kScriptedFont);
  screen.font_construct(live ? kBodyFont : kScriptedFont);
  screen.font_construct(live ? kListFont : kScriptedFont);
  // Read once and kept, so that the clean-up undoes the set-up that was really made; the frame
  // loop reads the flag again to choose what to draw.
  const bool checklist = global_byte(memory, kChecklistFlag) != 0;
  std::uint32_t loaded = 0;
  if (checklist) {
    const std::uint32_t font = live ? kListFont : kScriptedFont;
    screen.font_load(kChecklistFontFile);
    // The list font takes over the loaded checklist font's fields, so its header and mapping are
    // set only after the copy.
    screen.menus->copy_font_fields(font, screen.find_font(kChecklistFontFile));
    set_font_header(memory, kListFont, kChecklistHeader);
    screen.engine(kSetMapping, {font, 2});
  } else {
    loaded = setup_text_fonts();
  }
  set_global_word(memory, kActive, 0);

  // Any one of these being nonzero skips the screen before a frame is drawn. It leaves by the back
  // route, so the checklist flag and text list are cleared and the fade starts.
  if (global_word(memory, kSkipWord) != 0 || global_half(memory, kReplayFrames) != 0 ||
      global_word(memory, kSkipNextWord) != 0) {
    goals_back_exit(checklist, loaded);
    return;
  }

  screen.engine(kInitSummary);
  screen.engine(kLoadCursors);
  // Set only once the skip test is passed; both returning exits below have to clear it again.
  options.goals_screen_open = true;

  // Ends a frame that did not leave the screen. Clearing both pads' triggers keeps one press from
  // being counted again in the next frame.
  const auto next_frame = [&] {
    screen.engine(kPause, {1});
    screen.engine(kClearTriggers, {kPad1});
    screen.engine(kClearTriggers, {kPad2});
  };
  for (;;) {
    screen.game_frame_tick();
    screen.engine(kUpdateFrameClock);
    screen.engine(kFrameRateUpdate);
    screen.engine(kFlipClear);
    screen.engine(kCalcPolyBufferEnd);
    screen.engine(kSummaryUpdate);
    if (global_byte(memory, kChecklistFlag) != 0) {
      draw_checklist();
    } else {
      // With true, the lines are left out in network modes.
      draw_text_list(global_word(memory, kTextList), true);
    }
    screen.engine(kUpdateActions);
    for (std::uint32_t slot : {kBackPrompt, kConfirmPrompt}) {
      const std::uint32_t prompt = global_word(memory, slot);
      if (prompt == 0) continue;
      screen.menus->vcall_item("element_update", prompt, 1);
      screen.menus->vcall_item("element_draw", prompt, 2, {0, 0});  // the draw takes (x, y)
    }
    screen.draw_background(global_word(memory, kBackground));
    screen.engine(kDrawSync, {0});
    screen.engine(kPause, {1});
    screen.engine(kDisplayDraw);
    screen.engine(kUpdateActions);
    // Runs after the frame is drawn and before the flip.
    loading_copy_frame();
    screen.engine(kFlip);

    // A mouse click is the first pad's confirm press.
    if (global_byte(memory, kMouseClick) != 0) {
      // The trigger is set after the frame's last kUpdateActions and before the button wait that
      // looks for it. Clearing the click right away makes it count once.
      set_global_byte(memory, trigger(kPad1, kTriangle), 1);
      set_global_byte(memory, kMouseClick, 0);
    }
    pad_scan();

    const std::uint32_t type = global_byte(memory, kType);
    // Back is refused for type 1, a load from the level select, and the engine is not even asked
    // then. The second pad's Cross counts only with two local players. Only the low byte of the
    // engine's answer is tested.
    if (type != 1 && (screen.engine_value(kReturnTrue) & 0xFFu) != 0 &&
        (global_byte(memory, trigger(kPad1, kCross)) != 0 ||
         (global_byte(memory, trigger(kPad2, kCross)) != 0 && global_word(memory, kPlayers) == 2))) {
      screen.sfx(kBackSound);
      options.goals_screen_open = false;
      goals_back_exit(checklist, loaded);
      return;
    }

    // Despite the name, a nonzero low byte here leads to the confirm path: it skips the button
    // wait and never reaches goals_back_exit.
    if ((screen.engine_value(kBackPressed) & 0xFFu) == 0) {
      // A set word accepts only the quit combination, not the confirm button.
      const std::uint32_t quit_only = type == 2 || global_word(memory, kFrontEndWord) != 0 ? 1 : 0;
      // Zero means nothing was accepted this frame, so the screen goes round again.
      if (screen.engine_value(kWaitForButton, {quit_only}) == 0) {
        next_frame();
        continue;
      }
    }

    const bool quick_start = options.quick_start;
    screen.sfx(kConfirmSound);
    if (!quick_start) {
      // Confirm closes the summary with 1, where the back exit passes 0.
      screen.engine(kCloseSummary, {1});
      // The colour is zeroed before kUpdateSky runs, so that the update works from the new value.
      set_global_word(memory, kSkyColour, 0);
      screen.engine(kUpdateSky);
      options.goals_screen_open = false;
      goals_clean_up(false, checklist, loaded);
      return;
    }
    // Quick start: the host's options step ends the game at its next poll.
    options.quit_requested = true;
    // The quick start path does not return: the screen stays open and keeps drawing, with nothing
    // cleaned up.
    next_frame();
  }
}

}  // namespace plankrun::runtime::frontend

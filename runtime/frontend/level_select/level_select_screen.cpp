// The level select screen: its entry, the run with its screen loop (the
// goals screen of the shown level is a detour that rebuilds the screen on
// the same level) and its own frame loop, and the screen object's
// construction, step, drawing and destruction.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/screen_entry.h"
#include "runtime/frontend/text/font_style.h"
#include "runtime/frontend/framework/front_frame_steps.h"
#include "runtime/frontend/elements/gate_services.h"
#include "runtime/frontend/level_select/level_select.h"
#include "runtime/frontend/level_select/level_select_layout.h"
#include "runtime/frontend/elements/screen_element.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_half;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace levelselect;

constexpr std::uint32_t kExitCallback = 0x4588E0;  // LevelSelect_ExitCallback
constexpr std::uint32_t kScreenCall = 0x4588F0;    // LevelSelect_ScreenCall

// The six font files the screen holds for its whole run, in their order.
constexpr std::uint32_t kLevelFonts[6] = {0x525458, 0x52796C, 0x52544C, 0x526ACC, 0x5287A4, 0x5254E0};
constexpr std::uint64_t kFontNameLimit = 64;  // a name of at most 63 characters

constexpr std::uint32_t kSkyColour = 0x56114C;
constexpr std::uint32_t kFrontByte = 0x55FF90;
constexpr std::uint32_t kGameMode = 0x533F38, kCurrentLevel = 0x56A898;

// Names and texts of the retail data.
constexpr std::uint32_t kBackgroundName = 0x52DF18;
constexpr std::uint32_t kPromptText = 0x5252F0;
struct Prompt {
  std::uint32_t key;
  std::int32_t x, y;
};
// The places are x and y of prompts 1 to 4, in slot order: index 0 goes to the field at 184, index
// 3 to 184 + 4 * 3 = 196, which is kPrompt4.
constexpr Prompt kPromptPlaces[4] = {{0x5258D8, 140, 220}, {0x52540C, 400, 220}, {0x525400, 50, 220}, {0x52DF08, 290, 999}};
constexpr std::uint32_t kPrompt5Key = 0x527840;
constexpr std::uint32_t kGoalPromptKey = 0x52DEF4, kGoalPromptText = 0x52DF04;
constexpr std::uint32_t kFontDName = 0x52796C, kFontBName = 0x52544C, kFontCName = 0x526ACC;
constexpr FontStyle kFontDStyle{0, 3, 0, 0, 128, 128, 128, 2048};
constexpr FontStyle kFontBStyle{0, 3, 0, 0, 128, 128, 128, 4096};
constexpr FontStyle kFontCStyle{0, 3, -1, 0, 128, 128, 128, 2048};

// Widget blocks.
constexpr std::uint32_t kMedalWindowSize = 184, kBannerSize = 556, kGlobeSize = 164, kNameSize = 528,
                        kVideoWindowSize = 332, kLevelPictureSize = 636, kModeMenuSize = 576;
// The banner constructor is given both numbers; construct also stores 427 in the kBannerHomeX
// field.
constexpr std::int32_t kBannerX = 427, kBannerStartX = 640;

// Retail routines.
constexpr std::uint32_t kUpdateSky = 0x42FC70;          // Db_UpdateSky
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390;// PSX_FreeUnusedMaterials
constexpr std::uint32_t kClearSourceLookup = 0x48A420;  // Palette_ClearSourceLookup
constexpr std::uint32_t kOptionsNothingH = 0x489490;    // Options_NothingH
constexpr std::uint32_t kEmpty8730 = 0x4E8730;          // PsxStub_ReturnZero_004e8730
constexpr std::uint32_t kStopFade = 0x4C8F30;           // Utils_StopFade
constexpr std::uint32_t kFlipClear = 0x4304B0;          // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;  // CalcPolyBufferEnd
constexpr std::uint32_t kUpdateActions = 0x489A10;      // Input_UpdateActionStates
constexpr std::uint32_t kDisplayDraw = 0x430510;        // Db_DisplayDraw
constexpr std::uint32_t kPollHost = 0x466C00;
constexpr std::uint32_t kQuitCombo = 0x452D30;          // Front_QuitCombo
constexpr std::uint32_t kLoadingStart = 0x45D830;       // LoadingScreen_Start
constexpr std::uint32_t kGoalsRun = 0x45DB40;           // GoalsScreen_Run
constexpr std::uint32_t kSpoolReset = 0x4B52B0;         // PlayerSpool_Reset
constexpr std::uint32_t kSpoolForceFinalize = 0x4B5580; // PlayerSpool_ForceFinalize
constexpr std::uint32_t kMedalWindowConstruct = 0x4A1670;
constexpr std::uint32_t kModeUsesNet = 0x4DE150;        // NetGame_ModeUsesNet
constexpr std::uint32_t kVideoWindowConstruct = 0x45B0A0;
constexpr std::uint32_t kLevelPictureConstruct = 0x45B950;
constexpr std::uint32_t kParkMenuUpdate = 0x432C10;     // ParkMenu_Update
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;      // D3DSprite_Destroy

constexpr std::uint32_t kAssertGoalsOutsideCareer = 0x52DEBC;
constexpr std::uint32_t kLoadingFromLevelSelect = 1;
constexpr std::uint32_t kParkMenuMode = 92;  // 1: the memory-card park menu
constexpr std::uint32_t kSlotSnapX = 5;

// Counted from the frame stamp: with the stamp at 100, end_frame lets the frame go once the tick
// counter reads 102.
constexpr std::uint32_t kTicksPerFrame = 2;
constexpr std::uint64_t kFrameWaitLimit = std::uint64_t{1} << 16;

// Signed values pass into guest words modulo 2^32, so -1 becomes 0xFFFFFFFF and -128 becomes
// 0xFFFFFF80.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void LevelSelect::init_callbacks(std::uint32_t record) {
  fill_screen_callbacks(screen.memory, record, kExitCallback, kScreenCall);
}

// run has finished, with its object freed and the sky word restored, before answer_screen_call is
// entered with its value.
std::uint32_t LevelSelect::screen_call(std::uint32_t /*unused*/, std::uint32_t result) {
  return answer_screen_call(screen.memory, result, run());
}

// Two nested loops do the work: each outer pass builds, runs and frees one screen object, each
// inner pass is one frame. Only the result 555 sends the outer loop round again; -1 and the other
// results end it. The answer is the raw result word, so "back" comes out as 0xFFFFFFFF.
std::uint32_t LevelSelect::run() {
  auto& memory = screen.memory;
  // Kept for the whole run and written back just before the return; the zero has to be stored
  // before kUpdateSky is called below.
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  for (const std::uint32_t address : {kUpdateSky, kFreeUnusedMaterials, kClearSourceLookup, kOptionsNothingH}) {
    screen.engine(address);
  }
  screen.scratch_line("");
  // The display rectangle handed to the console stub.
  const std::int32_t rectangle[4] = {512, 0, 512, 256};
  // Four 16-bit halves, 2 bytes apart, so the rectangle fills the 8 bytes from kScratchLine that
  // the next call is pointed at.
  for (std::uint32_t i = 0; i < 4; ++i) set_global_half(memory, kScratchLine + 2 * i, word(rectangle[i]));
  screen.engine(kEmpty8730, {kScratchLine, 128, 0, 0});
  set_global_byte(memory, kFrontByte, 0);
  // Loaded once ahead of the outer loop, because construct looks up three of these names on every
  // pass, also after the goals screen. The matching unloads come after the loop.
  for (const std::uint32_t name : kLevelFonts) screen.font_load(name);
  screen.engine(kStopFade);

  for (;;) {
    // The slot reads "back" while the screen is built; from the first frame on, step overwrites it
    // with the object's own result.
    set_global_word(memory, kResultSlot, word(kBack));
    const std::uint32_t object = screen.operator_new(kObjectSize);
    if (object == 0) throw RetailFailure("operator new gave no block for the level select object in LevelSelect_Main");
    construct(object);
    // Both pads are cleared after the build and before the first frame, so a press from the
    // previous screen, such as the one that left the goals screen, does not count as input here.
    screen.engine(kClearTriggers, {kPad1});
    screen.engine(kClearTriggers, {kPad2});

    for (;;) {
      begin_front_frame(screen);
      // The check comes before update, so a choice made in frame N is still drawn and timed in
      // frame N and ends the loop at the top of frame N + 1.
      if (step(object, kResultSlot) != 0) break;
      screen.engine(kFlipClear);
      screen.engine(kCalcPolyBufferEnd);
      screen.engine(kUpdateActions);
      update(object);
      draw(object);
      idle_front_frame(screen);
      end_frame();
      // Only the low byte is the answer. Leaving here keeps what step wrote at the top of this
      // frame; a result that update stored since then is not carried into the slot.
      if ((screen.engine_value(kQuitCombo) & 0xFF) != 0) break;
    }
    // destroy does not free the block, so the delete follows it. Both run before the goals screen
    // starts, so two level select objects never exist at once; the level to return to survives in
    // the guest word kShownLevel, not in the object.
    destroy(object);
    screen.operator_delete(object);

    if (global_int(memory, kResultSlot) != kGoalsScreen) break;
    // The goals screen of the shown level, then a new screen on the same
    // level; the fonts stay loaded and the sky black meanwhile.
    if (global_word(memory, kFrontMode) != kCareerMode) screen.services.assert_failed(kAssertGoalsOutsideCareer);
    // The mode and the current level are guest words, set before kGoalsRun is called because that
    // call is handed no arguments.
    set_global_word(memory, kGameMode, 1);
    set_global_word(memory, kCurrentLevel, global_word(memory, kShownLevel));
    screen.engine(kOptionsNothingH);
    screen.engine(kLoadingStart, {kLoadingFromLevelSelect});
    screen.engine(kGoalsRun);
  }

  const std::uint32_t result = global_word(memory, kResultSlot);
  // Only "back" gets this extra flip; a chosen level or the custom park leaves without it.
  if (result == word(kBack)) screen.engine(kFlipClear);
  // The whole name goes along: one without its end within 64 bytes stops the game.
  for (const std::uint32_t name : kLevelFonts) {
    screen.services.note("font_unload", {name}, memory.cstring(name, kFontNameLimit));
  }
  set_global_word(memory, kSkyColour, sky);
  return result;
}

// Waits until two ticks have passed since the last stamp, then shows the frame. With the stamp at
// 100 and the counter at 101, it ticks until the counter reads at least 102. A frame that arrives
// with the counter at 105 does not wait at all.
void LevelSelect::end_frame() {
  auto& memory = screen.memory;
  BoundedLoop wait("LevelSelect_Main", "the wait for the frame time", kFrameWaitLimit);
  // Both words are read afresh on each pass, since the tick inside the loop is what may move them.
  while (global_word(memory, kTickCounter) < global_word(memory, kFrameStamp) + kTicksPerFrame) {
    wait.step();
    screen.game_frame_tick();
  }
  // The stamp takes the counter's real value, not the old stamp plus 2, so a late frame is not
  // made up for by shortening the next ones.
  set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
  screen.engine(kDisplayDraw);
  screen.engine(kPollHost);
}

// Builds the object in place in a block of kObjectSize bytes and returns the same address. The
// order matters: base window and fonts first, then the widgets that are handed those fonts, then
// the state fields, and the level change last.
std::uint32_t LevelSelect::construct(std::uint32_t object) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(object, 0, 0, -1, -1);
  for (const std::uint32_t font : {kFontA, kFontB, kFontC, kFontD}) screen.font_construct(object + font);
  // Stored after the base window is built, in the order of a C++ constructor; destroy stores it
  // again before it takes anything apart.
  set_word_at(memory, object, kObjectVtable);
  screen.engine(kSpoolReset, {global_word(memory, kSpooler)});
  set_word_at(memory, object + kBackground, screen.background_sprite(kBackgroundName));
  // Fonts D, B and C are filled before any widget is made, because the medal window, the prompts
  // and the mode menu are given their addresses inside this object.
  apply_font_style(memory, copy_font(object + kFontD, kFontDName), kFontDStyle);
  apply_font_style(memory, copy_font(object + kFontB, kFontBName), kFontBStyle);
  apply_font_style(memory, copy_font(object + kFontC, kFontCName), kFontCStyle);

  const std::uint32_t font_b = object + kFontB;
  // The five prompts are kept in their slots and not added to the window, which is why draw and
  // destroy walk them on their own. A slot may be 0, and both skip it.
  for (std::uint32_t i = 0; i < 4; ++i) {
    const Prompt& p = kPromptPlaces[i];
    set_word_at(memory, object + kPrompts + 4 * i, screen.prompt(p.key, kPromptText, font_b, p.x, p.y));
  }
  // Unlike the others, prompt 5 starts at its home position.
  set_word_at(memory, object + kPrompt5,
              gate::prompt_window_from(memory, screen.services, kPrompt5Key, kPromptText, font_b, -71, 999, -1, -1));

  const bool career = global_word(memory, kFrontMode) == kCareerMode;
  if (career) {
    const std::uint32_t block = screen.operator_new(kMedalWindowSize);
    const std::uint32_t medals =
        block == 0 ? 0 : screen.engine_value(kMedalWindowConstruct, {block, object + kFontD, 244, 133, 512, 133});
    // The medal window's address is kept in no field of the object; only the window it is added to
    // holds on to it.
    windows.window_add(object, medals);
  } else {
    // Outside career there is no medal window, and all five prompts, the fifth included, get the
    // snap call instead.
    for (std::uint32_t i = 0; i < kPromptCount; ++i) {
      const std::uint32_t prompt = word_at(memory, object + kPrompts + 4 * i);
      if (prompt != 0) screen.menus->vcall_item("element_snap_x", prompt, kSlotSnapX);
    }
  }
  set_word_at(memory, object + kBannerHomeX, word(kBannerX));

  // Makes one banner for a player at height y and adds it to the window. It returns 0 when there
  // was no memory, and that 0 ends up in the banner field.
  const auto banner = [&](std::uint32_t player, std::int32_t y) {
    const std::uint32_t block = screen.operator_new(kBannerSize);
    const std::uint32_t made =
        block == 0 ? 0
                   : screen.engine_value(kBannerConstruct,
                                         {block, player, word(kBannerX), word(y), word(kBannerStartX), word(-1)});
    windows.window_add(object, made);
    return made;
  };
  std::uint32_t first = 0, second = 0;
  // The network test comes first, so it overrides both career and two players. The cases are:
  // network none, career one at y 119, one player one at y 180, two players at y 118 and 180. The
  // fields of absent banners are set to 0.
  if ((screen.engine_value(kModeUsesNet) & 0xFF) != 0) {
    // No banner in a network game.
  } else if (career) {
    first = banner(0, 119);
  } else if (global_byte(memory, kTwoPlayers) == 0) {
    first = banner(0, 180);
  } else {
    first = banner(0, 118);
    second = banner(1, 180);
  }
  set_word_at(memory, object + kBanner1, first);
  set_word_at(memory, object + kBanner2, second);

  const std::uint32_t shown = global_word(memory, kShownLevel);
  const std::uint32_t mode = global_word(memory, kFrontMode);
  // Each row gives the field, block size, constructor and the words that follow the block address
  // in the call. The rows are built and added to the window from top to bottom, so moving one
  // changes the order of the window's children.
  const struct {
    std::uint32_t field, size, constructor;
    std::vector<std::uint32_t> words;
  } children[5] = {
      {kGlobe, kGlobeSize, kGlobeConstruct, {367, 70, word(-1), word(-1)}},
      {kLevelNameWidget, kNameSize, kNameConstruct, {56, 35, word(-1), word(-1)}},
      {kVideoWindow, kVideoWindowSize, kVideoWindowConstruct, {shown, 1, 61, 126, word(-128), 126}},
      {kLevelPicture, kLevelPictureSize, kLevelPictureConstruct, {shown, mode, 65, 46, word(-1), word(-1)}},
      {kModeMenu, kModeMenuSize, kMenuConstruct, {object + kFontC, 256, 120}},
  };
  for (const auto& child : children) {
    const std::uint32_t block = screen.operator_new(child.size);
    std::uint32_t made = 0;
    if (block != 0) {
      // The new block goes first as the constructor's object. For the mode menu the call is then
      // block, font C, 256, 120, the order that menu_construct takes.
      std::vector<std::uint32_t> words{block};
      words.insert(words.end(), child.words.begin(), child.words.end());
      made = screen.engine_value(child.constructor, std::move(words));
    }
    set_word_at(memory, object + child.field, made);
    windows.window_add(object, made);
  }
  const std::uint32_t menu = word_at(memory, object + kModeMenu);
  // The menu starts hidden, and menu_draw returns at once in that state, so it takes no accepts
  // from the pads until it is shown.
  if (menu != 0) RuntimeFrontElementView(memory, menu).set_hidden(1);

  // Unlike the five prompts, this one is a child of the window, so draw and destroy have no step
  // of their own for it.
  if (career) {
    const std::uint32_t goal_prompt = gate::prompt_window_from(memory, screen.services, kGoalPromptKey,
                                                               kGoalPromptText, font_b, 75, 106, -1, -1);
    set_word_at(memory, object + kGoalPrompt, goal_prompt);
    windows.window_add(object, goal_prompt);
  }
  set_word_at(memory, object + kState, word(kBrowsing));
  set_byte_at(memory, object + kDone, 0);
  set_word_at(memory, object + kParkMenu, 0);
  // No choice yet: a quit before one answers "back", not level 0.
  set_word_at(memory, object + kResult, word(kBack));

  // Runs only now that every widget and state field it could touch has been stored.
  change_level(object, 0);
  // Closes the spool work opened by the reset near the top; the banners are made between the two
  // calls.
  screen.engine(kSpoolForceFinalize, {global_word(memory, kSpooler)});
  return object;
}

// The font object must already be constructed, and the named font must be among those run has
// loaded. Returning the same address lets the caller pass it straight on to apply_font_style.
std::uint32_t LevelSelect::copy_font(std::uint32_t font_object, std::uint32_t name) {
  screen.menus->copy_font_fields(font_object, screen.find_font(name));
  return font_object;
}

// The result is copied out on every call, finished or not, so the caller's slot is current even
// when the loop ends another way. The done byte is reduced to 0 or 1.
std::uint32_t LevelSelect::step(std::uint32_t object, std::uint32_t out) {
  set_word_at(screen.memory, out, word_at(screen.memory, object + kResult));
  return byte_at(screen.memory, object + kDone) != 0 ? 1 : 0;
}

// There are three cases: a park menu in mode 1 is run alone, a park menu in another mode is run
// after the prompts, and without one the prompts, the window and the background are drawn. The
// park menu's update is called from here, so a second draw in a frame would also advance it twice.
void LevelSelect::draw(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t park_menu = word_at(memory, object + kParkMenu);
  // The memory-card park menu takes the whole screen.
  if (park_menu != 0 && word_at(memory, park_menu + kParkMenuMode) == 1) {
    screen.engine(kParkMenuUpdate, {park_menu});
    return;
  }
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t prompt = word_at(memory, object + kPrompts + 4 * i);
    if (prompt != 0) screen.menus->vcall_item("element_draw", prompt, element::kSlotDraw, {0, 0});
  }
  if (park_menu != 0) {
    screen.engine(kParkMenuUpdate, {park_menu});
    return;
  }
  screen.windows->window_draw(object, 0, 0);
  screen.draw_background(word_at(memory, object + kBackground));
}

// Takes the object apart but leaves its block to the caller. Banners, globe and the other window
// children are not deleted one by one here; the object only deletes what it never added to the
// window.
void LevelSelect::destroy(std::uint32_t object) {
  auto& memory = screen.memory;
  set_word_at(memory, object, kObjectVtable);
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t prompt = word_at(memory, object + kPrompts + 4 * i);
    // The argument 1 is the delete flag that scalar_delete also tests: destroy the element and
    // free its block.
    if (prompt != 0) screen.menus->vcall_item("virtual_delete", prompt, element::kSlotDelete, {1});
  }
  const std::uint32_t background = word_at(memory, object + kBackground);
  if (background != 0) {
    // Two steps for the sprite: its own teardown first, then the release of its block.
    screen.engine(kSpriteDestroy, {background});
    screen.services.note("crt_delete", {background}, {});
  }
  const std::uint32_t park_menu = word_at(memory, object + kParkMenu);
  if (park_menu != 0) screen.menus->vcall_item("virtual_delete", park_menu, element::kSlotDelete, {1});
  // The reverse of their construction, and after the prompts, which were given the address of font
  // B. The base window goes last.
  for (const std::uint32_t font : {kFontD, kFontC, kFontB, kFontA}) screen.font_destroy(object + font);
  screen.windows->window_destroy(object);
}

// Bit 0 of flags decides whether the block is freed too. With it set, the returned address is only
// a number and must not be read through.
std::uint32_t LevelSelect::scalar_delete(std::uint32_t object, std::uint32_t flags) {
  destroy(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

}  // namespace plankrun::runtime::frontend

// The deck shop screen: its callback record, its entry from the front-end
// main loop and its run, with the set-up of the shop's words, the frame loop
// at 30 frames a second over the equip window and the clean-up.
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

constexpr std::uint32_t kExitCallback = 0x444580;     // EquipSelect_ExitCallback
constexpr std::uint32_t kScreenCall = 0x444590;       // EquipSelect_ScreenCall
constexpr std::uint32_t kWindowConstruct = 0x444980;  // EquipWindow_Construct

constexpr std::uint32_t kEntryLog = 0x52B6BC;
constexpr std::uint32_t kArchiveA = 0x52B6AC;
constexpr std::uint32_t kArchiveB = 0x52B6A0;
// Address of a word that holds the manager; run reads the word and passes its value on.
constexpr std::uint32_t kPreManager = 0x56B834;

constexpr std::uint32_t kUpdateSky = 0x42FC70;            // Db_UpdateSky
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390;  // PSX_FreeUnusedMaterials
constexpr std::uint32_t kClearSourceLookup = 0x48A420;    // Palette_ClearSourceLookup
constexpr std::uint32_t kOptionsNothingH = 0x489490;      // Options_NothingH
constexpr std::uint32_t kEmpty8730 = 0x4E8730;            // PsxStub_ReturnZero_004e8730
constexpr std::uint32_t kClearTriggers = 0x489670;        // Pad_ClearTriggers
constexpr std::uint32_t kPreUnload = 0x4A9330;            // PRE_Unload
constexpr std::uint32_t kStopFade = 0x4C8F30;             // Utils_StopFade
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;     // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;      // FrameRate_Update
constexpr std::uint32_t kUpdateMenuSound = 0x418150;      // Front_UpdateMenuSound
constexpr std::uint32_t kFlipClear = 0x4304B0;            // Db_FlipClear
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;    // CalcPolyBufferEnd
constexpr std::uint32_t kUpdateActions = 0x489A10;        // Input_UpdateActionStates
constexpr std::uint32_t kEmpty8740 = 0x4E8740;            // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kPause = 0x4C9300;                // Pause
constexpr std::uint32_t kDisplayDraw = 0x430510;          // Db_DisplayDraw
constexpr std::uint32_t kPollHost = 0x466C00;             // PollHost
constexpr std::uint32_t kQuitCombo = 0x452D30;            // Front_QuitCombo

// The frame wait lasts until the tick counter is this far past the last frame's stamp.
constexpr std::uint32_t kTicksPerFrame = 2;
// Deliveries the frame wait makes before it counts as a clock that never
// advances (a replay with no tick values queued).
constexpr std::uint64_t kFrameWaitLimit = std::uint64_t{1} << 16;

// Widens a saved byte with its sign, so 0xFF becomes -1 and not 255.
std::int32_t signed_byte(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::int8_t>(byte_at(memory, address));
}

}  // namespace

// Fills just the words at 0 and 12 of the record; its other words keep what they held.
void EquipSelect::init_callbacks(std::uint32_t record) {
  set_word_at(screen.memory, record + 0, kExitCallback);
  set_word_at(screen.memory, record + 12, kScreenCall);
}

// Unpacks two consecutive argument words, mode then player, and delivers the answer twice: in the
// result word for the caller in guest memory, and as the return value.
std::int32_t EquipSelect::screen_call(std::uint32_t arguments, std::uint32_t result) {
  const auto mode = static_cast<std::int32_t>(word_at(screen.memory, arguments));
  const auto player = static_cast<std::int32_t>(word_at(screen.memory, arguments + 4));
  const std::int32_t answer = run(mode, player);
  set_word_at(screen.memory, result, static_cast<std::uint32_t>(answer));
  return answer;
}

// Sets up the shop's global words, builds the window, runs frames until the window step or the
// quit combination ends them, then undoes the set-up. The answer travels through kResultWord,
// which the window step is given by address.
std::int32_t EquipSelect::run(std::int32_t mode, std::int32_t player) {
  auto& memory = screen.memory;
  const auto who = static_cast<std::uint32_t>(player);

  // The active slot has to be set first, because the character stored on the next line is asked
  // for through it.
  skaters->set_active_slot(global_word(memory, kCurrentPlayer));
  set_global_word(memory, kShopCharacter, static_cast<std::uint32_t>(skaters->current_character()));
  set_global_word(memory, kShopPlayer, who);
  log_line(kEntryLog);
  // Kept because the word is zeroed below. Both ways out, the failed allocation and the normal
  // end, put this value back.
  const std::uint32_t sky = global_word(memory, kSkyColour);
  // Only mode 1 opens the shop for buying; any other value clears the flag.
  set_global_byte(memory, kBuyingMode, mode == 1 ? 1 : 0);
  // The player's saved choices are single bytes, one per player, widened with their sign into the
  // shop's working words. The truck is kept as the opening one.
  set_global_word(memory, kDeckOwner, static_cast<std::uint32_t>(signed_byte(memory, kSavedDeckSet + who)));
  set_global_word(memory, kDeckIndex, static_cast<std::uint32_t>(signed_byte(memory, kSavedDeckIndex + who)));
  set_global_word(memory, kOpeningTruck, static_cast<std::uint32_t>(signed_byte(memory, kSavedTruck + who)));
  // The zero goes in before the sky update, so that the update already finds it.
  set_global_word(memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  screen.engine(kFreeUnusedMaterials);
  screen.engine(kClearSourceLookup);
  screen.engine(kOptionsNothingH);
  screen.engine(kEmpty8730, {kScratchLine, 0x80, 0, 0});
  // These three fonts are unloaded on both ways out, so a font added here needs an unload in both
  // places.
  screen.font_load(kFontA);
  screen.font_load(kFontB);
  screen.font_load(kFontC);

  // The frame loop steps, updates and draws the window every frame: without
  // it there is no shop to run.
  const std::uint32_t window = screen.operator_new(kWindowSize);
  // The clean-up is done by hand before the throw, since the code at the end of the function is
  // not reached from here.
  if (window == 0) {
    set_global_word(memory, kSkyColour, sky);
    screen.font_unload(kFontB);
    screen.font_unload(kFontA);
    screen.font_unload(kFontC);
    throw RetailFailure("operator new gave no block for the equip window in EquipSelect_Run");
  }
  // A nonzero routed sends the construction through the engine's routine; otherwise this class
  // builds the window itself. Both work on the block allocated above.
  if (screen.routed != 0) {
    screen.engine(kWindowConstruct, {window});
  } else {
    window_construct(window);
  }
  screen.engine(kClearTriggers, {kPad1});
  screen.engine(kClearTriggers, {kPad2});
  const std::uint32_t manager = global_word(memory, kPreManager);
  screen.engine(kPreUnload, {manager, kArchiveA});
  screen.engine(kPreUnload, {manager, kArchiveB});
  screen.scratch_line({});
  // The result starts at -1, and that is what run returns if the loop ends before anything else is
  // stored there, for instance through the quit combination.
  set_global_word(memory, kResultWord, 0xFFFFFFFF);
  screen.engine(kStopFade);

  // Each frame steps the window first, then updates and draws it, then waits for its time and
  // shows the picture. The clock and input calls keep their places around these steps.
  for (;;) {
    screen.game_frame_tick();
    screen.engine(kUpdateFrameClock);
    screen.engine(kFrameRateUpdate);
    screen.engine(kUpdateMenuSound);
    // A nonzero step ends the shop at once, without drawing another frame; the flip after the loop
    // still runs.
    if (window_step(window, kResultWord) != 0) break;
    screen.engine(kFlipClear);
    screen.engine(kCalcPolyBufferEnd);
    screen.engine(kUpdateActions);
    vcall("element_update", window, kSlotUpdate);
    window_draw(window);
    screen.engine(kEmpty8740, {0});
    screen.engine(kPause, {1});
    // Made anew each frame, so the limit counts the deliveries of one wait and not those of the
    // whole visit.
    BoundedLoop wait("EquipSelect_Run", "the wait for the frame time", kFrameWaitLimit);
    // With a stamp of 100 the wait ends once the counter reaches 102. The tick call inside the
    // loop gives the counter its chance to advance; without it the loop could run into its limit.
    while (global_word(memory, kTickCounter) < global_word(memory, kFrameStamp) + kTicksPerFrame) {
      wait.step();
      screen.game_frame_tick();
    }
    // The stamp takes the counter's real value, not the old stamp plus 2. After a slow frame that
    // ends at 107 the next one waits for 109, so lost time is not made up by hurried frames.
    set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
    screen.engine(kDisplayDraw);
    screen.engine(kPollHost);
    // Only the low byte of the answer counts, so 0x100 would be taken as no.
    if ((screen.engine_value(kQuitCombo) & 0xFF) != 0) break;
  }

  screen.engine(kFlipClear);
  set_global_word(memory, kSkyColour, sky);
  // The window goes through its own delete slot while the shop's fonts are still loaded; they are
  // unloaded only afterwards.
  vcall("virtual_delete", window, kSlotDelete, {1});
  screen.font_unload(kFontB);
  screen.font_unload(kFontA);
  screen.font_unload(kFontC);
  // Read last, so it reports whatever the window left in the result word.
  return global_int(memory, kResultWord);
}

}  // namespace plankrun::runtime::frontend

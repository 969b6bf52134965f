// The main menu screen: its entry, its own frame loop at 30 frames a second
// over the main menu window, and the calls the menu's objects make.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/main_menu/main_menu.h"
#include "runtime/frontend/main_menu/main_menu_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace mainmenu;

constexpr std::uint32_t kUpdateSky = 0x42FC70;             // Db_UpdateSky
constexpr std::uint32_t kFreeUnusedMaterials = 0x4B2390;   // PSX_FreeUnusedMaterials
constexpr std::uint32_t kClearSourceLookup = 0x48A420;     // Palette_ClearSourceLookup
constexpr std::uint32_t kOptionsNothingH = 0x489490;       // Options_NothingH
constexpr std::uint32_t kGameFrameTick = 0x4F7CE0;         // Game_FrameTick
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;      // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;       // FrameRate_Update
constexpr std::uint32_t kKeyDown = 0x4E41B0;               // PCInput_KeyDown
constexpr std::uint32_t kCalcPolyBufferEnd = 0x466BE0;     // CalcPolyBufferEnd
constexpr std::uint32_t kQuitCombo = 0x452D30;             // Front_QuitCombo

constexpr std::uint32_t kClickByte = 0x6A1415;  // set by the mouse on the first prompt
constexpr std::uint32_t kQuitKey = 16;
constexpr std::uint32_t kQuitAnswer = 255;
constexpr std::uint32_t kNoAnswer = 0xFFFFFFFF;
constexpr std::uint32_t kBackSound = 147;

// The trigger bytes the scripted frame clock fills, in the script's order:
// Cross, Start and Triangle of the first pad, then of the second.
constexpr std::uint32_t kScriptedTriggers[6] = {0x56B029, 0x56B0D9, 0x56AFF9, 0x56B195, 0x56B245, 0x56B165};

// Deliveries the frame wait makes before it counts as a clock that never
// advances (a replay with no tick values queued).
constexpr std::uint64_t kFrameWaitLimit = std::uint64_t{1} << 16;

// A word the caller left out reads as 0, so a card delete sent without words destroys the window
// but does not free it.
std::uint32_t argument(const std::vector<std::uint32_t>& words, std::size_t i) {
  return i < words.size() ? words[i] : 0;
}

}  // namespace

void MainMenu::run_wrapper(std::uint32_t /*unused*/, std::uint32_t result) {
  set_word_at(screen.memory, result, run());
}

// Each frame delivers the clock and input, then tests the quit key or click, the window's poll and
// the quit combination, and only then draws and waits. Each of these tests can end the loop, and
// all share the cleanup after it. The answer is kept in a local because the window is deleted
// before the return.
std::uint32_t MainMenu::run() {
  auto& memory = screen.memory;
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  screen.engine(kFreeUnusedMaterials);
  screen.engine(kClearSourceLookup);
  screen.engine(kOptionsNothingH);

  const std::uint32_t window = screen.operator_new(kWindowSize);
  if (window == 0) throw RetailFailure("operator new gave no block for the main menu window in MainMenu_Main");
  window_construct(window);
  clear_pad_triggers(screen);

  std::uint32_t answer = kNoAnswer;
  // Starts the first frame's wait from the present tick; an old stamp could let the first
  // end_frame pass with no wait.
  set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
  for (;;) {
    frame_tick();
    poll_input();
    screen.engine(kFrameRateUpdate);
    if ((screen.engine_value(kKeyDown, {kQuitKey}) & 0xFF) != 0 || global_byte(memory, kClickByte) != 0) {
      screen.sfx(kBackSound);
      // Cleared so that one click counts once and is not still set when the menu is next run.
      set_global_byte(memory, kClickByte, 0);
      answer = kQuitAnswer;
      break;
    }
    screen.engine(kUpdateMenuSound);
    screen.engine(kFlipClear);
    screen.engine(kCalcPolyBufferEnd);
    screen.engine(kUpdateActions);
    // Polled before the update, so a taken choice leaves with no further update or draw of the
    // window.
    if (poll_to(window, [&answer](std::uint32_t taken) { answer = taken; }) != 0) break;
    vcall_window("title_update", window, kSlotUpdate);
    if ((screen.engine_value(kQuitCombo) & 0xFF) != 0) break;
    // Called directly because vcall_window has no case for the main window's draw slot and would
    // only send a note.
    window_draw(window);
    end_frame();
  }

  set_global_word(memory, kSkyColour, sky);
  vcall_window("virtual_delete", window, kSlotDelete, {1});
  return answer;
}

void MainMenu::end_frame() {
  auto& memory = screen.memory;
  screen.engine(kEmpty8740, {0});
  screen.engine(kPause, {1});
  BoundedLoop wait("the main menu's frame loop", "the wait for the frame time", kFrameWaitLimit);
  // With a stamp of 100 the loop ticks until the counter reads 102; a frame that already took two
  // ticks or more does not wait. The sum wraps: a stamp of 0x7FFFFFFE gives a negative limit, so a
  // counter still at that value is not held at all.
  while (global_int(memory, kTickCounter) < wrap_add(global_int(memory, kFrameStamp), kTicksPerFrame)) {
    wait.step();
    frame_tick();
  }
  // The stamp takes the counter's real value, not the old stamp plus 2, so late frames are not
  // made up: a counter of 105 sets the next limit to 107.
  set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
  screen.engine(kDisplayDraw);
  screen.engine(kPollHost);
}

void MainMenu::frame_tick() { set_global_word(screen.memory, kTickCounter, screen.engine_value(kGameFrameTick)); }

void MainMenu::poll_input() {
  screen.engine(kUpdateFrameClock);
  if (screen.services.host != nullptr) return;
  const std::string name = engine_name(kUpdateFrameClock);
  // Six values are drawn per call in the table's order, whatever the screen is doing, so a script
  // must supply all six for each frame.
  for (const std::uint32_t trigger : kScriptedTriggers) {
    set_global_byte(screen.memory, trigger, screen.services.value(name, 0) & 0xFF);
  }
}

// The object's vtable word and the slot decide which routine runs; the name matters only for calls
// that match no case and go out as a note.
void MainMenu::vcall_window(const std::string& name, std::uint32_t object, std::uint32_t slot,
                            const std::vector<std::uint32_t>& words) {
  const std::uint32_t vtable = word_at(screen.memory, object);
  if (vtable == kWindowVtable && slot == kSlotUpdate) return window_update(object);
  if (vtable == kWindowVtable && slot == kSlotDelete) {
    window_delete(object, argument(words, 0));
    return;
  }
  if (vtable == kCardVtable && slot == kSlotDraw) {
    return card_draw(object, static_cast<std::int32_t>(argument(words, 0)),
                     static_cast<std::int32_t>(argument(words, 1)));
  }
  if (vtable == kCardVtable && slot == kSlotUpdate) return card_update(object);
  if (vtable == kCardVtable && slot == kSlotDelete) {
    card_delete(object, argument(words, 0));
    return;
  }
  // The object leads the words, so a delete goes out as the object and then 1, the same form
  // card_destroy uses for its text box.
  std::vector<std::uint32_t> sent{object};
  sent.insert(sent.end(), words.begin(), words.end());
  screen.services.note(name, std::move(sent), {});
}

}  // namespace plankrun::runtime::frontend

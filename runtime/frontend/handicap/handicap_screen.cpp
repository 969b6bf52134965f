// The handicap screen: its entry and its frame loop over the handicap window,
// paced by the host's frame wait, with the two handicaps logged at the end.
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/screen_entry.h"
#include "runtime/frontend/framework/front_frame_steps.h"
#include "runtime/frontend/handicap/handicap_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_int;
using core::views::global_word;
using core::views::set_global_word;
using core::views::set_word_at;

constexpr std::uint32_t kExitCallback = 0x454EA0;  // Handicap_ExitCallback
constexpr std::uint32_t kScreenCall = 0x454EB0;    // Handicap_ScreenCall

constexpr std::uint32_t kSkyColour = 0x56114C;
// Both names must be loaded before window_construct runs, because the window and its panels look
// their fonts up by these same two addresses.
constexpr std::uint32_t kFontNames[2] = {0x526ACC, 0x52544C};
// The second pad block follows the first by 364 bytes, the stride that panel_poll uses to find a
// player's triggers.
constexpr std::uint32_t kPads[2] = {0x56AFF8, 0x56B164};
constexpr std::uint32_t kHandicaps = 0x56A2F0;  // a signed word per player
constexpr std::uint32_t kLogFormats[2] = {0x52D8BC, 0x52D8A8};

constexpr std::uint32_t kUpdateSky = 0x42FC70;         // Db_UpdateSky
constexpr std::uint32_t kClearTriggers = 0x489670;     // Pad_ClearTriggers
constexpr std::uint32_t kStopFade = 0x4C8F30;          // Utils_StopFade
constexpr std::uint32_t kFlipClear = 0x4304B0;         // Db_FlipClear
constexpr std::uint32_t kUpdateActions = 0x489A10;     // Input_UpdateActionStates
constexpr std::uint32_t kQuitCombo = 0x452D30;         // Front_QuitCombo
constexpr std::uint32_t kDisplayDraw = 0x430510;       // Db_DisplayDraw
constexpr std::uint32_t kPollHost = 0x466C00;
constexpr std::uint32_t kCheckForLeaks = 0x46F480;     // SuperMem_CheckForLeaks

// The window's routines, for the screen switched to calls by address.
constexpr std::uint32_t kWindowStep = 0x455E90;    // HandicapWindow_Step
constexpr std::uint32_t kWindowUpdate = 0x4AC730;  // Window_Update
constexpr std::uint32_t kWindowDraw = 0x455E10;    // HandicapWindow_Draw
constexpr std::uint32_t kWindowDelete = 0x455D20;  // HandicapWindow_ScalarDelete

// These must stay equal to kReady and kLeave in handicap_window.cpp, since run compares them with
// the answer of window_step.
constexpr std::uint32_t kBothReady = 1, kLeave = 2;
constexpr std::uint32_t kBack = 0xFFFFFFFF;

}  // namespace

void HandicapScreen::init_callbacks(std::uint32_t record) {
  fill_screen_callbacks(screen.memory, record, kExitCallback, kScreenCall);
}

std::uint32_t HandicapScreen::screen_call(std::uint32_t /*unused*/, std::uint32_t result) {
  return answer_screen_call(screen.memory, result, run());
}

std::uint32_t HandicapScreen::run() {
  auto& memory = screen.memory;
  // Read once, so a window is stepped, drawn and destroyed by the same set of routines for the
  // whole run.
  const bool routed = screen.routed != 0;
  // The old colour is kept across the loop and written back after it; the zero holds just while
  // this screen runs.
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  for (const std::uint32_t name : kFontNames) screen.font_load(name);

  const std::uint32_t window = screen.operator_new(kWindowSize);
  if (window == 0) throw RetailFailure("operator new gave no block for the handicap window in Handicap_Run");
  window_construct(window);
  // Drops presses left over from the previous screen, which panel_poll would otherwise take as a
  // confirm or a leave on the first frame.
  for (const std::uint32_t pad : kPads) screen.engine(kClearTriggers, {pad});
  screen.engine(kStopFade);

  std::uint32_t step = 0;
  for (;;) {
    begin_front_frame(screen);
    set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
    screen.engine(kFlipClear);
    screen.engine(kUpdateActions);

    // The step comes before update and draw, so the frame that ends the screen is neither updated
    // nor drawn.
    step = routed ? screen.engine_value(kWindowStep, {window}) : window_step(window);
    if (step == kBothReady || step == kLeave) break;
    // Just the low byte of the answer counts. On this exit step still holds 0, so run returns 0,
    // as it does when both players confirm.
    if ((screen.engine_value(kQuitCombo) & 0xFF) != 0) break;

    if (routed) {
      screen.engine(kWindowUpdate, {window});
      screen.engine(kWindowDraw, {window, 0, 0});
    } else {
      screen.windows->window_update(window);
      window_draw(window, 0, 0);
    }
    idle_front_frame(screen);
    // The host answers once the next frame is due, with the frame clock's tick.
    screen.services.note("clock_wait", {}, {});
    // The new tick is stored at the end of a frame and becomes the frame stamp at the top of the
    // next one.
    set_global_word(memory, kTickCounter, screen.services.value("clock_wait", 0));
    screen.engine(kDisplayDraw);
    screen.engine(kPollHost);
  }

  set_global_word(memory, kSkyColour, sky);
  if (routed) {
    // Flag 1 asks for the block to be freed too, which the other branch does with its own
    // operator_delete call.
    screen.engine(kWindowDelete, {window, 1});
  } else {
    window_destroy(window);
    screen.operator_delete(window);
  }
  // The fonts go after the window, whose font objects were filled from them.
  for (const std::uint32_t name : kFontNames) screen.font_unload(name);
  screen.engine(kCheckForLeaks);
  for (std::uint32_t player = 0; player < 2; ++player) {
    // Read as signed and passed as raw bits: a handicap of -3 reaches the log as 0xFFFFFFFD.
    const auto handicap = static_cast<std::uint32_t>(global_int(memory, kHandicaps + 4 * player));
    screen.services.note("printf_log", {kLogFormats[player], handicap}, {});
  }
  return step == kLeave ? kBack : 0;
}

}  // namespace plankrun::runtime::frontend

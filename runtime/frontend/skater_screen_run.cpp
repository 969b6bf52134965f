/*
 * Brackets the run of a skater screen: open prepares the spool, player, sky and fonts, settle
 * clears the triggers of both pads and stops the fade, and close takes the set-up down again. The
 * sky word returned by open must be handed to close, together with the same font list, because
 * nothing is kept here between the calls. Close also turns the screen's answer into its own
 * result.
 */
#include "runtime/frontend/skater_screen_run.h"

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_page_layout.h"

namespace plankrun::runtime::frontend::skaterrun {

namespace {

using core::views::global_word;
using core::views::set_global_word;

constexpr std::uint32_t kResetSpool = 0x423BD0, kUpdateSky = 0x42FC70, kClearTriggers = 0x489670;
constexpr std::uint32_t kStopFade = 0x4C8F30, kLeakCheck = 0x46F480;
constexpr std::uint32_t kSkyColour = 0x56114C;
constexpr int kBackedOut = 2;

}  // namespace

std::uint32_t open(ScreenKit& screen, std::span<const std::uint32_t> fonts, const std::function<void()>& choose_player) {
  screen.engine(kResetSpool);
  choose_player();
  const std::uint32_t sky = global_word(screen.memory, kSkyColour);
  set_global_word(screen.memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  for (const std::uint32_t name : fonts) screen.font_load(name);
  return sky;
}

void settle(ScreenKit& screen) {
  screen.engine(kClearTriggers, {createpage::kPad1});
  screen.engine(kClearTriggers, {createpage::kPad1 + createpage::kPadSize});
  screen.engine(kStopFade);
}

std::uint32_t close(ScreenKit& screen, std::uint32_t sky, std::span<const std::uint32_t> fonts, std::uint32_t object,
                    const std::function<void(std::uint32_t)>& destroy, int answer) {
  set_global_word(screen.memory, kSkyColour, sky);
  // The object is destroyed before its memory is freed; a null object skips both steps.
  if (object != 0) {
    destroy(object);
    screen.operator_delete(object);
  }
  for (const std::uint32_t name : fonts) screen.font_unload(name);
  screen.engine(kLeakCheck);
  screen.engine(kResetSpool);
  // An answer of 2 gives 0xFFFFFFFF, which is -1 as a signed word; other answers give 0.
  return answer == kBackedOut ? 0xFFFFFFFFu : 0u;
}

}  // namespace plankrun::runtime::frontend::skaterrun

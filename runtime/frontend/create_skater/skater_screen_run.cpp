/*
 * Brackets a screen run without keeping any state of its own. The sky colour that open returns
 * must be handed to close, along with the same font list, or the two ends no longer match. Between
 * them the caller builds its object, calls settle and runs its frames.
 */
#include "runtime/frontend/create_skater/skater_screen_run.h"

#include "runtime/frontend/framework/select_screen.h"

namespace plankrun::runtime::frontend::skaterrun {

namespace {

constexpr std::uint32_t kResetSpool = 0x423BD0, kStopFade = 0x4C8F30, kLeakCheck = 0x46F480;

}  // namespace

std::uint32_t open(ScreenKit& screen, std::span<const std::uint32_t> fonts, const std::function<void()>& choose_player) {
  screen.engine(kResetSpool);
  choose_player();
  const std::uint32_t sky = SelectScreen(screen).clear_sky();
  for (const std::uint32_t name : fonts) screen.font_load(name);
  return sky;
}

void settle(ScreenKit& screen) {
  SelectScreen(screen).clear_pads();
  screen.engine(kStopFade);
}

std::uint32_t close(ScreenKit& screen, std::uint32_t sky, std::span<const std::uint32_t> fonts, std::uint32_t object,
                    const std::function<void(std::uint32_t)>& destroy, int answer) {
  SelectScreen(screen).restore_sky(sky);
  // The callback tears down only the object's contents, since the block itself is freed here; a
  // callback that freed it too would free it twice.
  if (object != 0) {
    destroy(object);
    screen.operator_delete(object);
  }
  for (const std::uint32_t name : fonts) screen.font_unload(name);
  screen.engine(kLeakCheck);
  screen.engine(kResetSpool);
  return SelectScreen::run_answer(answer);
}

}  // namespace plankrun::runtime::frontend::skaterrun

#pragma once
// The opening and closing of a front-end screen run that shows the turning
// skater over an empty sky (the trick screen and the stat editor): the spool
// reset, the sky colour saved and cleared, the screen's fonts loaded, and
// after the run everything put back in the reverse order.

#include <cstdint>
#include <functional>
#include <span>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend::skaterrun {

// The spool reset, the screen's player chosen (`choose_player`), the sky
// colour cleared (its update asked) and the fonts loaded; the sky colour it
// had, for `close`.
std::uint32_t open(ScreenKit& screen, std::span<const std::uint32_t> fonts, const std::function<void()>& choose_player);

// Once the screen's object is made: both pads' triggers cleared and the fade
// stopped.
void settle(ScreenKit& screen);

// The sky colour put back, the object (when there is one) destroyed and
// freed, the fonts unloaded, the leak check and the spool reset; the run's
// answer: -1 when the screen was backed out of (2), else 0.
std::uint32_t close(ScreenKit& screen, std::uint32_t sky, std::span<const std::uint32_t> fonts, std::uint32_t object,
                    const std::function<void(std::uint32_t)>& destroy, int answer);

}  // namespace plankrun::runtime::frontend::skaterrun

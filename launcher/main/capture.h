#pragma once
// The key and pad capture of the binding and hotkey editors, fed from the
// window loop's events.

#include <cstdint>

union SDL_Event;

namespace bowlside2 {

class App;

// How long pad navigation stays off after a captured pad press.
inline constexpr std::uint64_t kPadCooldownMs = 400;

// Offers an event to the running capture; true when the capture took it (it
// then goes no further). `now_ms` is the interface clock.
bool offer_to_capture(App& app, const SDL_Event& event, std::uint64_t now_ms);

}  // namespace bowlside2

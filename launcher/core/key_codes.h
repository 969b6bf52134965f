#pragma once
// Key codes as the standalone reports them to the game: the key pressed while
// a binding is captured, and the set of codes that can ever be reported.

#include <cstdint>

namespace bowlside2 {

// The game's key code for an SDL keyboard scancode (a USB usage); 0 for a
// scancode of 0 or below and for one the standalone's key table lacks.
std::uint8_t key_code_from_scancode(std::int32_t scancode);

// True when the standalone can report this key code to the game: some usage
// 0..255 gives it. Code 0 never is.
bool producible(std::uint8_t code);

}  // namespace bowlside2

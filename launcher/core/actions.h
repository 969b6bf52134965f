#pragma once
// The 14 game actions that keys are bound to. The first ten are also the pad
// actions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bowlside2 {

struct Action {
  std::string_view key;    // the entry key in the [KEYBOARD] and [JOYPAD] sections
  std::string_view label;  // the text shown to the user
};

inline constexpr std::size_t kActionCount = 14;
inline constexpr std::size_t kPadActionCount = 10;

inline constexpr std::array<Action, kActionCount> kActions = {{
    {"JUMP", "Ollie"},
    {"GRIND", "Grind"},
    {"GRAB", "Grab"},
    {"KICK", "Flip"},
    {"SPINLEFT", "Spin Left"},
    {"NOLLIE", "Nollie"},
    {"SPINRIGHT", "Spin Right"},
    {"SWITCH", "Switch"},
    {"PAUSE", "Pause"},
    {"CAMERA", "Camera"},
    {"UP", "Up"},
    {"DOWN", "Down"},
    {"LEFT", "Left"},
    {"RIGHT", "Right"},
}};

inline constexpr std::size_t kPauseAction = 8;
inline constexpr std::size_t kCameraAction = 9;

// The index of the action whose key equals `text` ignoring ASCII case, or
// `kActionCount` (14) when none does.
std::size_t action_index(std::string_view text);

}  // namespace bowlside2

#pragma once
// The key and pad bindings of the game's actions.

#include <array>
#include <cstdint>

#include "launcher/core/actions.h"

namespace bowlside2 {

inline constexpr std::size_t kSlotCount = 3;

// The three key slots of one action; a key code per slot, 0 for empty.
using Chord = std::array<std::uint8_t, kSlotCount>;

struct Bindings {
  std::array<Chord, kActionCount> keys{};         // one chord per action, in `kActions` order
  std::array<std::int32_t, kPadActionCount> pad{};  // pad button per pad action, -1 for none

  bool operator==(const Bindings&) const = default;
};

}  // namespace bowlside2

#pragma once
// The reset of the on-screen trick tips' 276-byte state block.

#include <array>
#include <cstdint>

#include "shared/tricks/retail_image.h"

namespace plankrun::runtime {

inline constexpr std::uint32_t kTrickTipStateSize = 276;

// The state words the reset clears, in the order it clears them.
inline constexpr std::array<std::uint32_t, 33> kResetWords = {
    88,  92,  96,  216, 220, 224, 228, 232, 236, 240, 244, 248, 252, 256, 264, 160, 144,
    148, 152, 156, 164, 168, 172, 176, 180, 184, 188, 192, 196, 200, 204, 212, 268};

struct TrickTipState {
  RetailImage image;  // the host copy of the state block
};

// Clears the words of kResetWords in order and sets the byte at +272 to 1. A
// state too short for a word throws "retail image write" with the words before
// it already cleared.
void trick_tips_reset(TrickTipState& state);

}  // namespace plankrun::runtime

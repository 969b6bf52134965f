#pragma once
// The end-of-run words and the skaters' rest test shared by the countdown
// and the gameplay update.

#include <cstdint>

#include "runtime/core/guest_words.h"

namespace plankrun::runtime::core::run_end {

inline constexpr std::uint32_t kRunOver = 0x568658;
inline constexpr std::uint32_t kCountdown = 0x568818;  // retail frames, 80 at the event
inline constexpr std::uint32_t kCameraStep = 0x568610;
inline constexpr std::uint32_t kFrameCount = 0x56A940;
inline constexpr std::uint32_t kHorseMode = 7;

inline constexpr std::uint32_t kPhysicsState = 0x30B8;
inline constexpr std::uint32_t kSkaterBusy = 0x2DD4;

// A skater waiting for the end of the run: physics state 7, or state 0 with
// nothing under way.
inline bool waits_for_start(const GuestWords& g, std::uint32_t skater) {
  const std::uint32_t state = g.u32(skater + kPhysicsState);
  return state == 7 || (state == 0 && g.u32(skater + kSkaterBusy) == 0);
}

}  // namespace plankrun::runtime::core::run_end

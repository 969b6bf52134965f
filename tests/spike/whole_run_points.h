#pragma once
// The points of the synthetic level's whole run (the holds of
// whole_run_script, the game's autokick off, at the game's 30 frames a
// second): the rail grind's, landed as a combo of its own, then the
// kickflip's off the ramp's top. The whole-run case proves them poll by
// poll; the launcher's road finds them on its record pages.

#include <cstdint>

namespace plankrun::testing {

inline constexpr std::uint32_t kWholeRunGrindPoints = 340;
inline constexpr std::uint32_t kWholeRunKickflipPoints = 120;
inline constexpr std::uint32_t kWholeRunScore = kWholeRunGrindPoints + kWholeRunKickflipPoints;

}  // namespace plankrun::testing

#pragma once
// The atmosphere's record of each of the game's thirteen levels: the hour it
// is lit for, whether it is indoors, how far the hour recolours its
// background and fog, whether it has clouds, and its light tint.

#include <array>
#include <cstdint>

namespace plankrun::runtime::atmosphere {

struct LevelInfo {
  float default_hour = 12.5F;  // lit for this hour when the state has none
  bool indoor = true;          // no sky, no weather on surfaces, half-strength colours
  float sky_blend = 0;         // 0..1 of the hour's key colours in clear and fog colours
  bool clouds = false;         // has the cloud layer
  std::array<float, 3> tint{1, 1, 1};  // multipliers of the hour's light colour
};

inline constexpr std::int32_t kLevels = 13;

// The level's record; the fallback (12.5, indoor, no blend, no clouds, tint
// 1) for a level number outside 0..12.
LevelInfo level_info(std::int32_t level);

}  // namespace plankrun::runtime::atmosphere

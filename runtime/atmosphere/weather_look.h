#pragma once
// What the weather does to the picture, the shadows, the daylight and the
// open ground.

#include <cstdint>

#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/atmosphere/lighting_records.h"

namespace plankrun::runtime::atmosphere {

struct WeatherLook {
  float cloud = 0;      // how overcast, 0..1
  float dim = 0;        // light taken away
  float grey = 0;       // colour taken away
  float haze = 0;       // least fog amount
  float glare = 0;      // extra brightness of snow
  float fog_scale = 1;  // multiplier of the fog distance
  std::int32_t kind = 0;  // 0 nothing falls, 1 rain, 2 snow
};

WeatherLook weather_look(const State& state);
// The factor the game's shadows are drawn with (1 unchanged; 1 indoors).
float shadow_strength(const State& state, std::int32_t level);
// 0..1 from the sun's elevation at the state's hour, or the level's own.
float daylight(const State& state, std::int32_t level);
// How wet and snowy the open ground tends to be in this weather.
Surface surface_target(const State& state, std::int32_t level);
// The ground moved towards its target over the seconds (at most 1); on a new
// level (jump) at once, snow at 0.6 of its target.
Surface surface_step(const State& state, std::int32_t level, Surface current, float seconds, bool jump);

}  // namespace plankrun::runtime::atmosphere

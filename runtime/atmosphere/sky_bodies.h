#pragma once
// Where the sun, the moon and the stars stand at an hour, the moon's phase
// on a date, and how far the lamps are lit.

#include <array>
#include <cstdint>

namespace plankrun::runtime::atmosphere {

struct SkyBodies {
  std::array<float, 3> sun{};   // unit direction from the viewer; y points down
  std::array<float, 3> moon{};
  float sun_elevation = 0;      // degrees
  float moon_elevation = 0;
  float stars = 0;              // visibility 0..1
};

// The level's sun heading, Q12 (a, b): the heading offset is atan2(b, a).
extern const std::array<std::array<std::int16_t, 2>, 13> sun_heading;

SkyBodies sky_bodies(float hour, std::int32_t level);
// Lamps come on between 17:30 and 20:30 and go off between 5:00 and 7:00.
float lights_on(float hour);
// 0 <= phase < 1 (0 new, 0.5 full) at a time in seconds since 1970 UTC.
float moon_phase(double time);

}  // namespace plankrun::runtime::atmosphere

/*
 * Places the sun and the moon on simple sine arcs that depend on the hour and the level's heading,
 * and derives star visibility from the sun's elevation. Angles are worked out in degrees and
 * turned into radians just before the trigonometry. Lamps and moon phase are separate
 * calculations: the first needs only the hour, the second only a time.
 */
#include "runtime/atmosphere/sky_bodies.h"

#include <cmath>
#include <numbers>

#include "runtime/atmosphere/colour_maths.h"

namespace plankrun::runtime::atmosphere {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegree = kPi / 180.0F;

// fmod keeps the sign of its input, hence the correction: -1 becomes 23, and 25 becomes 1.
float day_hour(float hour) {
  float h = std::fmod(hour, 24.0F);
  if (h < 0) h += 24;
  return h;
}

}  // namespace

const std::array<std::array<std::int16_t, 2>, 13> sun_heading{{{4017, -799},
                                                               {-2598, 3166},
                                                               {-3857, 1380},
                                                               {1189, -3920},
                                                               {-3166, 2598},
                                                               {-1567, 3784},
                                                               {4096, 0},
                                                               {-2896, 2896},
                                                               {0, 4096},
                                                               {3784, 1567},
                                                               {-2598, 3166},
                                                               {4017, -799},
                                                               {4017, -799}}};

SkyBodies sky_bodies(float hour, std::int32_t level) {
  float h = day_hour(hour);
  // Hours before 5:30 join the end of the night, so 2 becomes 26 and the night runs unbroken from
  // 19.5 to 29.5.
  if (h < 5.5F) h += 24;
  const bool day = h <= 19.5F;
  const float s = day ? std::sin((h - 5.5F) * kPi / 14) : std::sin((h - 19.5F) * kPi / 10);
  // The sun peaks at 62 degrees at 12:30 and is lowest, at -62, at 0:30.
  const float e = day ? 62 * s : -62 * s;
  // 14 hours at 10 degrees and 10 hours at 22 make 360, so the heading meets itself again at 5:30.
  const float rate = day ? 10.0F : 22.0F;
  float heading = 0;
  if (static_cast<std::uint32_t>(level) < sun_heading.size()) {
    const auto& entry = sun_heading[static_cast<std::size_t>(level)];
    heading = std::atan2(static_cast<float>(entry[1]), static_cast<float>(entry[0]));
  }
  const float a = (h - 19.5F) * rate * kDegree + heading;
  SkyBodies bodies;
  const float er = e * kDegree;
  bodies.sun = {std::cos(a) * std::cos(er), -std::sin(er), std::sin(a) * std::cos(er)};
  // The moon stands opposite the sun at half its elevation with the sign turned: sun at -62, moon
  // at 31.
  const float m = -0.5F * e;
  const float mr = m * kDegree;
  bodies.moon = {std::cos(a + kPi) * std::cos(mr), -std::sin(mr), std::sin(a + kPi) * std::cos(mr)};
  bodies.sun_elevation = e;
  bodies.moon_elevation = m;
  // Stars begin to show with the sun at -4 degrees and are full at -16.
  bodies.stars = smoothstep(clamp01((e + 4) / -12));
  return bodies;
}

float lights_on(float hour) {
  const float h = day_hour(hour);
  if (h >= 12) return smoothstep((h - 17.5F) / 3);
  return 1 - smoothstep((h - 5) * 0.5F);
}

float moon_phase(double time) {
  // Counts mean lunar months from a new moon; floor instead of truncation keeps earlier times
  // within 0..1 too.
  const double x = (time - 947182440.0) / 2551442.8768992;
  return static_cast<float>(x - std::floor(x));
}

}  // namespace plankrun::runtime::atmosphere

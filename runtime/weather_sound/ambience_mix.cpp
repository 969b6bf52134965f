/*
 * Turns the atmosphere's state, the level and the openness of the sky into a playback level for
 * each ambience loop. Weather and place set the raw levels first, and the sound setting scales
 * them all at the end. Nothing is kept between calls.
 */
#include "runtime/weather_sound/ambience_mix.h"

#include <algorithm>
#include <cmath>

#include "runtime/atmosphere/level_records.h"
#include "runtime/atmosphere/sky_bodies.h"

namespace plankrun::runtime::weather_sound {

namespace {

namespace atmosphere = runtime::atmosphere;

// The level without weather sound.
constexpr std::int32_t kSilentLevel = 9;
// The level where the crickets never sing.
constexpr std::int32_t kNoCricketsLevel = 8;

float unit(float value) { return std::clamp(value, 0.0F, 1.0F); }

// The wind's base level in each weather kind.
float wind_base(std::int32_t weather) {
  constexpr std::array<float, atmosphere::kWeatherKinds> kBase{0, 0.22F, 0.28F, 0.36F};
  return kBase[static_cast<std::size_t>(std::clamp(weather, 0, atmosphere::kWeatherKinds - 1))];
}

// Crickets fade in as the sun sinks from 2 degrees above the horizon to 10
// below it.
float crickets(const atmosphere::State& state, std::int32_t level, float open) {
  // A negative hour stands for the level's own default.
  const float hour = state.hour >= 0 ? state.hour : atmosphere::level_info(level).default_hour;
  const float sun = atmosphere::sky_bodies(hour, level).sun_elevation;
  // At 4 degrees below the horizon a is 0.5, which gives a level of 0.1 under open sky.
  const float a = unit((2 - sun) / 12);
  return a * a * (3 - 2 * a) * 0.2F * (0.3F + 0.7F * open);
}

}  // namespace

bool audible(const atmosphere::State& state) {
  return state.enabled && state.sound > 0 && (state.weather != atmosphere::kClear || state.crickets);
}

Mix mix(const atmosphere::State& state, std::int32_t level, float openness, std::int32_t effects_word) {
  Mix out;
  out.in_level = 1;
  out.audible = audible(state) ? 1 : 0;
  out.effects = unit(static_cast<float>(effects_word) / 12);
  // Must come before level_info is asked about the level; the volume and audible flag are already
  // filled, and the loops stay at 0.
  if (level == kSilentLevel || level < 0 || level >= atmosphere::kLevels || !state.enabled) return out;

  const bool indoor = atmosphere::level_info(level).indoor;
  const float open = indoor ? 0 : unit(openness);
  const float i = unit(state.intensity);
  const float s = unit(state.sound);

  if (state.weather == atmosphere::kRain) {
    const float r = 0.35F + 0.65F * i;
    // Heavier rain shifts the balance from patter to hiss: under open sky they are 0.16 and 0.32
    // at intensity 0, 1 and 0.65 at intensity 1.
    out.level[kRainHiss] = r * (0.45F + 0.55F * i) * open;
    out.level[kRainPatter] = r * (0.9F - 0.25F * i) * open;
    // Takes over from the two open-air loops as the sky closes.
    out.level[kRainRoof] = 0.85F * r * (1 - open) * (indoor ? 0.75F : 1);
  }

  float wind = 0.55F * std::fabs(state.wind) + wind_base(state.weather);
  if (state.weather == atmosphere::kRain) wind += 0.12F * i;
  if (state.weather == atmosphere::kSnow) wind += 0.2F * i;
  // The sum is capped before scaling, so wind reaches at most 0.8 outdoors and 0.24 indoors.
  out.level[kWind] = std::min(wind, 1.0F) * 0.8F * (indoor ? 0.3F : 0.45F + 0.55F * open);
  out.pitch[kWind] = state.weather == atmosphere::kSnow ? 0.72F : 1;

  if (level != kNoCricketsLevel && state.weather <= atmosphere::kClear && state.crickets && !indoor) {
    out.level[kCrickets] = crickets(state, level, open);
  }

  for (float& loop : out.level) loop *= s;
  return out;
}

}  // namespace plankrun::runtime::weather_sound

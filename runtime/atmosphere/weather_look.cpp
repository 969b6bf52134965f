/*
 * Derives the look, shadow factor, daylight and ground surface from the atmosphere state. The
 * cloud from weather_look weakens the shadows in shadow_strength, while surface_target gives the
 * goal that surface_step moves the current surface towards. Nothing is stored here, so the caller
 * has to keep each step's result for the next.
 */
#include "runtime/atmosphere/weather_look.h"

#include "runtime/atmosphere/colour_maths.h"
#include "runtime/atmosphere/level_records.h"
#include "runtime/atmosphere/sky_bodies.h"

namespace plankrun::runtime::atmosphere {

namespace {

bool outdoor_level(std::int32_t level) {
  // The unsigned cast turns a negative level into a huge number, so the range test rejects it
  // before level_info is asked.
  return static_cast<std::uint32_t>(level) < kLevels && !level_info(level).indoor;
}

// Moves a value towards its target by at most rise (up) or fall (down).
float approach(float value, float target, float rise, float fall) {
  if (value < target) return std::min(value + rise, target);
  return std::max(value - fall, target);
}

}  // namespace

WeatherLook weather_look(const State& state) {
  // A negative intensity gives 0.3, the same as zero; 0.5 gives 0.65, so rain then has cloud 0.8 *
  // 0.65 = 0.52.
  const float i = state.intensity < 0 ? 0.3F : 0.3F + 0.7F * clamp01(state.intensity);
  switch (state.weather) {
    case kOvercast:
      return {0.55F, 0.1F, 0.3F, 0.12F, 0, 2, 0};
    case kRain:
      return {0.8F * i, 0.21F * i, 0.4F * i, 0.43F * i, 0, 3 * i + 1, 1};
    case kSnow:
      return {0.9F * i, 0, 0.45F * i, 0.52F * i, 0.25F * i, 3.5F * i + 1, 2};
    default:
      return {};
  }
}

float shadow_strength(const State& state, std::int32_t level) {
  const float s = 1 - 0.7F * weather_look(state).cloud;
  if (!outdoor_level(level)) return 1;
  if (state.hour < 0) return s;
  return s * smoothstep((sky_bodies(state.hour, level).sun_elevation + 3) / 25);
}

float daylight(const State& state, std::int32_t level) {
  const float hour = state.hour < 0 ? level_info(level).default_hour : state.hour;
  return smoothstep((sky_bodies(hour, level).sun_elevation + 6) / 20);
}

Surface surface_target(const State& state, std::int32_t level) {
  if (!state.enabled || !outdoor_level(level)) return {};
  const float j = clamp01(state.intensity);
  if (state.weather == kRain) return {(0.65F + 0.35F * j) * clamp01(state.wet), 0};
  if (state.weather == kSnow) return {0, (0.5F + 0.5F * j) * clamp01(state.cover)};
  return {};
}

Surface surface_step(const State& state, std::int32_t level, Surface current, float seconds, bool jump) {
  const Surface target = surface_target(state, level);
  if (jump) return {target.wet, 0.6F * target.snow};
  const float dt = clamp01(seconds);
  // From 0 to 1 the ground takes 30 seconds to get wet and 300 to whiten; the way back takes 60
  // and 120.
  return {approach(current.wet, target.wet, dt / 30, dt / 60),
          approach(current.snow, target.snow, dt / 300, dt / 120)};
}

}  // namespace plankrun::runtime::atmosphere

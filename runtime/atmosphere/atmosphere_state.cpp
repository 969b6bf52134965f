/*
 * Holds one State in a function-local static, built on first use and handed out by reference, so
 * every caller sees the same record. The setters bring a value into range before storing it and
 * raise the revision even when the value stays the same.
 */
#include "runtime/atmosphere/atmosphere_state.h"

#include <cmath>

namespace plankrun::runtime::atmosphere {

namespace {

constexpr float kDay = 24.0F;

const char* const kWeatherNames[kWeatherKinds] = {"clear", "overcast", "rain", "snow"};

}  // namespace

State& state() {
  static State the_state;
  return the_state;
}

const char* weather_name(std::int32_t kind) {
  // As unsigned, a negative kind becomes huge, so one comparison rejects both sides.
  if (static_cast<std::uint32_t>(kind) >= kWeatherKinds) return kWeatherNames[kClear];
  return kWeatherNames[kind];
}

float set_hour(float hour) {
  State& s = state();
  s.hour = hour < 0 ? kNoHour : std::fmod(hour, kDay);
  ++s.revision;
  return s.hour;
}

float step_hour(float step) {
  const float from = state().hour < 0 ? 12.0F : state().hour;
  float hour = std::fmod(from + step, kDay);
  // fmod keeps the sign of its input: 1 moved by -3 gives -2, which becomes 22.
  if (hour < 0) hour += kDay;  // may round up to 24: set_hour wraps it to 0
  return set_hour(hour);
}

void set_weather(std::int32_t kind) {
  State& s = state();
  s.weather = static_cast<std::uint32_t>(kind) < kWeatherKinds ? kind : kClear;
  ++s.revision;
}

}  // namespace plankrun::runtime::atmosphere

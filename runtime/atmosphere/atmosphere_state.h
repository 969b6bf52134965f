#pragma once
// State: the one process-wide record of the time of day and the weather. It
// is off until an option string switches it on; the hour and weather hotkeys
// change it while playing, and every atmosphere reader reads it each frame.

#include <cstdint>

namespace plankrun::runtime::atmosphere {

// The weather kinds.
inline constexpr std::int32_t kClear = 0;
inline constexpr std::int32_t kOvercast = 1;
inline constexpr std::int32_t kRain = 2;
inline constexpr std::int32_t kSnow = 3;
inline constexpr std::int32_t kWeatherKinds = 4;

// The hour stored when no hour is set: each level shows its own hour.
inline constexpr float kNoHour = -1.0F;

struct State {
  bool enabled = false;       // set only by a successful parse
  float hour = kNoHour;       // 0 <= hour < 24, or kNoHour
  std::int32_t weather = kClear;
  float intensity = 0.5F;     // rain or snow strength, 0..1
  float wind = 0;             // -1..1 along the level's x axis
  float wet = 1;              // how wet open ground gets in the rain, 0..1
  float cover = 1;            // how much snow settles, 0..1
  bool moon_full = false;     // otherwise the moon follows the calendar
  bool rare = true;           // the occasional shooting star
  float sound = 1;            // weather sound level, 0..1
  bool crickets = true;       // crickets on clear nights
  std::int32_t revision = 0;  // +1 on every hour or weather change
};

State& state();

// "clear", "overcast", "rain", "snow"; "clear" for any other kind.
const char* weather_name(std::int32_t kind);

// Stores kNoHour for a negative hour, else the hour modulo 24; counts a
// revision and answers the stored hour.
float set_hour(float hour);
// Moves the hour (from 12 when none is set) by the step, wrapping into
// 0..24; counts a revision and answers the new hour.
float step_hour(float step);
// Stores the kind when it is one of the four, else clear; counts a revision.
void set_weather(std::int32_t kind);

}  // namespace plankrun::runtime::atmosphere

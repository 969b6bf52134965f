#pragma once
// The weather ambience's mix: from the time of day and weather, the level and
// how open the sky is above the camera, the level and playback rate each of
// the five ambience loops should have this frame. The draw kit computes it
// once a frame and hands it to the host's ambience player.

#include <array>
#include <cstdint>

#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/weather_sound/loop_synthesis.h"

namespace plankrun::runtime::weather_sound {

// The loops by number, as `make_loop` makes them.
inline constexpr int kRainHiss = 0;
inline constexpr int kRainPatter = 1;
inline constexpr int kRainRoof = 2;
inline constexpr int kWind = 3;
inline constexpr int kCrickets = 4;

struct Mix {
  std::array<float, kLoopCount> level{};                 // wanted level 0..1 of each loop
  std::array<float, kLoopCount> pitch{1, 1, 1, 1, 1};    // playback-rate factor (1 = the loop's own rate)
  float effects = 1;                                     // the game's sound-effect volume 0..1
  std::uint8_t in_level = 0;                             // 1 when computed for a level
  std::uint8_t paused = 0;                               // 1 while the game is paused
  std::uint8_t audible = 0;                              // `audible` of the state
};

// True when the atmosphere is on with some weather sound and something to
// hear: a weather other than clear, or the crickets.
bool audible(const atmosphere::State& state);

// The mix for the game's level number, the open-sky fraction 0..1 around the
// camera and the game's sound-effect volume option 0..12.
Mix mix(const atmosphere::State& state, std::int32_t level, float openness, std::int32_t effects_word);

}  // namespace plankrun::runtime::weather_sound

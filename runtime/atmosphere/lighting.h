#pragma once
// The lighting evaluation: how the hour and the weather change the look of
// a level, as the video library's lighting record, the game's background
// colour and the cloud layer's lighting.

#include <array>
#include <cstdint>

#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/atmosphere/lighting_records.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::atmosphere {

// The fog colour of a frame without fog.
inline constexpr std::uint32_t kNoFog = 0x80000000U;

struct Lighting {
  PnHalAtmosphere atmosphere;  // first: its bytes are handed on as they are
  std::uint32_t clear_colour;  // 0xRRGGBB
  bool clouds_on;
  Clouds clouds;
};

// The record for the state on the level, from the frame's clear colour, fog
// colour (0xRRGGBB or kNoFog) and fog distance; the camera part stays 0.
Lighting evaluate(const State& state, std::int32_t level, std::uint32_t clear_colour, std::uint32_t fog_colour,
                  float fog_distance);

// The camera part of the record; false, the record unchanged, for a
// singular rotation or a focal distance that is not positive.
bool fill_view(PnHalAtmosphere& record, const std::array<float, 3>& position, const std::array<float, 9>& rotation,
               float focal, float centre_x, float centre_y);

// The sky's colour at an elevation (radians): the horizon colour at and
// below 0, the zenith colour from 40 degrees up.
void backdrop_colour(const PnHalAtmosphere& record, float elevation, float out[3]);

}  // namespace plankrun::runtime::atmosphere

#pragma once
// The parts of the lighting evaluation the draw kit keeps from frame to
// frame: the cloud layer's lighting and the state of the open ground.

#include <array>

namespace plankrun::runtime::atmosphere {

// Lighting of the cloud layer (eleven floats).
struct Clouds {
  float coverage = 0;               // 0..1; 0 draws no clouds
  std::array<float, 3> lit{};       // lit colour red, green, blue
  std::array<float, 3> shade{};     // shade colour red, green, blue
  float glow = 0;                   // strength of the sun's glow in the clouds
  std::array<float, 3> sun{};       // sun direction x, y, z (y points down)
};
static_assert(sizeof(Clouds) == 44);

// How wet and how snowy the open ground is now, each 0..1.
struct Surface {
  float wet = 0;
  float snow = 0;
};
static_assert(sizeof(Surface) == 8);

}  // namespace plankrun::runtime::atmosphere

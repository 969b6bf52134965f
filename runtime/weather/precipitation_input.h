#pragma once
// The inputs of the rain and snow mesh, filled by the draw kit each frame.

#include <array>
#include <cstdint>

namespace plankrun::runtime::weather {

struct Precipitation {
  std::int32_t kind = 0;  // 1 rain, 2 snow; any other value draws nothing
  float intensity = 0;    // 0..1
  float wind = 0;         // -1..1, along world x
  float daylight = 0;     // 0..1 brightness of the scene
  double time = 0;        // seconds of unpaused play
};
static_assert(sizeof(Precipitation) == 24);

// The view the particles are projected with (world units, y grows downward).
struct Camera {
  std::array<float, 3> position{};  // x, y, z
  std::array<float, 9> rotation{};  // rows: screen x, screen y, depth
  float projection_distance = 0;    // must be > 0, else nothing is built
  float centre_x = 0;
  float centre_y = 0;
  float depth_scale = 0;            // vertex depth = depth scale / depth, capped
  float width = 0;                  // screen size in pixels
  float height = 0;
  float x_offset = 0;               // added to every projected x
};
static_assert(sizeof(Camera) == 19 * sizeof(float));

}  // namespace plankrun::runtime::weather

#pragma once
// SkyView: the camera the sky, cloud and backdrop meshes are projected with,
// filled by the draw kit each frame.

#include <array>

namespace plankrun::runtime::atmosphere {

struct SkyView {
  // The camera's 3 x 3 rotation row by row: screen x, screen y, depth.
  std::array<float, 9> rotation{};
  float focal = 0;     // projection distance in pixels
  float centre_x = 0;  // projection centre in pixels
  float centre_y = 0;
  float width = 0;     // render target size in pixels
  float height = 0;
};
static_assert(sizeof(SkyView) == 14 * sizeof(float));

}  // namespace plankrun::runtime::atmosphere

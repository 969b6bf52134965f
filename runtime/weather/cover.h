#pragma once
// Cover: the level's cover map, a height field over the ground plane (x, z)
// keeping up to six surface heights a cell, the highest (smallest y) first.
// Rain and snow are hidden below the top surface of their cell.

#include <cstdint>
#include <vector>

namespace plankrun::runtime::weather {

class Cover {
 public:
  static constexpr std::int16_t kEmpty = 0x7FFF;  // a layer without a surface
  static constexpr int kLayers = 6;               // heights kept per cell

  std::uint8_t valid = 0;   // 1 once the map is built
  float origin_x = 0;       // world x of the low corner of cell (0, 0)
  float origin_z = 0;
  float cell_size = 128;    // edge of a square cell in world units
  std::int32_t cells_x = 0;
  std::int32_t cells_z = 0;
  std::uint64_t triangles = 0;  // triangles accepted since the map was begun
  // cells x * cells z * 6 heights; cell (ix, iz) owns the six from (iz * cells x + ix) * 6.
  std::vector<std::int16_t> layers;
};

}  // namespace plankrun::runtime::weather

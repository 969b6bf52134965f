#pragma once
// Cover: the level's cover map, a height field over the ground plane (x, z)
// keeping up to six surface heights a cell, the highest (smallest y) first.
// Rain and snow are hidden below the top surface of their cell.

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_memory.h"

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

  // Not valid, no cells, the layers' memory released.
  void clear();
  // Resets, then sizes the grid over the corners for the wanted cell size
  // (128 when 8 or less), coarsening it until at most 1,200,000 cells.
  void begin(float x0, float z0, float x1, float z1, float cell);
  // Inserts a height into a cell: merged with one within 96, kept sorted.
  void put(std::int32_t ix, std::int32_t iz, float y);
  // Rasterises a triangle of three (x, y, z) points; walls do not cover.
  void add_triangle(const float* a, const float* b, const float* c);

  // The six heights of the point's cell; null outside or while not valid.
  const std::int16_t* column(float x, float z) const;
  // The point's top surface; 1e9 where there is none.
  float top(float x, float z) const;
  // The first surface at or below the point (one unit of slack); 1e9 if none.
  float surface_below(float x, float y, float z) const;
  // True when the point lies more than margin below its top surface.
  bool covered(float x, float y, float z, float margin) const;
  std::uint64_t filled_cells() const;
  std::uint64_t stacked_cells() const;
  // Every cell's top surface (kEmpty where none), row by row of z.
  void top_layer(std::vector<std::int16_t>& out) const;
  // The map as a binary PPM: grey by height, red where a second surface lies
  // more than gap under the top; false when nothing could be written.
  bool write_image(const char* path, float gap) const;
};

// The guest word that heads the level's environment object list.
inline constexpr std::uint32_t kEnvironmentHead = 0x56DB28;
std::uint32_t environment_head(const flat_memory::RetailMemory& memory);
// Builds the map from the faces of the environment models; false, the cover
// as it was, when no face was found.
bool collect_cover(flat_memory::RetailMemory& memory, Cover& cover);

}  // namespace plankrun::runtime::weather

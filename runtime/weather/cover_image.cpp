/*
 * Writes the cover map as a binary PPM, one pixel a cell and one image row for each row of z. A
 * first pass over the top surfaces finds their height range; a second scales each cell's colour to
 * that range and writes row by row, stopping at the first failed write.
 */
#include <cstdio>
#include <string>

#include "runtime/weather/cover.h"

namespace plankrun::runtime::weather {

namespace {

// The pixel of one cell: grey by the height of its top surface (lighter
// higher up), red where a second surface lies more than gap below it.
void pixel_of(const std::int16_t* cell, float gap, float low, float high, unsigned char* rgb) {
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (cell[0] == Cover::kEmpty) return;
  const bool stacked = cell[1] != Cover::kEmpty && static_cast<float>(cell[1] - cell[0]) > gap;
  // With one height everywhere there is no range to divide by, so fixed colours stand in.
  if (!(high > low)) {
    rgb[0] = stacked ? 225 : 145;
    rgb[1] = rgb[2] = stacked ? 36 : 145;
    return;
  }
  // Runs from 60 at the lowest surface to 230 at the highest: with low -1000 and high 0, a top at
  // -500 gives 145.
  const int v = static_cast<int>((high - static_cast<float>(cell[0])) / (high - low) * 170 + 60);
  if (!stacked) {
    rgb[0] = rgb[1] = rgb[2] = static_cast<unsigned char>(v);
    return;
  }
  rgb[0] = static_cast<unsigned char>(v + 80 > 255 ? 255 : v + 80);
  rgb[1] = rgb[2] = static_cast<unsigned char>(v / 4);
}

}  // namespace

bool Cover::write_image(const char* path, float gap) const {
  if (valid == 0 || path == nullptr || cells_x == 0) return false;
  float low = 1e9F;
  float high = -1e9F;
  for (std::size_t at = 0; at < layers.size(); at += kLayers) {
    // An empty cell's 0x7FFF would stretch the range and flatten the greys.
    if (layers[at] == kEmpty) continue;
    low = std::min(low, static_cast<float>(layers[at]));
    high = std::max(high, static_cast<float>(layers[at]));
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  bool written = std::fprintf(file, "P6\n%d %d\n255\n", cells_x, cells_z) > 0;
  std::string row(static_cast<std::size_t>(cells_x) * 3, '\0');
  for (std::int32_t iz = 0; iz < cells_z && written; ++iz) {
    for (std::int32_t ix = 0; ix < cells_x; ++ix) {
      const std::size_t cell = static_cast<std::size_t>(iz) * static_cast<std::size_t>(cells_x) + static_cast<std::size_t>(ix);
      pixel_of(&layers[cell * kLayers], gap, low, high,
               reinterpret_cast<unsigned char*>(&row[static_cast<std::size_t>(ix) * 3]));
    }
    written = std::fwrite(row.data(), 1, row.size(), file) == row.size();
  }
  // A failed write or close is a failed picture.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}

}  // namespace plankrun::runtime::weather

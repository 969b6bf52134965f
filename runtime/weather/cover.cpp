/*
 * Keeps a height map of surfaces over an x-z grid and tells whether a point has something above
 * it. Smaller y is higher. begin sizes the grid, add_triangle samples a triangle at the cell
 * centres it covers, and put keeps each cell's heights in ascending order with the empty entries
 * last. The point queries look a cell up through column, which finds nothing while valid is 0;
 * begin resets valid, so it has to be set after that.
 */
#include "runtime/weather/cover.h"

#include <algorithm>
#include <cmath>

namespace plankrun::runtime::weather {

namespace {

constexpr double kMostCells = 1200000;
constexpr float kNothing = 1e9F;
constexpr float kMergeGap = 96;

}  // namespace

void Cover::clear() {
  valid = 0;
  cells_x = cells_z = 0;
  triangles = 0;
  std::vector<std::int16_t>().swap(layers);
}

void Cover::begin(float x0, float z0, float x1, float z1, float cell) {
  clear();
  cell_size = cell > 8 ? cell : 128;  // a NaN is not greater than 8
  origin_x = x0;
  origin_z = z0;
  const float width = std::max(x1 - x0, 1.0F);
  const float depth = std::max(z1 - z0, 1.0F);
  const auto count = [&](float extent) { return std::ceil(static_cast<double>(extent) / cell_size) + 1; };
  double nx = count(width);
  double nz = count(depth);
  // Cells grow until the grid fits the limit: about 2000 by 2000 cells needs three steps and ends
  // near 1024 by 1024.
  while (nx * nz > kMostCells) {
    cell_size *= 1.25F;
    nx = count(width);
    nz = count(depth);
  }
  cells_x = static_cast<std::int32_t>(nx);
  cells_z = static_cast<std::int32_t>(nz);
  layers.assign(static_cast<std::size_t>(cells_x) * static_cast<std::size_t>(cells_z) * kLayers, kEmpty);
}

void Cover::put(std::int32_t ix, std::int32_t iz, float y) {
  if (ix < 0 || iz < 0 || ix >= cells_x || iz >= cells_z) return;
  const auto h = static_cast<std::int16_t>(std::clamp(std::round(y), -32000.0F, 32000.0F));
  std::int16_t* cell = &layers[(static_cast<std::size_t>(iz) * static_cast<std::size_t>(cells_x) +
                                static_cast<std::size_t>(ix)) * kLayers];
  for (int k = 0; k < kLayers; ++k) {
    if (cell[k] == kEmpty) {
      cell[k] = h;
      return;
    }
    // Surfaces less than 96 apart count as one and the higher stays: 100 and 150 become 100.
    if (std::fabs(static_cast<float>(cell[k]) - static_cast<float>(h)) < kMergeGap) {
      cell[k] = std::min(cell[k], h);
      return;
    }
    if (cell[k] > h) {
      // Makes room for h by pushing the cell's last entry off. A height below all entries of a
      // full cell leaves the loop unstored, so the upper surfaces survive.
      std::copy_backward(cell + k, cell + kLayers - 1, cell + kLayers);
      cell[k] = h;
      return;
    }
  }
}

void Cover::add_triangle(const float* a, const float* b, const float* c) {
  if (cells_x == 0) return;
  const double e1[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
  const double e2[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
  const double nx = e1[1] * e2[2] - e1[2] * e2[1];
  const double ny = e1[2] * e2[0] - e1[0] * e2[2];
  const double nz = e1[0] * e2[1] - e1[1] * e2[0];
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  // Drops degenerate triangles and those steeper than about 78 degrees, which cover little seen
  // from above. It also keeps r below from being zero, since r is -ny.
  if (!(length > 1e-9) || std::fabs(ny) / length < 0.2) return;
  ++triangles;
  const auto range = [&](int axis, float origin, std::int32_t cells, std::int32_t& low, std::int32_t& high) {
    const float lo = std::min({a[axis], b[axis], c[axis]});
    const float hi = std::max({a[axis], b[axis], c[axis]});
    // Cell centres lie at half steps, hence the 0.5. With 128-unit cells a low edge 300 from the
    // origin gives 1.84 and so cell 1; the loop then tests each centre itself.
    low = std::max(0, static_cast<std::int32_t>(std::floor((lo - origin) / cell_size - 0.5F)));
    high = std::min(cells - 1, static_cast<std::int32_t>(std::ceil((hi - origin) / cell_size - 0.5F)));
    return low <= high;
  };
  std::int32_t x_low, x_high, z_low, z_high;
  if (!range(0, origin_x, cells_x, x_low, x_high) || !range(2, origin_z, cells_z, z_low, z_high)) return;
  const double r = e1[0] * e2[2] - e1[2] * e2[0];
  for (std::int32_t iz = z_low; iz <= z_high; ++iz) {
    for (std::int32_t ix = x_low; ix <= x_high; ++ix) {
      const double px = (ix + 0.5) * cell_size + origin_x - a[0];
      const double pz = (iz + 0.5) * cell_size + origin_z - a[2];
      const double s = (px * e2[2] - pz * e2[0]) / r;
      const double t = (e1[0] * pz - e1[2] * px) / r;
      if (s < -0.0001 || t < -0.0001 || s + t > 1.0001) continue;
      put(ix, iz, static_cast<float>(a[1] + s * e1[1] + t * e2[1]));
    }
  }
}

const std::int16_t* Cover::column(float x, float z) const {
  if (valid == 0 || cells_x == 0 || layers.empty()) return nullptr;
  const float fx = std::floor((x - origin_x) / cell_size);
  const float fz = std::floor((z - origin_z) / cell_size);
  // Tested as floats before the cast, and written so that a NaN fails too.
  if (!(fx >= 0 && fx < static_cast<float>(cells_x) && fz >= 0 && fz < static_cast<float>(cells_z))) return nullptr;
  const auto ix = static_cast<std::size_t>(fx);
  const auto iz = static_cast<std::size_t>(fz);
  return &layers[(iz * static_cast<std::size_t>(cells_x) + ix) * kLayers];
}

float Cover::top(float x, float z) const {
  const std::int16_t* cell = column(x, z);
  return cell == nullptr || cell[0] == kEmpty ? kNothing : cell[0];
}

float Cover::surface_below(float x, float y, float z) const {
  const std::int16_t* cell = column(x, z);
  if (cell == nullptr) return kNothing;
  for (int k = 0; k < kLayers && cell[k] != kEmpty; ++k) {
    // The 1 unit of slack finds the surface a point rests on, though stored heights are rounded: y
    // 100.4 matches 100.
    if (static_cast<float>(cell[k]) >= y - 1) return cell[k];
  }
  return kNothing;
}

bool Cover::covered(float x, float y, float z, float margin) const {
  const std::int16_t* cell = column(x, z);
  // Entry 0 is the highest surface, so it alone decides. With margin 10 and a top of 100, y 111 is
  // covered and 110 is not.
  return cell != nullptr && cell[0] != kEmpty && y - margin > static_cast<float>(cell[0]);
}

std::uint64_t Cover::filled_cells() const {
  std::uint64_t count = 0;
  for (std::size_t at = 0; at < layers.size(); at += kLayers) count += layers[at] != kEmpty;
  return count;
}

std::uint64_t Cover::stacked_cells() const {
  std::uint64_t count = 0;
  // Entries fill from the front, so a second one in use means at least two surfaces.
  for (std::size_t at = 0; at < layers.size(); at += kLayers) count += layers[at + 1] != kEmpty;
  return count;
}

void Cover::top_layer(std::vector<std::int16_t>& out) const {
  const std::size_t cells = static_cast<std::size_t>(cells_x) * static_cast<std::size_t>(cells_z);
  out.assign(cells, kEmpty);
  for (std::size_t cell = 0; cell < cells && cell * kLayers < layers.size(); ++cell) out[cell] = layers[cell * kLayers];
}

}  // namespace plankrun::runtime::weather

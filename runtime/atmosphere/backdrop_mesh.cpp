/*
 * Covers the screen with a grid of triangles coloured by the sky behind each grid point.
 * build_backdrop samples colour_at once per corner and then joins the corners, so neighbouring
 * cells share exact colours and the gradient has no seams.
 */
#include "runtime/atmosphere/backdrop_mesh.h"

#include <cmath>

#include "runtime/atmosphere/colour_maths.h"
#include "runtime/atmosphere/lighting.h"
#include "runtime/atmosphere/sky_mesh.h"

namespace plankrun::runtime::atmosphere {

namespace {

constexpr int kColumns = 24;
constexpr int kRows = 16;

// The sky colour seen through a screen point.
std::uint32_t colour_at(const PnHalAtmosphere& record, float x, float y) {
  // The ray through the point in camera space, with proj[0] as its depth and proj[1], proj[2] as
  // the screen centre; the rows below rotate it into the world.
  const float v[3] = {x - record.proj[1], y - record.proj[2], record.proj[0]};
  float d[3];
  for (int row = 0; row < 3; ++row) {
    d[row] = record.view_inv[row][0] * v[0] + record.view_inv[row][1] * v[1] + record.view_inv[row][2] * v[2];
  }
  const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // World y points down, hence the minus. Rounding can push the ratio just past 1, where asin
  // would give NaN, so it is clamped.
  const float elevation = length == 0 ? 0 : std::asin(std::clamp(-d[1] / length, -1.0F, 1.0F));
  float colour[3];
  backdrop_colour(record, elevation, colour);
  return 0xFF000000U | pack({colour[0], colour[1], colour[2]});
}

}  // namespace

void build_backdrop(const PnHalAtmosphere& record, float width, float height, std::vector<PnHalVertex>& vertices) {
  // Written as negated comparisons so that NaN is turned away too.
  if (!(width > 0) || !(height > 0) || !(record.proj[0] > 0)) return;
  bool black = true;
  for (int k = 0; k < 3; ++k) black = black && record.sky_h[k] == 0 && record.sky_z[k] == 0;
  if (black) return;
  PnHalVertex grid[kRows + 1][kColumns + 1];
  for (int j = 0; j <= kRows; ++j) {
    for (int i = 0; i <= kColumns; ++i) {
      const float x = width * static_cast<float>(i) / kColumns;
      const float y = height * static_cast<float>(j) / kRows;
      grid[j][i] = screen_vertex(x, y, colour_at(record, x, y));
    }
  }
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      // Each cell is split along the diagonal from its top left to its bottom right corner.
      vertices.insert(vertices.end(), {grid[j][i], grid[j][i + 1], grid[j + 1][i + 1]});
      vertices.insert(vertices.end(), {grid[j][i], grid[j + 1][i + 1], grid[j + 1][i]});
    }
  }
}

}  // namespace plankrun::runtime::atmosphere

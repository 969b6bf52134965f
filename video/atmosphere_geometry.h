#pragma once
// The geometry of the atmosphere record's view: unprojecting screen points to
// world points, the sample points of a lamp draw, the level's lamp table
// (merged within 140 units, at most 768), the eight lamps nearest the camera,
// and the sky band harvested from the edges of the game's sky draws.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::video::atmos {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct Lamp {
  Vec3 at;
  std::array<float, 3> colour{};
};

inline constexpr int kSectors = 128;
inline constexpr std::size_t kMaxLamps = 768;
inline constexpr int kShown = 8;

// The world point of screen point (x, y) at reciprocal depth `rhw` (> 0).
Vec3 unproject(const PnHalAtmosphere& view, float x, float y, float rhw);

// Where a lamp draw (a list, or a fan of which only the first triangle or
// the quad of a four-vertex fan counts) puts lamps: up to 4 x 4 points on a
// quad whose two edges are at most 6000 units, a triangle's centroid.
// Triangles with a vertex at rhw <= 0 give nothing.
void lamp_samples(const PnHalAtmosphere& view, std::uint32_t primitive, const PnHalVertex* vertices,
                  std::uint32_t count, std::vector<Vec3>& out);

// The level's lamp table, in the order the lamps were found. Lamp draws
// come every frame and the table grows to hundreds, so a lamp's neighbours
// are found through a grid of cells twice the merge distance wide: a point
// is compared with the lamps of at most eight cells, not the whole table.
class LampTable {
 public:
  // Adds one lamp unless another lies within 140 units or the table is full;
  // true when it was added.
  bool add(const Vec3& at, const std::array<float, 3>& colour);
  void clear();
  const std::vector<Lamp>& lamps() const { return lamps_; }

 private:
  bool near_one_of(const std::vector<std::uint16_t>& indices, const Vec3& at) const;
  bool near_any(const Vec3& at) const;

  std::vector<Lamp> lamps_;
  // Cell key -> indices of the lamps in it; a lamp too far out for a cell
  // is only in the table, found by the whole-table search of a point as far.
  std::unordered_map<std::uint64_t, std::vector<std::uint16_t>> cells_;
};

// The shown lamps: up to 8 nearest the view position, each (x, y, z, 650)
// and its colour scaled by the lamp strength. Returns how many.
int choose_shown(const std::vector<Lamp>& lamps, const PnHalAtmosphere& view, std::array<float, 4 * kShown>& positions,
                 std::array<float, 4 * kShown>& colours);

// Widens each sector's (min, max) elevation sine by the edges of a sky draw.
void harvest_sky(const PnHalAtmosphere& view, std::uint32_t primitive, const PnHalVertex* vertices,
                 std::uint32_t count, std::array<float, 2 * kSectors>& band);

}  // namespace plankrun::video::atmos

/*
 * Turns vertices that are already projected back into world points or view directions, and gathers
 * from them where lamps stand and how high the sky reaches. Lamp points flow from lamp_samples
 * into LampTable, which drops a point close to one it holds, and choose_shown then packs the lamps
 * nearest the camera into two arrays of four floats each. The table keeps a list of lamps and a
 * grid of indices into that list, and the two must change together. harvest_sky works apart from
 * this and widens a band that its caller owns. The camera comes in with each call, so it must be
 * the one the vertices were projected with.
 */
#include "video/atmosphere_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace plankrun::video::atmos {

namespace {

constexpr float kQuadCell = 450.0f;
constexpr float kLongestQuadEdge = 6000.0f;
constexpr float kMergeSquared = 19600.0f;  // 140 units
constexpr float kShownRadius = 650.0f;

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float length(Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
Vec3 mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float squared(Vec3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

// Applies only the first three columns, so this turns a direction and does not move it; unproject
// adds the camera position itself.
Vec3 rotate(const PnHalAtmosphere& view, Vec3 v) {
  const auto row = [&](int i) {
    return view.view_inv[i][0] * v.x + view.view_inv[i][1] * v.y + view.view_inv[i][2] * v.z;
  };
  return {row(0), row(1), row(2)};
}

Vec3 view_position(const PnHalAtmosphere& view) { return {view.view_pos[0], view.view_pos[1], view.view_pos[2]}; }

}  // namespace

// Depth is proj[0] / rhw. With proj {600, 320, 240}, the point x 380, y 240 at rhw 2 lies at (30,
// 0, 300) before the rotation. rhw must not be zero, which lamp_samples checks first.
Vec3 unproject(const PnHalAtmosphere& view, float x, float y, float rhw) {
  const Vec3 camera{(x - view.proj[1]) / rhw, (y - view.proj[2]) / rhw, view.proj[0] / rhw};
  return view_position(view) + rotate(view, camera);
}

// Appends to out without clearing it. A fan of four is treated as a quad and sampled on a grid;
// other shapes give one centre point per triangle.
void lamp_samples(const PnHalAtmosphere& view, std::uint32_t primitive, const PnHalVertex* vertices,
                  std::uint32_t count, std::vector<Vec3>& out) {
  if (vertices == nullptr || count < 3 || (primitive != PN_PRIM_TRIANGLES && primitive != PN_PRIM_FAN)) return;
  const auto world = [&](const PnHalVertex& v) { return unproject(view, v.x, v.y, v.rhw); };
  if (primitive == PN_PRIM_FAN && count == 4) {
    if (std::any_of(vertices, vertices + 4, [](const PnHalVertex& v) { return !(v.rhw > 0.0f); })) return;
    const Vec3 a = world(vertices[0]), b = world(vertices[1]), c = world(vertices[2]), d = world(vertices[3]);
    const float across = length(b - a);
    const float down = length(d - a);
    // Written as a negated test so that a length that is NaN is refused too, before it would be
    // cast to int below.
    if (!(across <= kLongestQuadEdge && down <= kLongestQuadEdge)) return;
    // A side of 1000 units holds two whole cells of 450 and gets 3 samples. The cap makes 4 a side
    // and 16 a quad the most.
    const int nx = std::min(static_cast<int>(across / kQuadCell), 3) + 1;
    const int ny = std::min(static_cast<int>(down / kQuadCell), 3) + 1;
    for (int j = 0; j < ny; ++j) {
      const float s = (j + 0.5f) / static_cast<float>(ny);
      for (int i = 0; i < nx; ++i) {
        const float t = (i + 0.5f) / static_cast<float>(nx);
        // The corners run around the quad, so d is beside a and c beside b; pairing a-b with d-c
        // keeps the two sides from crossing.
        out.push_back(mix(mix(a, b, t), mix(d, c, t), s));
      }
    }
    return;
  }
  // A fan that is not a quad gives its first triangle only, and vertices left over at the end of a
  // triangle list are ignored.
  const std::uint32_t triangles = primitive == PN_PRIM_FAN ? 1 : count / 3;
  for (std::uint32_t t = 0; t < triangles; ++t) {
    const PnHalVertex* v = vertices + 3 * t;
    if (!(v[0].rhw > 0.0f && v[1].rhw > 0.0f && v[2].rhw > 0.0f)) continue;
    out.push_back((world(v[0]) + world(v[1]) + world(v[2])) * (1.0f / 3.0f));
  }
}

namespace {

// Cells are twice the merge distance wide: the points within 140 units of a
// point lie in at most two cells along each axis. Cell indices fit 21 bits
// an axis; a point farther out (or not finite) has no cell.
constexpr double kCellWidth = 280.0;
constexpr double kMergeReach = 140.0 + 1e-3;  // a margin over the division's rounding
constexpr std::int64_t kCellLimit = (std::int64_t{1} << 20) - 1;

// Rounds down rather than towards zero, so -1 lies in cell -1 and not in cell 0 with +1. On
// failure cell is left as it was.
bool cell_of(double v, std::int64_t& cell) {
  const double c = std::floor(v / kCellWidth);
  if (!(c >= -kCellLimit && c <= kCellLimit)) return false;  // also false for NaN
  cell = static_cast<std::int64_t>(c);
  return true;
}

std::uint64_t cell_key(std::int64_t x, std::int64_t y, std::int64_t z) {
  // The shift makes indices start at 0 and end at 2^21 - 2, which fits the 21-bit mask, so no two
  // cells within the limit share a key.
  const auto bits = [](std::int64_t c) { return static_cast<std::uint64_t>(c + kCellLimit) & 0x1FFFFF; };
  return bits(x) << 42 | bits(y) << 21 | bits(z);
}

bool key_of(const Vec3& at, std::uint64_t& key) {
  std::int64_t x = 0, y = 0, z = 0;
  if (!cell_of(at.x, x) || !cell_of(at.y, y) || !cell_of(at.z, z)) return false;
  key = cell_key(x, y, z);
  return true;
}

}  // namespace

bool LampTable::near_one_of(const std::vector<std::uint16_t>& indices, const Vec3& at) const {
  for (const std::uint16_t i : indices) {
    // Strictly less: two lamps exactly 140 units apart both stay.
    if (squared(lamps_[i].at - at) < kMergeSquared) return true;
  }
  return false;
}

// Expects a finite point, which add ensures. For x = 100 the reach runs from -40 to 240 and so
// covers cells -1 and 0; with two cells an axis at most eight are searched.
bool LampTable::near_any(const Vec3& at) const {
  // The cells the point's reach spans along each axis; a reach past the grid
  // is searched in the whole table.
  std::int64_t lo[3] = {}, hi[3] = {};
  const float axes[3] = {at.x, at.y, at.z};
  for (int k = 0; k < 3; ++k) {
    if (!cell_of(axes[k] - kMergeReach, lo[k]) || !cell_of(axes[k] + kMergeReach, hi[k])) {
      for (const Lamp& lamp : lamps_) {
        if (squared(lamp.at - at) < kMergeSquared) return true;
      }
      return false;
    }
  }
  for (std::int64_t x = lo[0]; x <= hi[0]; ++x) {
    for (std::int64_t y = lo[1]; y <= hi[1]; ++y) {
      for (std::int64_t z = lo[2]; z <= hi[2]; ++z) {
        const auto cell = cells_.find(cell_key(x, y, z));
        if (cell != cells_.end() && near_one_of(cell->second, at)) return true;
      }
    }
  }
  // A lamp without a cell is not within reach: its point is not finite, or
  // lies past the grid where this reach does not.
  return false;
}

// Returns false when the table is full or the point is near a lamp already held; that lamp then
// keeps its own place and colour.
bool LampTable::add(const Vec3& at, const std::array<float, 3>& colour) {
  if (lamps_.size() >= kMaxLamps) return false;
  // A point that is not finite is within 140 units of nothing.
  const bool finite = std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
  if (finite && near_any(at)) return false;
  const auto index = static_cast<std::uint16_t>(lamps_.size());
  lamps_.push_back({at, colour});
  std::uint64_t key = 0;
  // A lamp beyond the grid is still kept in the list, where the search of the whole table can find
  // it.
  if (key_of(at, key)) cells_[key].push_back(index);
  return true;
}

// Both must be emptied, as the cells hold indices into the list.
void LampTable::clear() {
  lamps_.clear();
  cells_.clear();
}

// Returns how many lamps were packed; array entries past that number are not written.
int choose_shown(const std::vector<Lamp>& lamps, const PnHalAtmosphere& view, std::array<float, 4 * kShown>& positions,
                 std::array<float, 4 * kShown>& colours) {
  // One pass keeps the nearest eight in order (of equal distances the first
  // in the table), without sorting or allocating: this runs every frame.
  constexpr std::size_t kKept = kShown;
  std::array<std::pair<float, std::size_t>, kKept> nearest{};
  std::size_t shown = 0;
  const Vec3 eye = view_position(view);
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    const float distance = squared(lamps[i].at - eye);
    if (shown == kKept && !(distance < nearest[kKept - 1].first)) continue;
    std::size_t at = shown < kKept ? shown++ : kKept - 1;
    // Moves farther lamps back one place to make room: 5 put into 4, 9, 16 gives 4, 5, 9, 16. When
    // eight are held, the farthest is overwritten.
    for (; at > 0 && distance < nearest[at - 1].first; --at) nearest[at] = nearest[at - 1];
    nearest[at] = {distance, i};
  }
  const float gain = view.lit[3] * 0.4f;
  for (std::size_t k = 0; k < shown; ++k) {
    const Lamp& lamp = lamps[nearest[k].second];
    positions[4 * k + 0] = lamp.at.x;
    positions[4 * k + 1] = lamp.at.y;
    positions[4 * k + 2] = lamp.at.z;
    positions[4 * k + 3] = kShownRadius;
    // Every channel has a floor, and green and blue are scaled down for a warm tint: a black lamp
    // still gives 0.27, 0.2376 and 0.189 times the gain.
    colours[4 * k + 0] = (lamp.colour[0] * 0.7f + 0.27f) * gain;
    colours[4 * k + 1] = (lamp.colour[1] * 0.7f + 0.27f) * 0.88f * gain;
    colours[4 * k + 2] = (lamp.colour[2] * 0.7f + 0.27f) * 0.7f * gain;
    colours[4 * k + 3] = 0.0f;
  }
  return static_cast<int>(shown);
}

// The band is only ever widened, so the caller has to set its starting values. Unlike in
// lamp_samples, a fan of any length is taken whole.
void harvest_sky(const PnHalAtmosphere& view, std::uint32_t primitive, const PnHalVertex* vertices,
                 std::uint32_t count, std::array<float, 2 * kSectors>& band) {
  if (vertices == nullptr || count < 3 || (primitive != PN_PRIM_TRIANGLES && primitive != PN_PRIM_FAN)) return;
  const float scale = view.proj[3] > 0.0f ? view.proj[3] : 1.0f;
  const auto take = [&](float x, float y) {
    // Depth would only change the length of this vector, which is divided out below, so rhw is not
    // needed for the direction.
    const Vec3 d = rotate(view, {x - view.proj[1], (y - view.proj[2]) / scale, view.proj[0]});
    const float n = length(d);
    if (!(n > 0.0f) || !std::isfinite(n)) return;
    const double angle = (std::atan2(static_cast<double>(d.z), static_cast<double>(d.x)) + std::numbers::pi) /
                         (2.0 * std::numbers::pi) * kSectors;
    // An angle of exactly pi gives kSectors, one past the end, and is clamped into the last
    // sector.
    const int sector = std::clamp(static_cast<int>(std::floor(angle)), 0, kSectors - 1);
    // The sine of the angle above the horizon, from -1 to 1; the sign is turned because y grows
    // downwards.
    const float elevation = -d.y / n;
    float& low = band[static_cast<std::size_t>(2 * sector)];
    float& high = band[static_cast<std::size_t>(2 * sector + 1)];
    low = std::min(low, elevation);
    high = std::max(high, elevation);
  };
  const auto edge = [&](const PnHalVertex& a, const PnHalVertex& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float screen = std::sqrt(dx * dx + dy * dy);
    // About one point for every four pixels: an edge of 100 pixels gives 26 points, and 1024 is
    // the most. A length that is not finite gives one point, so the cast to int stays in range.
    const float steps = std::isfinite(screen) ? std::min(std::floor(screen * 0.25f), 1023.0f) : 0.0f;
    const int n = static_cast<int>(steps) + 1;
    for (int k = 0; k < n; ++k) {
      // t stays below 1, so b is left out; the next edge of the triangle begins there.
      const float t = static_cast<float>(k) / static_cast<float>(n);
      take(a.x + dx * t, a.y + dy * t);
    }
  };
  const std::uint32_t triangles = primitive == PN_PRIM_FAN ? count - 2 : count / 3;
  for (std::uint32_t t = 0; t < triangles; ++t) {
    const PnHalVertex& a = primitive == PN_PRIM_FAN ? vertices[0] : vertices[3 * t];
    const PnHalVertex& b = primitive == PN_PRIM_FAN ? vertices[t + 1] : vertices[3 * t + 1];
    const PnHalVertex& c = primitive == PN_PRIM_FAN ? vertices[t + 2] : vertices[3 * t + 2];
    // A triangle with a corner that has no positive rhw is skipped whole, since its screen
    // position gives no usable direction.
    if (!(a.rhw > 0.0f && b.rhw > 0.0f && c.rhw > 0.0f)) continue;
    edge(a, b);
    edge(b, c);
    edge(c, a);
  }
}

}  // namespace plankrun::video::atmos

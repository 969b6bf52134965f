// The atmosphere view's geometry: unprojection, the sample points of lamp
// draws, the merged lamp table, the lamps shown and the sky band.
#include "video/atmosphere_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace plankrun::video::atmos {
namespace {

// Camera at the origin looking down +z, focal length 100, centre (320, 240).
PnHalAtmosphere straight_view() {
  PnHalAtmosphere view{};
  view.view_inv[0][0] = view.view_inv[1][1] = view.view_inv[2][2] = 1.0f;
  view.proj[0] = 100.0f;
  view.proj[1] = 320.0f;
  view.proj[2] = 240.0f;
  view.lit[3] = 1.0f;
  return view;
}

// A fan whose world corners are (x, y) .. (x + w, y + h) at depth 200 (rhw 0.5).
std::vector<PnHalVertex> world_quad(float x, float y, float w, float h) {
  const auto at = [](float wx, float wy) { return PnHalVertex{wx / 2 + 320, wy / 2 + 240, 0.5f, 0.5f, 0, 0, 0, 0}; };
  return {at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h)};
}

std::vector<Vec3> samples(const std::vector<PnHalVertex>& v, std::uint32_t primitive = PN_PRIM_FAN) {
  std::vector<Vec3> out;
  lamp_samples(straight_view(), primitive, v.data(), static_cast<std::uint32_t>(v.size()), out);
  return out;
}

TEST(AtmosphereGeometry, UnprojectsThroughTheInverseView) {
  PnHalAtmosphere view = straight_view();
  view.view_pos[0] = 1000.0f;
  const Vec3 p = unproject(view, 330.0f, 230.0f, 0.5f);
  EXPECT_FLOAT_EQ(p.x, 1020.0f);
  EXPECT_FLOAT_EQ(p.y, -20.0f);
  EXPECT_FLOAT_EQ(p.z, 200.0f);
}

TEST(AtmosphereGeometry, QuadsAreSampledOnAGridOfUpToFourByFourAndTrianglesAtTheirCentroid) {
  const struct {
    float w, h;
    std::size_t points;
  } cases[] = {{100, 100, 1}, {449, 449, 1}, {450, 100, 2}, {1000, 100, 3}, {5000, 5000, 16}, {6001, 10, 0}};
  for (const auto& c : cases) EXPECT_EQ(samples(world_quad(0, 0, c.w, c.h)).size(), c.points) << c.w << "x" << c.h;
  const std::vector<Vec3> one = samples(world_quad(0, 0, 100, 60));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(one[0].x, 50.0f, 1e-3);
  EXPECT_NEAR(one[0].y, 30.0f, 1e-3);

  std::vector<PnHalVertex> list = world_quad(0, 0, 90, 90);
  list.resize(3);
  const std::vector<Vec3> centroid = samples(list, PN_PRIM_TRIANGLES);
  ASSERT_EQ(centroid.size(), 1u);
  EXPECT_NEAR(centroid[0].x, 60.0f, 1e-3);
  list[1].rhw = 0.0f;  // behind the camera
  EXPECT_TRUE(samples(list, PN_PRIM_TRIANGLES).empty());
  std::vector<PnHalVertex> fan5 = world_quad(0, 0, 90, 90);
  fan5.push_back(fan5[0]);
  EXPECT_EQ(samples(fan5).size(), 1u);  // a fan that is no quad gives its first triangle
}

TEST(AtmosphereGeometry, LampsWithin140UnitsMergeAndTheTableHoldsAt768) {
  LampTable table;
  EXPECT_TRUE(table.add({0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(table.add({100, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(table.add({0, 139.9f, 0}, {1, 1, 1}));
  EXPECT_TRUE(table.add({200, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(table.lamps().size(), 2u);
  for (int i = 2; table.lamps().size() < kMaxLamps; ++i) ASSERT_TRUE(table.add({1000.0f * i, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(table.add({-5000, 0, 0}, {1, 1, 1}));

  // Pairs under 140 apart across a cell edge (the grid's cells are 280 wide),
  // on each axis and each side: the second point merges.
  struct Pair {
    Vec3 first, second;
  };
  for (const Pair& p : {Pair{{279.7f, 0, 0}, {419.2f, 0, 0}}, Pair{{0.2f, 0, 0}, {-139.3f, 0, 0}},
                        Pair{{0, 560.1f, 0}, {0, 420.7f, 0}}, Pair{{0, 0, -280.4f}, {0, 0, -140.9f}},
                        Pair{{0, 0, -0.1f}, {0, 0, 139.8f}}}) {
    LampTable pair;
    ASSERT_TRUE(pair.add(p.first, {1, 1, 1}));
    EXPECT_FALSE(pair.add(p.second, {1, 1, 1})) << p.second.x << " " << p.second.y << " " << p.second.z;
  }

  table.clear();
  EXPECT_TRUE(table.lamps().empty());
  EXPECT_TRUE(table.add({100, 0, 0}, {1, 1, 1})) << "a cleared table forgets its cells";
}

// The grid finds exactly the lamps the plain rule does: a point merges when
// any lamp's squared distance is under 140 squared. Points lie on and beside
// cell edges (multiples of 280), across zero, far out past the grid and not
// finite, each beside earlier ones.
TEST(AtmosphereGeometry, TheLampGridMergesExactlyAsTheWholeTableWould) {
  const auto plain_add = [](std::vector<Lamp>& lamps, const Vec3& at) {
    if (lamps.size() >= kMaxLamps) return false;
    for (const Lamp& lamp : lamps) {
      const float dx = lamp.at.x - at.x, dy = lamp.at.y - at.y, dz = lamp.at.z - at.z;
      if (dx * dx + dy * dy + dz * dz < 19600.0f) return false;
    }
    lamps.push_back({at, {}});
    return true;
  };
  const float far = 3.0e8f, inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const float bases[] = {0, 279.99f, 280, 420, -0.01f, -280, 139.99f, far, -far, 1.0e20f};
  const float not_finite[] = {inf, -inf, nan};
  const float steps[] = {0, 139.98f, -139.98f, 140, 70, -99, 200};
  std::uint32_t seed = 12345;
  const auto next = [&](std::size_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  LampTable table;
  std::vector<Lamp> plain;
  std::vector<Vec3> tried;
  std::size_t merged = 0;
  for (int i = 0; i < 1500; ++i) {
    // Mostly a step from a point tried before, so that many points merge.
    Vec3 at;
    if (tried.empty() || next(8) == 0) {
      at = {bases[next(std::size(bases))], bases[next(std::size(bases))], bases[next(std::size(bases))]};
    } else {
      const Vec3 from = tried[next(tried.size())];
      at = {from.x + steps[next(std::size(steps))], from.y + steps[next(std::size(steps))],
            from.z + steps[next(std::size(steps))]};
    }
    if (next(32) == 0) at.y = not_finite[next(std::size(not_finite))];
    if (std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) tried.push_back(at);
    const bool added = plain_add(plain, at);
    ASSERT_EQ(table.add(at, {1, 1, 1}), added) << i << ": " << at.x << " " << at.y << " " << at.z;
    merged += added ? 0 : 1;
  }
  ASSERT_EQ(table.lamps().size(), plain.size());
  EXPECT_GT(merged, 300u);
  EXPECT_LT(plain.size(), kMaxLamps) << "the table must not fill, or later points test nothing";
}

TEST(AtmosphereGeometry, TheEightNearestLampsAreShownWithScaledColours) {
  std::vector<Lamp> lamps;
  for (int i = 12; i >= 0; --i) lamps.push_back({{500.0f * i, 0, 0}, {1.0f, 0.5f, 0.0f}});
  PnHalAtmosphere view = straight_view();
  view.lit[3] = 0.5f;
  std::array<float, 4 * kShown> at{}, colour{};
  ASSERT_EQ(choose_shown(lamps, view, at, colour), 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(at[4 * k], 500.0f * k);
    EXPECT_FLOAT_EQ(at[4 * k + 3], 650.0f);
  }
  EXPECT_FLOAT_EQ(colour[0], (0.7f + 0.27f) * 0.2f);
  EXPECT_FLOAT_EQ(colour[1], (0.35f + 0.27f) * 0.88f * 0.2f);
  EXPECT_FLOAT_EQ(colour[2], 0.27f * 0.7f * 0.2f);
  lamps.resize(3);
  EXPECT_EQ(choose_shown(lamps, view, at, colour), 3);

  // A table in no order: the nearest come first, of two at one distance the first in the table.
  const float xs[] = {900, -300, 4000, 100, -100, 2500, 700, -2000, 50, 3000, -600, 1200};
  lamps.clear();
  for (std::size_t i = 0; i < std::size(xs); ++i) lamps.push_back({{xs[i], 0, 0}, {static_cast<float>(i) / 16, 0, 0}});
  ASSERT_EQ(choose_shown(lamps, view, at, colour), 8);
  const float nearest[] = {50, 100, -100, -300, -600, 700, 900, 1200};
  for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(at[4 * k], nearest[k]) << k;
  EXPECT_FLOAT_EQ(colour[4], (3.0f / 16 * 0.7f + 0.27f) * 0.2f) << "100 (lamp 3) before -100 (lamp 4)";
}

TEST(AtmosphereGeometry, TheSkyBandTakesTheElevationsOfASkyDrawsEdges) {
  std::array<float, 2 * kSectors> empty{};
  for (int i = 0; i < kSectors; ++i) empty[2 * i] = 10.0f, empty[2 * i + 1] = -10.0f;
  std::array<float, 2 * kSectors> band = empty;
  const PnHalAtmosphere view = straight_view();
  // A thin triangle just left of straight ahead, from the horizon to 100 pixels up: elevations 0 .. 0.707.
  const PnHalVertex tri[3] = {{318, 240, 0, 1, 0, 0, 0, 0}, {318, 140, 0, 1, 0, 0, 0, 0}, {319, 140, 0, 1, 0, 0, 0, 0}};
  harvest_sky(view, PN_PRIM_TRIANGLES, tri, 3, band);
  // Straight ahead is +z: atan2(1, 0) + pi over 2 pi puts it three quarters of the way round.
  const int ahead = 96;
  EXPECT_NEAR(band[2 * ahead], 0.0f, 1e-5);
  EXPECT_NEAR(band[2 * ahead + 1], 0.7071f, 1e-3);
  for (int i = 0; i < kSectors; ++i) {
    if (i != ahead) {
      EXPECT_EQ(band[2 * i], 10.0f) << i;
    }
  }
  PnHalVertex behind[3] = {tri[0], tri[1], tri[2]};
  behind[0].rhw = -1.0f;
  std::array<float, 2 * kSectors> untouched = empty;
  harvest_sky(view, PN_PRIM_FAN, behind, 3, untouched);
  EXPECT_EQ(untouched, empty);
}

}  // namespace
}  // namespace plankrun::video::atmos

/*
 * Checks the builders that turn sky, clouds and backdrop into coloured screen triangles. Each
 * takes a view or an atmosphere record and appends PnHalVertex entries, three per triangle, to the
 * caller's vector, so a test clears the vector or uses a new one before comparing. Most checks
 * compare two builds that differ in one input, by vertex count or by colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/atmosphere/backdrop_mesh.h"
#include "runtime/atmosphere/cloud_mesh.h"
#include "runtime/atmosphere/lighting.h"
#include "runtime/atmosphere/sky_dome.h"
#include "runtime/atmosphere/sky_mesh.h"

namespace plankrun::runtime::atmosphere {
namespace {

using Vertices = std::vector<PnHalVertex>;

// Looking along +z at the horizon, a wide view.
SkyView horizon_view() { return {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 200, 320, 240, 640, 480}; }
// Looking 45 degrees up (y points down), wider still.
SkyView upward_view() { return {{1, 0, 0, 0, 0.70710678F, 0.70710678F, 0, -0.70710678F, 0.70710678F}, 100, 320, 240, 640, 480}; }

State night_sky(bool rare) {
  State s;
  s.enabled = true;
  s.hour = 0.5F;  // sun 62 degrees below: every star out
  s.rare = rare;
  s.moon_full = true;
  return s;
}

TEST(AtmosphereSkyDome, NothingIndoorsWithoutAnHourOrWhileOff) {
  State s = night_sky(true);
  // One vector serves all the refused calls, since a single stray triangle from any of them would
  // show at the end.
  Vertices out;
  build_sky(s, 0, horizon_view(), 0, 0, out);   // indoor level
  build_sky(s, 13, horizon_view(), 0, 0, out);  // no record: indoor
  s.hour = kNoHour;
  build_sky(s, 3, horizon_view(), 0, 0, out);
  // The hour is valid again before enabled is cleared, so each refused call has just one reason to
  // draw nothing.
  s.hour = 0.5F;
  s.enabled = false;
  build_sky(s, 3, horizon_view(), 0, 0, out);
  EXPECT_TRUE(out.empty());
  s.enabled = true;
  // The same view and level do draw once enabled, so the empty result above did not come from the
  // view.
  build_sky(s, 3, horizon_view(), 0, 0, out);
  EXPECT_FALSE(out.empty());
}

TEST(AtmosphereSkyDome, FullSnowVeilsEveryColourToAnEighth) {
  State clear = night_sky(false);
  clear.hour = 19.0F;  // glow, sun and moon on the horizon
  State snow = clear;
  snow.weather = kSnow;
  snow.intensity = 1;
  Vertices bright, veiled;
  build_sky(clear, 2, upward_view(), 0, 0, bright);
  build_sky(snow, 2, upward_view(), 0, 0, veiled);
  // The veil changes colours and not geometry, so vertices can be compared one by one.
  ASSERT_EQ(bright.size(), veiled.size());
  ASSERT_FALSE(bright.empty());
  // The factor is 0.127. A channel of 255 gives 32.385, and adding 0.5 before the cut leaves 32;
  // the top byte stays 0xFF.
  const float k = 1 - 0.97F * 0.9F;
  for (std::size_t v = 0; v < bright.size(); ++v) {
    std::uint32_t expected = 0xFF000000U;
    for (const int shift : {16, 8, 0}) {
      expected |= static_cast<std::uint32_t>(static_cast<float>((bright[v].color >> shift) & 0xFF) * k + 0.5F) << shift;
    }
    ASSERT_EQ(veiled[v].color, expected) << v;
  }
}

TEST(AtmosphereSkyDome, AtMostOneShootingStarInEachWindowAndTheSameEveryRun) {
  int seen = 0;
  Vertices with, without, again;
  for (int window = 0; window < 40; ++window) {
    double first = -1;
    double last = -1;
    for (double t = 4; t < 25; t += 0.1) {
      // Time is cut into windows of 28 seconds, of which seconds 4 to 25 are sampled in steps of
      // 0.1.
      const double seconds = 28.0 * window + t;
      with.clear();
      without.clear();
      build_sky(night_sky(true), 3, upward_view(), seconds, 0, with);
      build_sky(night_sky(false), 3, upward_view(), seconds, 0, without);
      // Only the rare flag differs between the two builds, so equal counts mean that no shooting
      // star is in view at this moment.
      if (with.size() == without.size()) continue;
      again.clear();
      build_sky(night_sky(true), 3, upward_view(), seconds, 0, again);
      ASSERT_EQ(again.size(), with.size());
      if (first < 0) first = t;
      last = t;
    }
    // A window may show nothing, because its shooting star can fall outside the view.
    if (first < 0) continue;
    ++seen;
    // A second one later in the same window would stretch the span from first to last sighting
    // past this limit.
    EXPECT_LT(last - first, 0.8) << "window " << window;
  }
  EXPECT_GT(seen, 0);  // the view sees some of them
  // Fewer than 0.85 of the stars out: none at all.
  State dusk = night_sky(true);
  dusk.hour = 20.0F;  // the sun 9.7 degrees down: stars at 0.46
  int dusk_shows = 0;
  for (double t = 0; t < 28.0 * 20; t += 0.2) {
    State plain = dusk;
    plain.rare = false;
    with.clear();
    without.clear();
    build_sky(dusk, 3, upward_view(), t, 0, with);
    build_sky(plain, 3, upward_view(), t, 0, without);
    // A difference in vertex count adds one, so the total must stay 0 over all twenty windows.
    dusk_shows += with.size() != without.size();
  }
  EXPECT_EQ(dusk_shows, 0);
}

TEST(AtmosphereSkyMesh, ACornerNearerThanTheLimitDropsTheWholeTriangle) {
  const SkyView view = horizon_view();
  Vertices out;
  Mesh mesh{view, out};
  const Rgb white{1, 1, 1};
  // The third corner has a depth of 0.19, under the limit of 0.2. The triangle is not cut at the
  // limit but left out whole, while a corner at exactly 0.2 below is kept.
  mesh.triangle({{0, 0, 1}, white}, {{0.1F, 0, 1}, white}, {{0.9F, 0, 0.19F}, white});
  EXPECT_TRUE(out.empty());
  mesh.triangle({{0, 0, 1}, white}, {{0.1F, 0, 1}, white}, {{0.2F, 0, 0.2F}, white});
  ASSERT_EQ(out.size(), 3u);
  // Projection is x * scale / depth + centre: 0.2 * 200 / 0.2 + 320 = 520.
  EXPECT_FLOAT_EQ(out[2].x, 0.2F * 200 / 0.2F + 320);
  EXPECT_EQ(out[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(out[0].specular, 0xFF000000u);
  // Wholly left of the screen by more than 8 pixels: dropped.
  const std::array<float, 2> left[3] = {{-9, 0}, {-20, 10}, {-8.5F, 400}};
  const Rgb colours[3] = {white, white, white};
  // flat takes corners already in screen pixels. The rightmost is at -8.5, just beyond the margin,
  // so the count must stay at 3.
  mesh.flat(left, colours);
  EXPECT_EQ(out.size(), 3u);
}

Clouds overcast_layer() {
  Clouds c;
  c.coverage = 0.8F;
  c.lit = {0.9F, 0.9F, 0.9F};
  c.shade = {0.4F, 0.4F, 0.45F};
  c.glow = 0.3F;
  c.sun = {0, -0.5F, 0.866F};
  return c;
}

TEST(AtmosphereClouds, TheLayerDriftsTheSameWayForEitherWindSign) {
  Vertices none;
  build_clouds(Clouds{}, upward_view(), 10, 0, none);
  EXPECT_TRUE(none.empty());
  Vertices east, west, later, calm;
  build_clouds(overcast_layer(), upward_view(), 500, 0.5F, east);
  build_clouds(overcast_layer(), upward_view(), 500, -0.5F, west);
  build_clouds(overcast_layer(), upward_view(), 600, 0.5F, later);
  ASSERT_FALSE(east.empty());
  // The limit works out at 4200 triangles, or 12600 vertices.
  EXPECT_LE(east.size(), 3u * (2 * 17 * 120 + 120));
  ASSERT_EQ(east.size(), west.size());
  bool same = true;
  // Only the size of the wind counts for the drift, so 0.5 and -0.5 must give the same colours
  // vertex for vertex.
  for (std::size_t v = 0; v < east.size(); ++v) same = same && east[v].color == west[v].color;
  EXPECT_TRUE(same);
  bool moved = east.size() != later.size();
  // The loop runs only while no difference is known, so it is skipped when the counts differ and
  // never reads past the end of later.
  for (std::size_t v = 0; !moved && v < east.size(); ++v) moved = east[v].color != later[v].color;
  EXPECT_TRUE(moved);
  // The clock restarts at 100000 seconds.
  Vertices start, restart;
  build_clouds(overcast_layer(), upward_view(), 3, 0.2F, start);
  // 100003 seconds must act like 3, so the colours are compared for equality and not within a
  // tolerance.
  build_clouds(overcast_layer(), upward_view(), 100003, 0.2F, restart);
  ASSERT_EQ(start.size(), restart.size());
  for (std::size_t v = 0; v < start.size(); ++v) ASSERT_EQ(start[v].color, restart[v].color);
}

PnHalAtmosphere sky_record(const std::array<float, 9>& rotation) {
  PnHalAtmosphere record{};
  // An ASSERT cannot be used in a function that returns a value, so the check is an EXPECT.
  EXPECT_TRUE(fill_view(record, {0, 0, 0}, rotation, 300, 320, 240));
  // The horizon colour 0.8, 0.6, 0 becomes the bytes 0xCC, 0x99, 0x00. The zenith is pure blue, so
  // any blend between them is easy to tell apart.
  record.sky_h[0] = 0.8F;
  record.sky_h[1] = 0.6F;
  record.sky_z[2] = 1.0F;
  return record;
}

TEST(AtmosphereBackdrop, AGridOf768TrianglesFromHorizonToZenith) {
  const PnHalAtmosphere record = sky_record({1, 0, 0, 0, 1, 0, 0, 0, 1});
  Vertices out;
  build_backdrop(record, 640, 480, out);
  ASSERT_EQ(out.size(), 768u * 3);
  EXPECT_EQ(out[0].color >> 24, 0xFFu);
  EXPECT_NE(out.front().color, out.back().color);  // the top looks higher than the bottom
  EXPECT_EQ(out.back().color, 0xFFCC9900u);        // below the horizon: the horizon colour

  // Looking straight down (depth along +y): horizon colour everywhere.
  const PnHalAtmosphere down = sky_record({1, 0, 0, 0, 0, -1, 0, 1, 0});
  Vertices flat;
  build_backdrop(down, 640, 480, flat);
  for (const PnHalVertex& v : flat) ASSERT_EQ(v.color, 0xFFCC9900u);

  PnHalAtmosphere black = record;
  // With horizon and zenith both black there is no sky to paint, so the builder adds nothing; a
  // width of 0 has the same result.
  for (int k = 0; k < 3; ++k) black.sky_h[k] = black.sky_z[k] = 0;
  Vertices nothing;
  build_backdrop(black, 640, 480, nothing);
  build_backdrop(record, 0, 480, nothing);
  EXPECT_TRUE(nothing.empty());
}

}  // namespace
}  // namespace plankrun::runtime::atmosphere

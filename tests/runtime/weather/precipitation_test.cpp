/*
 * Builds rain and snow for a fixed camera and checks the resulting vertices by count, colour and
 * screen position. The helpers supply the camera, the weather and a flat cover, so two builds
 * differ just in what a test changes. Height grows downward: the camera sits at y -200, ground at
 * 0 lies below it, and a roof has a more negative y than the camera.
 */
#include "runtime/weather/precipitation.h"

#include <gtest/gtest.h>

#include <vector>

namespace plankrun::runtime::weather {
namespace {

using Vertices = std::vector<PnHalVertex>;

Camera looking_ahead(float x = 0) {
  Camera c;
  c.position = {x, -200, 0};
  c.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  c.projection_distance = 300;
  c.centre_x = 320;
  c.centre_y = 240;
  c.depth_scale = 16;
  c.width = 640;
  c.height = 480;
  return c;
}

Precipitation falling(std::int32_t kind, float intensity = 1) {
  return {.kind = kind, .intensity = intensity, .wind = 0.3F, .daylight = 1, .time = 12.5};
}

// A cover over the camera's surroundings with one surface at height y.
Cover level_at(float y) {
  Cover cover;
  cover.begin(-6000, -6000, 6000, 6000, 128);
  for (std::int32_t iz = 0; iz < cover.cells_z; ++iz) {
    for (std::int32_t ix = 0; ix < cover.cells_x; ++ix) cover.put(ix, iz, y);
  }
  cover.valid = 1;
  return cover;
}

// Drops the top byte, the alpha, so that a streak's or splash's colour compares equal however far
// it is faded.
std::uint32_t rgb(const PnHalVertex& v) { return v.color & 0xFFFFFF; }

TEST(Precipitation, TheBoxAndItsParticleCounts) {
  const PrecipitationBox rain = box_for(falling(1, 0));
  EXPECT_EQ(rain.count, 300);
  EXPECT_EQ(rain.half_width, 1800);
  EXPECT_EQ(box_for(falling(2, 0)).count, 200);
  // Kind 2 runs from 200 particles at intensity 0 to 4000 at intensity 3, and the odd kind 7 gets
  // 6000, the figure the splash test uses for kind 1.
  EXPECT_EQ(box_for(falling(2, 3)).count, 4000);
  EXPECT_EQ(box_for(falling(7, 1)).count, 6000);
  Vertices out;
  build_precipitation(falling(3), looking_ahead(), nullptr, out);
  Camera flat = looking_ahead();
  flat.projection_distance = 0;
  build_precipitation(falling(1), flat, nullptr, out);
  EXPECT_TRUE(out.empty());
}

TEST(Precipitation, ACameraMovedOneBoxSideSeesTheSameParticles) {
  // Each side is twice the box's half width, 2 * 1800 = 3600 for kind 1. Particles repeat at that
  // distance, so the shifted camera must get the same picture up to float rounding.
  for (const auto& [kind, side] : {std::pair{1, 3600.0F}, std::pair{2, 3200.0F}}) {
    Vertices here, there;
    build_precipitation(falling(kind), looking_ahead(0), nullptr, here);
    build_precipitation(falling(kind), looking_ahead(side), nullptr, there);
    ASSERT_FALSE(here.empty()) << kind;
    ASSERT_EQ(here.size(), there.size()) << kind;
    for (std::size_t v = 0; v < here.size(); ++v) {
      ASSERT_NEAR(here[v].x, there[v].x, 0.05F) << kind << " " << v;
      ASSERT_NEAR(here[v].y, there[v].y, 0.05F) << kind << " " << v;
      ASSERT_EQ(here[v].color, there[v].color) << kind << " " << v;
    }
  }
}

TEST(Precipitation, ARoofAtTheBoxTopHidesEveryParticle) {
  // 1100 above the camera gives y -1300 for rain; snow's box top is 900 above, y -1100.
  const Cover rain_roof = level_at(-200 - 1100);
  Vertices out;
  build_precipitation(falling(1), looking_ahead(), &rain_roof, out);
  EXPECT_TRUE(out.empty());
  const Cover snow_roof = level_at(-200 - 900);
  build_precipitation(falling(2), looking_ahead(), &snow_roof, out);
  EXPECT_TRUE(out.empty());
}

TEST(Precipitation, SplashesOnlyWithACoverForEveryFourthDropAtMost420) {
  const std::uint32_t splash_colour = 0xCCDBF2;  // (0.80, 0.86, 0.95) in full daylight
  const auto splashes = [&](const Cover* cover) {
    Vertices out;
    build_precipitation(falling(1), looking_ahead(), cover, out);
    std::size_t count = 0;
    for (const PnHalVertex& v : out) count += rgb(v) == splash_colour;
    // One splash is 48 vertices, so a remainder would mean a partial splash or another shape
    // sharing its colour.
    EXPECT_EQ(count % 48, 0u);
    return count / 48;
  };
  EXPECT_EQ(splashes(nullptr), 0u);
  const Cover ground = level_at(0);  // 200 below the camera
  const std::size_t made = splashes(&ground);
  EXPECT_GT(made, 0u);
  EXPECT_LE(made, 420u);
  EXPECT_LE(made, 6000u / 4);
}

TEST(Precipitation, AStreakCrossingTheCoverIsCutAtIt) {
  const Cover ground = level_at(0);
  Vertices out;
  build_precipitation(falling(1), looking_ahead(), &ground, out);
  // Every streak's lower end (the streak colour with its alpha set) lies at
  // or above the ground's screen line for its depth: the ground at y 0,
  // 200 below the camera, projects to 240 + 200 * 300 / w.
  std::size_t lower_ends = 0;
  for (const PnHalVertex& v : out) {
    if (rgb(v) != 0xC7D6F2 || (v.color >> 24) == 0) continue;
    ++lower_ends;
    // Here rhw is 300 / w, so the division recovers the depth. At w 600 the ground line is 240 +
    // 200 * 300 / 600 = 340, and the check allows 3 pixels more.
    const float w = 300 / v.rhw;
    EXPECT_LE(v.y, 240 + 200 * 300 / w + 3);
  }
  EXPECT_GT(lower_ends, 0u);
}

}  // namespace
}  // namespace plankrun::runtime::weather

/*
 * Checks the path from a State to the numbers a frame is drawn with. The hour picks blended key
 * frames, lamps and sky bodies, the weather sets shadows and ground, and evaluate combines both
 * with the level's record into a Lighting. fill_view then adds the camera to the atmosphere
 * record, and backdrop_colour reads the sky colours back from it. The tests pass their own State
 * values, so no state is shared between them.
 */
#include "runtime/atmosphere/lighting.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/atmosphere/key_frames.h"
#include "runtime/atmosphere/level_records.h"
#include "runtime/atmosphere/sky_bodies.h"
#include "runtime/atmosphere/weather_look.h"

namespace plankrun::runtime::atmosphere {
namespace {

constexpr float kEps = 1e-5F;

// Fields not set here keep State's defaults, so a weather case runs at the default intensity
// unless the test changes it.
State at(float hour, std::int32_t weather = kClear) {
  State s;
  s.enabled = true;
  s.hour = hour;
  s.weather = weather;
  return s;
}

float lum3(const float* c) { return 0.299F * c[0] + 0.587F * c[1] + 0.114F * c[2]; }

TEST(AtmosphereKeyFrames, HoursFallIntoTheirSegments) {
  const KeyFrame eight = at_hour(8.5F);
  EXPECT_EQ(eight.value, kKeys[1].value);
  const KeyFrame three = at_hour(3.0F);  // 27: from the 26 key towards the 5.5 key
  EXPECT_FLOAT_EQ(three.hour, 27);
  // The 5.5 key counts as 29.5 when reached across midnight, so the segment from 26 is 3.5 hours
  // long and 27 lies one hour into it. Light 0 red is then 0.36 + 0.44 / 3.5, about 0.486.
  const float t = 1 / 3.5F;
  EXPECT_NEAR(three.value[kLight0R], 0.36F + (0.8F - 0.36F) * t, kEps);
  EXPECT_NEAR(three.value[kFogAmount], 0.5F + (0.35F - 0.5F) * t, kEps);
  EXPECT_EQ(at_hour(-1).value, at_hour(23).value);
  // NaN fails every ordered comparison, so no segment can claim it; key 0 is the defined result.
  EXPECT_EQ(at_hour(NAN).value, kKeys[0].value);
}

TEST(AtmosphereSky, LampsSunMoonAndPhase) {
  const float lamps[][2] = {{12, 0}, {19, 0.5F}, {21, 1}, {6, 0.5F}, {4, 1}};
  for (const auto& c : lamps) EXPECT_NEAR(lights_on(c[0]), c[1], kEps) << c[0];

  const SkyBodies noon = sky_bodies(12.5F, 6);
  EXPECT_NEAR(noon.sun_elevation, 62, 1e-4);
  // The azimuth is measured from +x towards +z, in degrees.
  const float azimuth = std::atan2(noon.sun[2], noon.sun[0]) * 180 / 3.14159265F;
  EXPECT_NEAR(azimuth, -70, 1e-3);
  EXPECT_LT(noon.sun[1], 0);  // above the horizon: y points down
  EXPECT_EQ(noon.stars, 0);
  const SkyBodies night = sky_bodies(0.5F, 6);
  EXPECT_NEAR(night.sun_elevation, -62, 1e-4);
  EXPECT_NEAR(night.moon_elevation, 31, 1e-4);
  EXPECT_EQ(night.stars, 1);

  // The phase is a fraction of one cycle: 0 at this time and 0.5 half a period of 2551442.8768992
  // seconds later.
  EXPECT_EQ(moon_phase(947182440.0), 0);
  EXPECT_NEAR(moon_phase(947182440.0 + 2551442.8768992 / 2), 0.5F, 1e-6);
}

TEST(AtmosphereWeather, ShadowsDaylightAndGround) {
  EXPECT_NEAR(shadow_strength(at(12, kOvercast), 1), 0.615F, kEps);
  EXPECT_EQ(shadow_strength(at(2, kOvercast), 1), 0);
  EXPECT_EQ(shadow_strength(at(2, kSnow), 0), 1);  // indoors
  // Without an hour the level's own one decides. Level 1 is lit for 12:30, which is day, so the
  // result equals the one for 12:00.
  EXPECT_NEAR(shadow_strength(at(kNoHour, kOvercast), 1), 0.615F, kEps);
  EXPECT_EQ(daylight(at(kNoHour), 3), 0);  // the night level's own 23:00
  EXPECT_EQ(daylight(at(12.5F), 3), 1);

  State rain = at(12, kRain);
  rain.intensity = 1;
  rain.wet = 1;
  Surface ground{};
  // Wetness climbs by 1/30 a second, so 30 seconds of 1/60 second frames fill it; the tolerance
  // covers the rounding of 1800 additions.
  for (int frame = 0; frame < 30 * 60; ++frame) ground = surface_step(rain, 1, ground, 1.0F / 60, false);
  EXPECT_NEAR(ground.wet, 1, 1e-3);
  EXPECT_EQ(surface_step(rain, 1, {}, 5, false).wet, 1.0F / 30);  // a long step counts as one second
  const State dry = at(12);
  // Drying takes twice as long, 1/60 a second: 59 one-second steps from 1 leave 1/60.
  for (int frame = 0; frame < 59; ++frame) ground = surface_step(dry, 1, ground, 1, false);
  EXPECT_NEAR(ground.wet, 1.0F / 60, 1e-3);
  // The first of these steps may leave a rounding remainder; the second must clear it and land on
  // exactly 0.
  ground = surface_step(dry, 1, surface_step(dry, 1, ground, 1, false), 1, false);
  EXPECT_EQ(ground.wet, 0);  // stops at the target, never below
  EXPECT_EQ(surface_target(rain, 0).wet, 0);  // indoors
  State off = rain;
  off.enabled = false;
  EXPECT_EQ(surface_target(off, 1).wet, 0);

  State snow = at(12, kSnow);
  snow.intensity = 1;
  // With the last argument true the ground starts with snow lying although no time has passed. 0.6
  // is not the final depth: the next ordinary step adds another 1/300.
  const Surface arrived = surface_step(snow, 1, {}, 0, true);
  EXPECT_FLOAT_EQ(arrived.snow, 0.6F);
  EXPECT_NEAR(surface_step(snow, 1, arrived, 1, false).snow, 0.6F + 1.0F / 300, kEps);
}

TEST(AtmosphereLighting, NoHourAndClearWeatherLeavesThePictureAsItIs) {
  State s = at(kNoHour);
  s.revision = 4;
  // The clear colour carries a top byte of 0xFF, which the result must drop; the fog colour comes
  // out as fractions of 255 in red, green, blue order.
  const Lighting l = evaluate(s, 1, 0xFF336699, 0x204080, 900);
  for (const auto& grade : l.atmosphere.grade) {
    for (const float v : grade) EXPECT_EQ(v, 1);
  }
  for (const auto& tone : l.atmosphere.tone) EXPECT_EQ(tone[0], 1);
  EXPECT_EQ(l.atmosphere.revision, 4u);
  EXPECT_EQ(l.atmosphere.lit[3], 0);
  EXPECT_EQ(l.atmosphere.sky_h[0], 0);
  EXPECT_FALSE(l.clouds_on);
  EXPECT_EQ(l.clear_colour, 0x336699u);
  EXPECT_FLOAT_EQ(l.atmosphere.fog[0], 0x20 / 255.0F);
  EXPECT_FLOAT_EQ(l.atmosphere.fog[2], 0x80 / 255.0F);
  EXPECT_EQ(l.atmosphere.distance, 900);
  EXPECT_EQ(l.atmosphere.level, 1);
  EXPECT_EQ(l.clouds.sun[1], -1);
}

TEST(AtmosphereLighting, TheLevelsOwnHourKeepsSetOneAtUnitLuminance) {
  const Lighting l = evaluate(at(12.5F), 2, 0x808080, 0x808080, 1);  // level 2 is lit for 19:00
  const Lighting own = evaluate(at(19.0F), 2, 0x808080, 0x808080, 1);
  // Set 1 is scaled by the luminance of the level's own hour, so at that hour it adds no
  // brightness and other hours are relative to it.
  EXPECT_NEAR(lum3(own.atmosphere.grade[1]), 1, kEps);
  EXPECT_NEAR(own.atmosphere.grade[1][3], 1, kEps);
  EXPECT_NEAR(own.atmosphere.tone[1][0], 1, kEps);
  EXPECT_GT(lum3(l.atmosphere.grade[1]), 1);  // noon is brighter than the level's evening
  EXPECT_TRUE(own.clouds_on);
  EXPECT_FLOAT_EQ(own.clouds.coverage, 0.34F);
  EXPECT_NE(own.atmosphere.sky_h[0], 0);
  // Level 1 at its own hour, 12:30: the noon key with the level's tint.
  const Lighting one = evaluate(at(12.5F), 1, 0x7F7F7F, 0x7F7F7F, 1);
  EXPECT_FLOAT_EQ(one.atmosphere.grade[0][0], 0.83F);
  // Set 2 gets a power below one and so moves less far from 1: 0.81 to the 0.55 is about 0.89.
  EXPECT_FLOAT_EQ(one.atmosphere.grade[2][1], std::pow(0.81F, 0.55F));
  EXPECT_NEAR(one.atmosphere.grade[1][0], 1, kEps);
  EXPECT_EQ(one.clear_colour, 0x85B8F5u);  // the noon background (sky blend 1)
  EXPECT_EQ(one.atmosphere.fog[3], 0);
}

TEST(AtmosphereLighting, IndoorsTheHourActsAtHalfStrengthWithoutSkyOrWeather) {
  const Lighting l = evaluate(at(23.5F, kSnow), 0, 0xFFFFFF, 0xFFFFFF, 1);
  const LevelInfo info = level_info(0);
  // Half strength halves the distance from 1, not the factor itself: with a tint of 1, the night
  // factor 0.36 would give 1 - 0.64 / 2 = 0.68.
  EXPECT_FLOAT_EQ(l.atmosphere.grade[0][0], 1 + (info.tint[0] * 0.36F - 1) * 0.5F);
  EXPECT_FLOAT_EQ(l.atmosphere.grade[0][3], 1.25F);
  EXPECT_EQ(l.atmosphere.sky_h[0], 0);
  EXPECT_FALSE(l.clouds_on);
  EXPECT_EQ(l.atmosphere.fog[3], 0);
  EXPECT_FLOAT_EQ(l.atmosphere.fog[0], l.atmosphere.grade[1][0]);  // only multiplied by set 1
  EXPECT_EQ(l.atmosphere.distance, 1);                              // no weather
}

TEST(AtmosphereLighting, OvercastWithoutAnHourGreysTheFrame) {
  const State s = at(kNoHour, kOvercast);
  const Lighting none = evaluate(s, 1, 0xFF0000, kNoFog, 100);
  EXPECT_EQ(none.atmosphere.fog[0], 0);
  EXPECT_EQ(none.atmosphere.fog[3], 0);
  EXPECT_EQ(none.atmosphere.distance, 100);  // no fog: unscaled
  EXPECT_FLOAT_EQ(none.atmosphere.grade[0][0], 0.9F);
  EXPECT_FLOAT_EQ(none.atmosphere.grade[2][0], std::sqrt(0.9F));
  // The smaller of the two limits wins: 1 - 0.12 * 0.55 is 0.934, so 0.9 is expected here.
  EXPECT_FLOAT_EQ(none.atmosphere.grade[1][0], std::min(0.9F, 1 - 0.12F * 0.55F));
  EXPECT_FLOAT_EQ(none.atmosphere.tone[0][0], 0.7F);
  EXPECT_FLOAT_EQ(none.atmosphere.tone[2][0], 0.85F);
  EXPECT_FLOAT_EQ(none.atmosphere.tone[1][0], 1 - 0.95F * 0.55F);
  // Red moved towards its grey: y = 0.299 * 0.9; red 1 + 0.495 (y - 1).
  const float y = 0.299F * 0.9F;
  // Worked through, y is 0.2691, red becomes 0.638 and the other two channels 0.133, which round
  // to 163 and 34: a clear colour of 0xA32222.
  const float red = 1 + 0.9F * 0.55F * (y - 1);
  const float rest = 0.9F * 0.55F * y;
  const std::uint32_t expected = static_cast<std::uint32_t>(red * 255 + 0.5F) << 16 |
                                 static_cast<std::uint32_t>(rest * 255 + 0.5F) << 8 |
                                 static_cast<std::uint32_t>(rest * 255 + 0.5F);
  EXPECT_EQ(none.clear_colour, expected);

  const Lighting fog = evaluate(s, 1, 0xFF0000, 0x0000FF, 100);
  EXPECT_FLOAT_EQ(fog.atmosphere.fog[3], 0.12F);
  EXPECT_FLOAT_EQ(fog.atmosphere.distance, 200);
  const float fy = 0.114F * 0.9F;
  // Fog moves towards its grey by 0.6 where the clear colour uses 0.9. With fy = 0.1026, blue
  // falls to about 0.704 and red rises to about 0.034.
  EXPECT_FLOAT_EQ(fog.atmosphere.fog[2], 1 + 0.6F * 0.55F * (fy - 1));
  EXPECT_FLOAT_EQ(fog.atmosphere.fog[0], 0.6F * 0.55F * fy);
}

TEST(AtmosphereLighting, ViewAndBackdrop) {
  PnHalAtmosphere record{};
  // The 7 is a marker: a refused fill_view must leave the record as it was.
  record.proj[0] = 7;
  // The zero last row makes this matrix singular, so it has no inverse; the next call has a good
  // matrix but a projection scale of 0.
  EXPECT_FALSE(fill_view(record, {1, 2, 3}, {1, 0, 0, 0, 1, 0, 0, 0, 0}, 384, 320, 240));
  EXPECT_FALSE(fill_view(record, {1, 2, 3}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, 320, 240));
  EXPECT_EQ(record.proj[0], 7);
  // A quarter turn about y, scaled by 2: the inverse is its transpose halved.
  ASSERT_TRUE(fill_view(record, {1, 2, 3}, {0, 0, 2, 0, 2, 0, -2, 0, 0}, 384, 320, 240));
  // Each entry is the mirrored one divided by 4, the scale squared: entry [2][0] is -2, so [0][2]
  // becomes -0.5.
  EXPECT_FLOAT_EQ(record.view_inv[0][2], -0.5F);
  EXPECT_FLOAT_EQ(record.view_inv[2][0], 0.5F);
  EXPECT_FLOAT_EQ(record.view_inv[1][1], 0.5F);
  EXPECT_EQ(record.view_pos[2], 3);
  EXPECT_EQ(record.proj[0], 384);
  EXPECT_EQ(record.proj[2], 240);

  record.sky_h[0] = 0.2F;
  record.sky_z[0] = 0.8F;
  float colour[3];
  backdrop_colour(record, 0, colour);
  EXPECT_EQ(colour[0], 0.2F);
  // The blend from sky_h to sky_z is complete at 0.698, and larger values stay at sky_z.
  backdrop_colour(record, 0.698F, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.8F);
  backdrop_colour(record, 1.5F, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.8F);
}

}  // namespace
}  // namespace plankrun::runtime::atmosphere

// The weather ambience's mix: which loops sound how loud for a state, a level
// and the open sky around the camera.

#include "runtime/weather_sound/ambience_mix.h"

#include <gtest/gtest.h>

#include "runtime/atmosphere/sky_bodies.h"

namespace plankrun::runtime::weather_sound {
namespace {

using atmosphere::State;

constexpr std::int32_t kOutdoor = 1;  // a level under the open sky
constexpr std::int32_t kIndoor = 0;
constexpr float kEps = 1e-5F;

State weather(std::int32_t kind, float intensity = 0, float sound = 1) {
  State state;
  state.enabled = true;
  state.weather = kind;
  state.intensity = intensity;
  state.wind = 0;
  state.sound = sound;
  return state;
}

TEST(AmbienceMix, RainSplitsBetweenTheOpenSkyAndTheRoof) {
  struct Case {
    std::int32_t level;
    float openness;
    float hiss, patter, roof;
  };
  // At intensity 0 and sound 0.5: hiss 0.1575 s and patter 0.315 s under the
  // open sky; covered, only the roof sounds (0.2975 s, 0.223 s indoors, where
  // the sky never counts as open).
  const Case cases[] = {
      {kOutdoor, 1, 0.1575F * 0.5F, 0.315F * 0.5F, 0},
      {kOutdoor, 0, 0, 0, 0.2975F * 0.5F},
      {kOutdoor, 7, 0.1575F * 0.5F, 0.315F * 0.5F, 0},  // openness clamped to 1
      {kIndoor, 1, 0, 0, 0.223125F * 0.5F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " openness " << c.openness);
    const Mix m = mix(weather(atmosphere::kRain, 0, 0.5F), c.level, c.openness, 12);
    EXPECT_NEAR(m.level[kRainHiss], c.hiss, kEps);
    EXPECT_NEAR(m.level[kRainPatter], c.patter, kEps);
    EXPECT_NEAR(m.level[kRainRoof], c.roof, kEps);
    EXPECT_EQ(m.in_level, 1);
    EXPECT_FLOAT_EQ(m.effects, 1);
  }
  // Full rain: r = 1.
  const Mix full = mix(weather(atmosphere::kRain, 1), kOutdoor, 1, 12);
  EXPECT_NEAR(full.level[kRainHiss], 1.0F, kEps);
  EXPECT_NEAR(full.level[kRainPatter], 0.65F, kEps);
  // Snow makes no rain sound.
  const Mix snow = mix(weather(atmosphere::kSnow, 1), kOutdoor, 1, 12);
  EXPECT_EQ(snow.level[kRainHiss] + snow.level[kRainPatter] + snow.level[kRainRoof], 0);
}

TEST(AmbienceMix, WindFollowsTheWeatherAndTheSky) {
  State rain = weather(atmosphere::kRain, 0.5F);
  rain.wind = -0.5F;  // its sign does not matter
  // (0.275 + 0.28 + 0.06) x 0.8 x (0.45 + 0.55 x 0.5)
  EXPECT_NEAR(mix(rain, kOutdoor, 0.5F, 12).level[kWind], 0.615F * 0.8F * 0.725F, kEps);
  EXPECT_NEAR(mix(rain, kIndoor, 1, 12).level[kWind], 0.615F * 0.8F * 0.3F, kEps);
  EXPECT_FLOAT_EQ(mix(rain, kOutdoor, 1, 12).pitch[kWind], 1);

  State storm = weather(atmosphere::kSnow, 1);
  storm.wind = 1;  // 0.55 + 0.36 + 0.2 is limited to 1
  const Mix snow = mix(storm, kOutdoor, 1, 12);
  EXPECT_NEAR(snow.level[kWind], 0.8F, kEps);
  EXPECT_FLOAT_EQ(snow.pitch[kWind], 0.72F);

  State odd = weather(7);  // an unknown kind counts as the last
  EXPECT_NEAR(mix(odd, kOutdoor, 1, 12).level[kWind], 0.36F * 0.8F, kEps);
  odd.weather = -3;  // and a negative one as clear
  EXPECT_NEAR(mix(odd, kOutdoor, 1, 12).level[kWind], 0, kEps);
}

TEST(AmbienceMix, CricketsSingOnlyOnClearNightsOutdoors) {
  State night = weather(atmosphere::kClear);
  night.hour = 0;
  ASSERT_LT(atmosphere::sky_bodies(0, kOutdoor).sun_elevation, -10);
  ASSERT_GT(atmosphere::sky_bodies(12.5F, kOutdoor).sun_elevation, 2);
  EXPECT_NEAR(mix(night, kOutdoor, 1, 12).level[kCrickets], 0.2F, kEps);
  EXPECT_NEAR(mix(night, kOutdoor, 0, 12).level[kCrickets], 0.06F, kEps);

  State day = night;
  day.hour = 12.5F;
  EXPECT_EQ(mix(day, kOutdoor, 1, 12).level[kCrickets], 0);
  State no_crickets = night;
  no_crickets.crickets = false;
  EXPECT_EQ(mix(no_crickets, kOutdoor, 1, 12).level[kCrickets], 0);
  State cloudy = night;
  cloudy.weather = atmosphere::kOvercast;
  EXPECT_EQ(mix(cloudy, kOutdoor, 1, 12).level[kCrickets], 0);
  EXPECT_EQ(mix(night, 8, 1, 12).level[kCrickets], 0);
  EXPECT_EQ(mix(night, kIndoor, 1, 12).level[kCrickets], 0);

  // Without an hour the level's own hour counts: level 3 is lit for 23:00.
  State own_hour = night;
  own_hour.hour = atmosphere::kNoHour;
  const float sun = atmosphere::sky_bodies(23, 3).sun_elevation;
  const float a = std::clamp((2 - sun) / 12, 0.0F, 1.0F);
  EXPECT_NEAR(mix(own_hour, 3, 1, 12).level[kCrickets], a * a * (3 - 2 * a) * 0.2F, kEps);
  EXPECT_GT(mix(own_hour, 3, 1, 12).level[kCrickets], 0);
}

TEST(AmbienceMix, QuietLevelsAndTheVolumeOptions) {
  const State rain = weather(atmosphere::kRain, 1);
  State off = rain;
  off.enabled = false;
  // A level without weather sound, a level number out of range or the
  // atmosphere off: silence, but still "in a level" so voices fade slowly.
  for (const auto& [state, level] : {std::pair{rain, 9}, std::pair{rain, 13}, std::pair{rain, -1}, std::pair{off, 1}}) {
    const Mix m = mix(state, level, 1, 12);
    EXPECT_EQ(m.level, (std::array<float, kLoopCount>{}));
    EXPECT_EQ(m.pitch, (std::array<float, kLoopCount>{1, 1, 1, 1, 1}));
    EXPECT_EQ(m.in_level, 1);
  }
  EXPECT_FLOAT_EQ(mix(rain, 1, 1, 6).effects, 0.5F);
  EXPECT_FLOAT_EQ(mix(rain, 1, 1, 30).effects, 1);
  EXPECT_FLOAT_EQ(mix(rain, 1, 1, -2).effects, 0);
  // The weather sound level scales every loop.
  EXPECT_NEAR(mix(weather(atmosphere::kRain, 1, 0.25F), 1, 1, 12).level[kRainHiss], 0.25F, kEps);
  EXPECT_NEAR(mix(weather(atmosphere::kRain, 1, 3), 1, 1, 12).level[kRainHiss], 1, kEps);
}

TEST(AmbienceMix, Audible) {
  State state = weather(atmosphere::kClear);
  state.crickets = false;
  EXPECT_FALSE(audible(state));
  state.crickets = true;
  EXPECT_TRUE(audible(state));
  state.sound = 0;
  EXPECT_FALSE(audible(state));
  state = weather(atmosphere::kOvercast);
  state.crickets = false;
  EXPECT_TRUE(audible(state));
  state.enabled = false;
  EXPECT_FALSE(audible(state));
  EXPECT_EQ(mix(weather(atmosphere::kSnow), 1, 1, 12).audible, 1);
}

}  // namespace
}  // namespace plankrun::runtime::weather_sound

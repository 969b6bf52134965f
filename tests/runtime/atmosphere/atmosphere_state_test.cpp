/*
 * Checks the one shared atmosphere state, reached through state(), and the level lookup beside it.
 * set_hour, step_hour and set_weather change that state in place and raise its revision by one per
 * call, so the tests read both the stored field and the counter. weather_name and level_info turn
 * a number into a value and have a fallback for numbers outside their range.
 */
#include "runtime/atmosphere/atmosphere_state.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/atmosphere/level_records.h"

namespace plankrun::runtime::atmosphere {
namespace {

class AtmosphereState : public ::testing::Test {
 protected:
  // A fresh state puts revision back to 0, which the tests with exact totals (2 and 5) rely on;
  // the second reset keeps a test's hour or weather from reaching later tests.
  void SetUp() override { state() = State{}; }
  void TearDown() override { state() = State{}; }
};

TEST_F(AtmosphereState, StepHourWrapsAndStartsFromNoonWhenUnset) {
  struct Step {
    float from, step, to;
  };
  const Step cases[] = {{23.75F, 0.5F, 0.25F}, {kNoHour, 0.5F, 12.5F}, {kNoHour, -0.5F, 11.5F},
                        {0, -0.5F, 23.5F},     {23.5F, 0.5F, 0},       {0, -1e-7F, 0}};  // 24 - 1e-7 rounds to 24
  for (const Step& c : cases) {
    state().hour = c.from;
    // The cases share one state, so the counter is compared with its value just before the step.
    const std::int32_t revision = state().revision;
    EXPECT_FLOAT_EQ(step_hour(c.step), c.to) << c.from << " + " << c.step;
    EXPECT_LT(state().hour, 24.0F);
    EXPECT_GE(state().hour, 0.0F);
    EXPECT_EQ(state().revision, revision + 1);
  }
}

TEST_F(AtmosphereState, SetHourStoresNoHourForNegativesAndWrapsTheRest) {
  EXPECT_EQ(set_hour(-3), kNoHour);
  EXPECT_EQ(set_hour(30), 6);
  EXPECT_EQ(state().hour, 6);
  EXPECT_EQ(state().revision, 2);
}

TEST_F(AtmosphereState, SetWeatherTakesTheFourKindsAndClearsAnyOther) {
  const std::int32_t cases[][2] = {{kSnow, kSnow}, {kOvercast, kOvercast}, {7, kClear}, {-1, kClear}, {4, kClear}};
  for (const auto& c : cases) {
    // Starting from kRain shows that 7, -1 and 4 are stored as kClear and not merely ignored.
    state().weather = kRain;
    set_weather(c[0]);
    EXPECT_EQ(state().weather, c[1]) << c[0];
  }
  EXPECT_EQ(state().revision, 5);
  EXPECT_EQ(std::string(weather_name(kOvercast)), "overcast");
  EXPECT_EQ(std::string(weather_name(-1)), "clear");
  EXPECT_EQ(std::string(weather_name(4)), "clear");
}

TEST(AtmosphereLevels, LevelsOutsideTheTableGetTheIndoorFallback) {
  // Level 12 still has a record of its own, so 13 is the first index past the table.
  for (const std::int32_t level : {13, -1, 1000}) {
    const LevelInfo info = level_info(level);
    EXPECT_EQ(info.default_hour, 12.5F);
    EXPECT_TRUE(info.indoor);
    EXPECT_EQ(info.sky_blend, 0);
    EXPECT_FALSE(info.clouds);
    EXPECT_EQ(info.tint, (std::array<float, 3>{1, 1, 1}));
  }
  const LevelInfo night = level_info(3);
  EXPECT_EQ(night.default_hour, 23);
  EXPECT_FALSE(night.indoor);
  EXPECT_TRUE(night.clouds);
  EXPECT_EQ(level_info(8).sky_blend, 0.4F);
  EXPECT_EQ(level_info(12).tint[2], 1.55F);
}

}  // namespace
}  // namespace plankrun::runtime::atmosphere

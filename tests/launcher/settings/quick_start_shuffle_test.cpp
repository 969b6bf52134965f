/*
 * Tests the random choice of level, skater, look, time of day and weather for a quick start. The
 * switches in Settings say which values are drawn, and the seed alone decides the result, so fixed
 * seeds can be checked against fixed values. A sweep over many seeds then compares the values
 * reached with the full pools, and the last test pins the roster facts those pools agree with.
 */
#include "launcher/core/quick_start_shuffle.h"

#include <gtest/gtest.h>

#include <set>

#include "launcher/core/quick_start_roster.h"

namespace bowlside2 {
namespace {

Settings with_shuffles(bool level, bool skater, bool time_of_day, bool weather, int mode) {
  // Everything not passed in keeps its default, which is what the expected values of switched-off
  // draws rely on.
  Settings s;
  s.ShuffleLevel = level;
  s.ShuffleSkater = skater;
  s.ShuffleTimeOfDay = time_of_day;
  s.ShuffleWeather = weather;
  s.QuickMode = mode;
  return s;
}

TEST(QuickStartShuffle, FixedSeeds) {
  // A draw that is off uses up no random number. With seed 0 the weather is 3 when all four
  // switches are on, but 2 when it is the sole draw. Adding or reordering draws therefore changes
  // the expected values.
  struct Case {
    std::uint32_t seed;
    bool level, skater, time_of_day, weather;
    int mode;
    int want_level, want_skater, want_look, want_time, want_weather;
  };
  // Unshuffled values keep the defaults: level 12, skater 0, look 0, time 0, weather 0.
  const Case cases[] = {
      {0, true, true, true, true, 1, 6, 3, 0, 4, 3},
      {1, true, true, true, true, 1, 1, 0, 2, 4, 0},
      {0xDEADBEEF, true, true, true, true, 2, 3, 17, 1, 3, 0},
      {0, false, false, false, true, 1, 12, 0, 0, 0, 2},  // the weather takes the first draw
      {47, false, true, false, false, 0, 12, 19, 3, 0, 0},
  };
  for (const Case& c : cases) {
    Settings s = with_shuffles(c.level, c.skater, c.time_of_day, c.weather, c.mode);
    shuffle_quick_start(s, c.seed);
    EXPECT_EQ(s.QuickLevel, c.want_level) << c.seed;
    EXPECT_EQ(s.QuickSkater, c.want_skater) << c.seed;
    EXPECT_EQ(s.QuickLook, c.want_look) << c.seed;
    EXPECT_EQ(s.TimeOfDay, c.want_time) << c.seed;
    EXPECT_EQ(s.Weather, c.want_weather) << c.seed;

    Settings again = with_shuffles(c.level, c.skater, c.time_of_day, c.weather, c.mode);
    shuffle_quick_start(again, c.seed);
    EXPECT_EQ(again, s);
  }
}

TEST(QuickStartShuffle, NothingChangesWithEverySwitchOff) {
  Settings s;
  // Values away from the defaults, so that a reset would be noticed as well as a draw.
  s.QuickLevel = 3;
  s.QuickSkater = 7;
  s.QuickLook = 1;
  s.TimeOfDay = 2;
  s.Weather = 1;
  const Settings before = s;
  shuffle_quick_start(s, 0x12345678);
  EXPECT_EQ(s, before);
}

TEST(QuickStartShuffle, DrawsStayInTheirPools) {
  std::set<int> levels, speed_run_levels, skaters, times, weathers;
  for (std::uint32_t seed = 0; seed < 5000; ++seed) {
    Settings s = with_shuffles(true, true, true, true, 0);
    shuffle_quick_start(s, seed * 7919u);
    levels.insert(s.QuickLevel);
    skaters.insert(s.QuickSkater);
    times.insert(s.TimeOfDay);
    weathers.insert(s.Weather);
    ASSERT_GE(s.QuickLook, 0);
    // The look has to fit the skater that was just drawn: skater 19 has looks 0 to 3, most others
    // just 0 and 1.
    ASSERT_LT(s.QuickLook, skater_style_count(s.QuickSkater)) << s.QuickSkater;

    Settings speed = with_shuffles(true, false, false, false, 2);
    shuffle_quick_start(speed, seed);
    speed_run_levels.insert(speed.QuickLevel);
  }
  EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Mode 2 limits the draw to the levels for which speed_run_level is true.
  EXPECT_EQ(speed_run_levels, (std::set<int>{0, 1, 3, 4, 6}));
  // 13 to 16 are missing because they are the custom skaters.
  EXPECT_EQ(skaters, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19}));
  EXPECT_EQ(times, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(weathers, (std::set<int>{0, 1, 2, 3}));
}

TEST(QuickStartRoster, Facts) {
  const std::pair<int, bool> speed_run[] = {{0, true},  {1, true},  {2, false}, {3, true}, {4, true},
                                            {5, false}, {6, true},  {7, false}, {8, false}, {-1, false}};
  for (const auto& [level, has] : speed_run) EXPECT_EQ(speed_run_level(level), has) << level;

  const std::pair<int, bool> custom[] = {{12, false}, {13, true}, {16, true}, {17, false}, {-13, false}};
  for (const auto& [skater, is] : custom) EXPECT_EQ(skater_is_custom(skater), is) << skater;

  const std::pair<int, int> styles[] = {{0, 3}, {19, 4}, {1, 2}, {18, 2}, {-1, 2}, {20, 2}};
  // Skaters 0 and 19 are the exceptions; the others tried, and numbers outside the roster, give 2.
  for (const auto& [skater, count] : styles) EXPECT_EQ(skater_style_count(skater), count) << skater;

  const std::pair<int, float> hours[] = {{0, -1.0f}, {1, 7.0f},  {2, 12.5f}, {3, 18.5f},
                                         {4, 23.5f}, {5, -1.0f}, {-1, -1.0f}};
  // The hours are exact in binary, so comparing floats with EXPECT_EQ works.
  for (const auto& [index, hour] : hours) EXPECT_EQ(time_of_day_hour(index), hour) << index;
}

}  // namespace
}  // namespace bowlside2

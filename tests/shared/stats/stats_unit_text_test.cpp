/*
 * Checks how raw 64-bit numbers become the text shown to players. Durations, distances and speeds
 * each have their own function, and counter_text picks one of them by the key's name or ending.
 * Negative durations, distances and speeds show as zero, and the extreme values must come out
 * without overflow. Rounding differs between the functions, so the cases sit right at each border.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shared/stats/unit_text.h"

namespace plankrun::stats {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
// kMin has no positive counterpart in 64 bits, so text code that simply negates a number would
// overflow on it.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct Case {
  std::int64_t value;
  const char* text;
};

TEST(StatsText, DurationsAndMoments) {
  // Durations are cut, not rounded: 59'999 ms is still 59 s.
  for (const Case& c : std::vector<Case>{{-5, "0 s"},
                                         {kMin, "0 s"},
                                         {59'999, "59 s"},
                                         {60'000, "1 min"},
                                         {3'599'999, "59 min"},
                                         {3'600'000, "1 h 0 min"},
                                         {7'500'000, "2 h 5 min"},
                                         {kMax, "2562047788015 h 12 min"}}) {
    EXPECT_EQ(duration_text(c.value), c.text) << c.value;
  }
  // Below a minute, moments are rounded to a tenth. The unit is chosen from the value before
  // rounding, so 59'960 gives "60.0 s" and not "1 min". From a minute on the text is that of
  // duration_text.
  for (const Case& c : std::vector<Case>{{1'234, "1.2 s"},
                                         {1'250, "1.3 s"},
                                         {59'960, "60.0 s"},
                                         {-7, "0.0 s"},
                                         {60'000, "1 min"},
                                         {kMax, "2562047788015 h 12 min"}}) {
    EXPECT_EQ(moment_text(c.value), c.text) << c.value;
  }
}

TEST(StatsText, DistancesAtEachThreshold) {
  // 291 units are one metre. Digits are cut, so 29'099 is 99.9 m, and less than a tenth shows as
  // "0 m". Tenths end at 100 m, and kilometres begin at 10'000 m.
  for (const Case& c : std::vector<Case>{{29, "0 m"},
                                         {-100, "0 m"},
                                         {kMin, "0 m"},
                                         {30, "0.1 m"},
                                         {29'099, "99.9 m"},
                                         {29'100, "100 m"},
                                         {2'909'999, "9,999 m"},
                                         {2'910'000, "10.0 km"},
                                         {kMax, "31,695,436,552,765.5 km"}}) {
    EXPECT_EQ(distance_text(c.value, Units::metric), c.text) << c.value;
  }
  // A foot is about 88.7 units, so 468'320 is just over the 5,280 feet of a mile.
  for (const Case& c : std::vector<Case>{{8, "0 ft"},
                                         {9, "0.1 ft"},
                                         {8'869, "99.9 ft"},
                                         {8'870, "100 ft"},
                                         {468'319, "5,279 ft"},
                                         {468'320, "1.0 mi"},
                                         {kMax, "19,694,631,199,274.7 mi"}}) {
    EXPECT_EQ(distance_text(c.value, Units::imperial), c.text) << c.value;
  }
  // A Units value outside the enum is treated as metric.
  EXPECT_EQ(distance_text(30, static_cast<Units>(7)), "0.1 m");
}

TEST(StatsText, SpeedsToTheNearestWholeUnit) {
  EXPECT_EQ(speed_text(0, Units::metric), "0 km/h");
  EXPECT_EQ(speed_text(-50, Units::metric), "0 km/h");
  EXPECT_EQ(speed_text(40, Units::metric), "0 km/h");   // 0.495 km/h
  EXPECT_EQ(speed_text(41, Units::metric), "1 km/h");   // 0.507 km/h
  // 2'910 units are 10 m/s, which is 36 km/h. Unlike distances, speeds go to the nearest whole
  // number, and large ones get no thousands separators.
  EXPECT_EQ(speed_text(2'910, Units::metric), "36 km/h");
  EXPECT_EQ(speed_text(kMax, Units::metric), "114103571589955989 km/h");
  EXPECT_EQ(speed_text(65, Units::imperial), "0 mph");  // 0.4997 mph
  EXPECT_EQ(speed_text(66, Units::imperial), "1 mph");
  EXPECT_EQ(speed_text(13'010, Units::imperial), "100 mph");
  EXPECT_EQ(speed_text(kMax, Units::imperial), "70900672317388942 mph");
}

TEST(StatsText, CountersByTheirKey) {
  struct KeyCase {
    const char* key;
    std::int64_t value;
    Units units;
    const char* text;
  };
  // An ending counts only if something stands before it, so "_ms" alone is a plain number. The
  // "longest_" key is shown as a moment with tenths, where other "_ms" keys are durations. Seconds
  // are turned into milliseconds and stop at the 64-bit limit, so a_s with kMax reads like kMax
  // milliseconds.
  const std::vector<KeyCase> cases = {
      {"grind_ms", 61'000, Units::metric, "1 min"},
      {"longest_grind_ms", 12'340, Units::metric, "12.3 s"},
      {"_ms", 61'000, Units::metric, "61,000"},  // too short for the rule
      {"x_ms", 1'000, Units::metric, "1 s"},
      {"play_s", 61, Units::metric, "1 min"},
      {"_s", 5, Units::metric, "5"},
      {"a_s", kMax, Units::metric, "2562047788015 h 12 min"},
      {"dist", 29'100, Units::imperial, "328 ft"},
      {"grind_dist", 30, Units::metric, "0.1 m"},
      {"_dist", 30, Units::metric, "30"},
      {"highest_air", 291, Units::metric, "1.0 m"},
      {"top_speed", 2'910, Units::metric, "36 km/h"},
      {"cash", 1'234'567, Units::metric, "$1,234,567"},
      {"cash", kMin, Units::metric, "$-9,223,372,036,854,775,808"},
      {"longest_line", 1, Units::metric, "1 trick"},
      {"longest_line", 2'000, Units::metric, "2,000 tricks"},
      {"best_combo", 15'000, Units::metric, "15,000 points"},
      {"tricks", 1'234'567, Units::metric, "1,234,567"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(counter_text(c.key, c.value, c.units), c.text) << c.key;
}

TEST(StatsText, KeyLabels) {
  EXPECT_EQ(key_label("tricks"), "Tricks landed");
  EXPECT_EQ(key_label("grind_dist"), "Distance ground");
  EXPECT_EQ(key_label("best_combo"), "Biggest combo");
  // Keys are looked up with their case, and an unknown key is its own label.
  EXPECT_EQ(key_label("Tricks"), "Tricks");
  EXPECT_EQ(key_label(""), "");
}

}  // namespace
}  // namespace plankrun::stats

/*
 * Checks how parse turns a comma-separated list of name=value parts into a State. One usable part
 * is enough for success: the state is then enabled, its revision is 0, and parts that cannot be
 * used are skipped. If no part is usable, parse returns false and the caller's state keeps its
 * contents.
 */
#include "runtime/atmosphere/option_string.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace plankrun::runtime::atmosphere {
namespace {

// The fields a parse sets, compared as one record.
struct Parsed {
  // These defaults are what a successful parse leaves in fields the text does not name, so each
  // case below lists just the fields that differ.
  float hour = kNoHour;
  std::int32_t weather = kClear;
  float intensity = 0.5F;
  float wind = 0;
  float wet = 1;
  float cover = 1;
  bool moon_full = false;
  bool rare = true;
  float sound = 1;
  bool crickets = true;
  bool operator==(const Parsed&) const = default;
};

Parsed parsed(const State& s) {
  return {s.hour, s.weather, s.intensity, s.wind, s.wet, s.cover, s.moon_full, s.rare, s.sound, s.crickets};
}

struct Accepted {
  const char* text;
  Parsed expected;
};

TEST(AtmosphereOptionString, AcceptedStringsSetEveryField) {
  // Out-of-range numbers are brought into range, not refused: intensity 2 becomes 1 and hour 25.5
  // becomes 1.5. A bad later value does not undo an earlier good one, so rain survives fog.
  const std::vector<Accepted> cases = {
      {"weather=snow", {.weather = kSnow}},
      {"hour=19.75,weather=rain,intensity=2", {.hour = 19.75F, .weather = kRain, .intensity = 1}},
      {"hour=-5", {.hour = kNoHour}},
      {"hour=48", {.hour = 0}},
      {"hour=25.5", {.hour = 1.5F}},
      {"hour=now", {.hour = kNoHour}},
      {"hour=7pm", {.hour = 7}},
      {"hour= 19.75", {.hour = 19.75F}},  // a number may start with blanks
      {"wind=-3,wet=-0.2", {.wind = -1, .wet = 0}},
      {"cover=0.25,sound=0,moon=full,rare=off,crickets=off",
       {.cover = 0.25F, .moon_full = true, .rare = false, .sound = 0, .crickets = false}},
      {"weather=rain,weather=fog", {.weather = kRain}},
      {"weather=fog,weather=clear", {.weather = kClear}},
      {"moon=half,crickets=yes,hour=3", {.hour = 3}},
      {",,Hour=5,junk,,hour=abc,hour=6,", {.hour = 6}},
      {"wind=inf", {.wind = 1}},
  };
  for (const Accepted& c : cases) {
    State s;
    // A revision other than 0 shows that a successful parse resets it.
    s.revision = 9;
    ASSERT_TRUE(parse(c.text, s)) << c.text;
    EXPECT_TRUE(s.enabled) << c.text;
    EXPECT_EQ(s.revision, 0) << c.text;
    EXPECT_EQ(parsed(s), c.expected) << c.text;
  }
}

TEST(AtmosphereOptionString, RefusedStringsLeaveTheStateAlone) {
  // Names and words are matched by exact case and blanks. An infinite hour is refused, although an
  // infinite wind above is limited to 1.
  const char* const cases[] = {
      "",          ",,,",         "Weather=rain", "weather =rain", "weather= rain", "hour=abc",
      "hour=inf",  "hour=-inf",   "hour=nan",     "intensity=",    "moon=Full",     "colour=red",
      "hour",      "=12",         "sound=x,wind=",
  };
  for (const char* text : cases) {
    State s;
    // Values unlike the defaults reveal a parse that clears the state before it knows the text is
    // usable.
    s.hour = 4;
    s.revision = 3;
    EXPECT_FALSE(parse(text, s)) << text;
    EXPECT_FALSE(s.enabled) << text;
    EXPECT_EQ(s.hour, 4) << text;
    EXPECT_EQ(s.revision, 3) << text;
  }
  State s;
  EXPECT_FALSE(parse(nullptr, s));
}

TEST(AtmosphereOptionString, NumbersAreReadInTheCLocaleWhateverTheProcessLocale) {
  // Under a locale whose decimal mark is a comma (scripts/setup.sh generates it).
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  const bool comma_locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  const std::string mark = std::localeconv()->decimal_point;
  State s;
  // A number reader that follows the process locale would stop at the point here and give 19.
  const bool ok = parse("hour=19.75", s);
  // The locale goes back before the ASSERT lines, since a failing one returns at once and would
  // leave later tests under the comma locale. The old name was copied into a string because
  // another setlocale call may overwrite the returned text.
  std::setlocale(LC_NUMERIC, before.c_str());
  ASSERT_TRUE(comma_locale) << "the locale de_DE.UTF-8 is missing: run scripts/setup.sh";
  ASSERT_EQ(mark, ",");
  ASSERT_TRUE(ok);
  EXPECT_EQ(s.hour, 19.75F);
}

}  // namespace
}  // namespace plankrun::runtime::atmosphere

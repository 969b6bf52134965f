// The rules behind Home's columns: the initials' characters and console
// editing, a run's value, the mode buttons' best texts and the sessions
// line's play time.

#include "launcher/pages/home_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "launcher/core/settings.h"

namespace bowlside2::testing {
namespace {

namespace scores = plankrun::scores;

// An output of 0 means the character is refused. 'a' + 0x100 would turn into 'a' if it were
// narrowed to a byte before the test, and 0xE9 shows that letters beyond ASCII are not accepted.
TEST(Initials, TheFilterTakesLettersAndTheSpaceOnly) {
  const struct { unsigned int in; char out; } cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {' ', ' '}, {'1', 0}, {'_', 0}, {'-', 0}, {0xE9, 0}, {'a' + 0x100, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(initials_char(c.in), c.out) << c.in;
}

TEST(Initials, ConsoleEditingStepsWrapsMovesAndTakesTypedLetters) {
  // Each row gives the text, cursor, keys and typed characters before the call and the text and
  // cursor after it. Stepping runs round a ring of the space and A to Z, and a cursor of -1 means
  // the editing is over. In "a1b" from slot 1, a fills slot 1, the digit is skipped without using
  // a slot, and b fills slot 2 and ends the editing, giving "AAB". The right key stops at slot 2,
  // so it does not end the editing as a third typed letter does.
  const struct {
    const char* name;
    std::string before;
    std::int32_t cursor;
    InitialsKeys keys;
    std::string typed;
    std::string after;
    std::int32_t cursor_after;
  } cases[] = {
      {"unset initials start as AAA", "", 0, {.next = true}, "", "BAA", 0},
      {"down from A is the space", "AAA", 0, {.previous = true}, "", " AA", 0},
      {"up from the space is A", "A A", 1, {.next = true}, "", "AAA", 1},
      {"up from Z is the space", "ZZZ", 2, {.next = true}, "", "ZZ ", 2},
      {"a letter outside the alphabet counts as A", "A-A", 1, {.next = true}, "", "ABA", 1},
      {"right stops at the third letter", "ABC", 2, {.right = true}, "", "ABC", 2},
      {"left stops at the first letter", "ABC", 0, {.left = true}, "", "ABC", 0},
      {"the first key that fired acts alone", "ABC", 1, {.next = true, .right = true}, "", "ACC", 1},
      {"finishing ends the editing", "ABC", 1, {.finish = true}, "", "ABC", -1},
      {"three typed letters fill the slots and end", "AAA", 0, {}, "xyz", "XYZ", -1},
      {"digits are refused, letters advance", "AAA", 1, {}, "a1b", "AAB", -1},
      {"typing after the end is dropped", "AAA", 2, {}, "bc", "AAB", -1},
  };
  for (const auto& c : cases) {
    // The function moves the cursor through a reference, so each case works on its own copy.
    std::int32_t cursor = c.cursor;
    EXPECT_EQ(edit_initials(c.before, cursor, c.keys, c.typed), c.after) << c.name;
    EXPECT_EQ(cursor, c.cursor_after) << c.name;
  }
}

scores::Record run(scores::Mode mode, std::int32_t level, std::int64_t score, std::uint64_t index) {
  scores::Record record;
  record.mode = mode;
  record.level = level;
  record.score = score;
  record.index = index;
  // Speed runs are ranked by time, so they get a valid one; the other modes keep the record's
  // default.
  if (mode == scores::Mode::speedrun || mode == scores::Mode::speedrun_cash) record.time_ms = 60000;
  return record;
}

TEST(RunValue, TimesScoresAndJudgedTotals) {
  scores::Record speed = run(scores::Mode::speedrun, 0, 10, 0);
  scores::Record cash = run(scores::Mode::speedrun_cash, 0, 10, 0);
  scores::Record judged = run(scores::Mode::competition, 0, 10, 0);
  // Times are cut to hundredths, not rounded: 754321 ms is 12 minutes and 34.321 seconds, shown as
  // 34.32, and 999 ms stays below a second as 0.99. The largest value leaves 55807 ms after its
  // whole minutes, hence 55.80. Judged totals are stored in tenths, so 873 reads 87.3.
  const struct { const char* name; scores::Record record; std::int64_t time; std::int32_t judged; const char* text; } cases[] = {
      {"minutes, seconds and hundredths", speed, 754321, -1, "12:34.32"},
      {"under a second", cash, 999, -1, "0:00.99"},
      {"no time", speed, -1, -1, "-"},
      {"the largest time in unsigned division", speed, INT64_MAX, -1, "153722867280912:55.80"},
      {"judged total", judged, -1, 873, "87.3"},
      {"no judged total", judged, -1, -1, "-"},
      {"score with separators", run(scores::Mode::single, 0, 1234567, 0), -1, -1, "1,234,567"},
      {"career score", run(scores::Mode::career, 0, 950, 0), -1, -1, "950"},
  };
  // The case is taken by value because its record is completed here before use.
  for (auto c : cases) {
    // Single and career runs show their score, so the table's time is not applied to them.
    if (c.record.mode != scores::Mode::single && c.record.mode != scores::Mode::career) c.record.time_ms = c.time;
    c.record.judged = c.judged;
    EXPECT_EQ(run_value(c.record), c.text) << c.name;
  }
}

TEST(BestOnLevel, MedalsInitialsAndTheShuffledLevel) {
  std::vector<scores::Record> records;
  scores::Record single = run(scores::Mode::single, 3, 5000, 0);
  single.initials = "AB ";
  records.push_back(single);
  scores::Record better = run(scores::Mode::single, 3, 7000, 1);
  // This run beats the 5000 but has blank initials, so the text must be the score alone and must
  // not borrow "AB" from the lower record.
  better.initials = "   ";
  records.push_back(better);
  scores::Record gold = run(scores::Mode::competition, 3, 100, 2);
  gold.judged = 873;
  gold.medal = "gold";
  gold.initials = "XY";
  records.push_back(gold);
  scores::Record other_level = run(scores::Mode::competition, 4, 100, 3);
  other_level.judged = 500;
  // A medal of "none" is a stored word and not an empty field, so it has to be recognised and left
  // out of the text.
  other_level.medal = "none";
  records.push_back(other_level);
  scores::Record speed = run(scores::Mode::speedrun, 3, 0, 4);
  speed.time_ms = 754321;
  speed.initials = "AB ";
  records.push_back(speed);

  Settings settings;
  settings.QuickLevel = 3;
  // The last argument picks the mode button: 0 single session, 1 speed run, 3 competition, 4
  // combo.
  EXPECT_EQ(best_on_level(records, settings, 0), "7,000") << "initials of spaces show nothing";
  EXPECT_EQ(best_on_level(records, settings, 3), "Gold 87.3  XY") << "the medal capitalised";
  EXPECT_EQ(best_on_level(records, settings, 1), "12:34.32  AB") << "trailing spaces dropped";
  EXPECT_EQ(best_on_level(records, settings, 4), "") << "no combo on this level";
  settings.QuickLevel = 4;
  EXPECT_EQ(best_on_level(records, settings, 3), "50.0") << "a medal of none shows only the total";
  // The records for level 4 are still there; shuffling alone empties the text.
  settings.ShuffleLevel = true;
  EXPECT_EQ(best_on_level(records, settings, 3), "") << "the level is drawn at start";

  // The first text is the plain speed run's best and the second the 100% one; either may be empty,
  // and the label goes with the second.
  EXPECT_EQ(speed_run_best("1:00.00", "2:00.00"), "1:00.00   100% 2:00.00");
  EXPECT_EQ(speed_run_best("", "2:00.00"), "100% 2:00.00");
  EXPECT_EQ(speed_run_best("1:00.00", ""), "1:00.00");
}

TEST(LastRunCard, ThePlayTimeFieldOfTheSessionsLine) {
  // The play time is a field that begins with "played" after a bar. "replayed 3 s" merely contains
  // the word, and a match at the very start of the line does not count.
  const struct { const char* line; const char* played; } cases[] = {
      {"2026-01-02 | ok | played 3 min 12 s | runs/x", "played 3 min 12 s"},
      {"2026-01-02 | ok | played 45 s", "played 45 s"},
      {"2026-01-02 | ok | replayed 3 s", ""},
      {"played 3 s | ok", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(played_field(c.line), c.played) << c.line;
  EXPECT_EQ(run_kind_word(scores::Mode::speedrun_cash), "Speed run (100%)");
  // 9 is outside the known modes and falls back to the wording for a single session.
  EXPECT_EQ(run_kind_word(static_cast<scores::Mode>(9)), "Single session");
}

}  // namespace
}  // namespace bowlside2::testing

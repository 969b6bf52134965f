/*
 * Tests how score files are read and how records are written as lines. parse_text walks the text
 * line by line: column headers change the field order for the lines after them, good lines become
 * records and bad ones are counted in skipped. Values that are absent or unusable but not required
 * become -1, an empty text or a name looked up by number. format_line is checked against fixed
 * text and then by reading its lines back. load adds the file access and the missing flag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/scores/reader.h"
#include "tests/support/temp_dir.h"

namespace plankrun::scores {
namespace {

TEST(ScoresNumber, FollowsTheIntegerRuleOfTheRecordFiles) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  // The limit is 18 characters after outer spaces are removed, and a minus sign counts as one of
  // them. A value of 18 digits fits std::int64_t, whose maximum has 19 digits, so an accepted
  // number cannot overflow. Tabs are not trimmed.
  const std::vector<Case> cases = {
      {"42", 42},
      {" 42 ", 42},
      {"-5", -5},
      {"-0", 0},
      {"007", 7},
      {"999999999999999999", 999999999999999999},    // 18 digits
      {"-99999999999999999", -99999999999999999},    // 18 characters with the sign
      {"1000000000000000000", std::nullopt},         // 19 digits
      {"  999999999999999999  ", 999999999999999999},  // spaces do not count
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {"4 2", std::nullopt},
      {"\t4", std::nullopt},
      {"4.0", std::nullopt},
      {"1,000", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detail::number(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ScoresParse, ReadsLinesInFileOrderWhateverTheirEndings) {
  // The text mixes CR LF and LF endings, byte order marks before several lines, an empty line, a
  // comment line behind a byte order mark and a last line without an ending. Neither the empty
  // line nor the comment counts as skipped.
  const std::string text =
      "\xEF\xBB\xBF# Bowlside2 scores v1\r\n"
      "date\tmode\tlevel\tlevel_name\tskater\tskater_name\tinitials\tscore\ttime_ms\tjudged\tmedal\ttricks\r\n"
      "2024-01-02 10:00:00\tcareer\t3\tMy Level\t4\tMe\tABC\t12000\r\n"
      "\n"
      "\xEF\xBB\xBF" "2024-01-02 10:05:00\tspeedrun\t0\t\t2\t\tXYZ\t500\t61000\t\t\n"
      "\xEF\xBB\xBF#\tcareer\t3\t\t4\t\tABC\t1\n"
      "2024-01-03 09:00:00\tcompetition\t13\t\t19\t\tQQQ\t88000\t\t873\tgold\n"
      "2024-01-03 09:30:00\tcombo\t5\tBowl\t1000\t\tJJJ\t4500\t\t\t\t7";
  const File file = parse_text(text);
  EXPECT_FALSE(file.missing);
  EXPECT_EQ(file.skipped, 0);
  ASSERT_EQ(file.records.size(), 4u);

  const Record& career = file.records[0];
  EXPECT_EQ(career.date, "2024-01-02 10:00:00");
  EXPECT_EQ(career.mode, Mode::career);
  EXPECT_EQ(career.level, 3);
  EXPECT_EQ(career.level_name, "My Level");
  EXPECT_EQ(career.skater, 4);
  EXPECT_EQ(career.skater_name, "Me");
  EXPECT_EQ(career.initials, "ABC");
  EXPECT_EQ(career.score, 12000);
  // The career line stops after its score, so the columns it lacks read as -1 or empty text.
  EXPECT_EQ(career.time_ms, -1);
  EXPECT_EQ(career.judged, -1);
  EXPECT_EQ(career.medal, "");
  EXPECT_EQ(career.tricks, -1);
  EXPECT_EQ(career.index, 0u);

  const Record& speedrun = file.records[1];
  EXPECT_EQ(speedrun.mode, Mode::speedrun);
  // The level name and the skater name are empty in this line, so both are filled in from the
  // tables by number.
  EXPECT_EQ(speedrun.level_name, kLevelNames[0]);
  EXPECT_EQ(speedrun.skater_name, kSkaterNames[2]);
  EXPECT_EQ(speedrun.time_ms, 61000);
  EXPECT_EQ(speedrun.judged, -1);
  EXPECT_EQ(speedrun.index, 1u);

  const Record& competition = file.records[2];
  // Level 13 is the highest one accepted and gets this name when the file gives none.
  EXPECT_EQ(competition.level_name, "Custom park");
  EXPECT_EQ(competition.skater_name, kSkaterNames[19]);
  EXPECT_EQ(competition.judged, 873);
  EXPECT_EQ(competition.medal, "gold");
  EXPECT_EQ(competition.time_ms, -1);
  EXPECT_EQ(competition.index, 2u);

  const Record& combo = file.records[3];
  // A skater number out of range does not reject the line. 1000 becomes -1 and the empty name
  // becomes the fallback text.
  EXPECT_EQ(combo.skater, -1);
  EXPECT_EQ(combo.skater_name, "Unknown skater");
  EXPECT_EQ(combo.tricks, 7);
  EXPECT_EQ(combo.index, 3u);
}

TEST(ScoresParse, SkipsEachMalformedLineAndCountsIt) {
  // Every line is in file order (no header), each breaking one rule.
  const std::vector<std::string> bad = {
      "d\tCareer\t1\tn\t1\ts\tAAA\t10",                 // mode word case
      "d\t career\t1\tn\t1\ts\tAAA\t10",                // mode word with a space
      "d\tcareer\t14\tn\t1\ts\tAAA\t10",                // level above 13
      "d\tcareer\t-1\tn\t1\ts\tAAA\t10",                // negative level
      "d\tcareer\t1\tn\t1\ts\tAAA\t-5",                 // negative score
      "d\tcareer\t1\tn\t1\ts\tAAA\t+5",                 // plus sign
      "d\tcareer\t1\tn\t1\ts\tAAA",                     // no score
      "d\tspeedrun\t1\tn\t1\ts\tAAA\t10\t\t\t",         // speed run without a time
      "d\tspeedrun_cash\t1\tn\t1\ts\tAAA\t10\t-1",      // negative time
      "d\tcompetition\t1\tn\t1\ts\tAAA\t10\t\t100001",  // judges' total too high
      "d\tcompetition\t1\tn\t1\ts\tAAA\t10\t\t",        // no judges' total
      "1234567890123456789\tcareer",                    // no level at all
  };
  std::string text;
  for (const std::string& line : bad) text += line + "\n";
  text += "d\tcompetition\t1\tn\t1\ts\tAAA\t10\t\t100000\n";  // the top total is good
  text += "d\tcombo\t1\tn\t1\ts\tAAA\t10\t\t\t\t100000\n";      // a bad trick count is no rejection
  const File file = parse_text(text);
  EXPECT_EQ(file.skipped, static_cast<std::int32_t>(bad.size()));
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].judged, 100000);
  // The index counts accepted records and not lines, so the first good one is 0 even after twelve
  // bad lines.
  EXPECT_EQ(file.records[0].index, 0u);
  // 100000 tricks is over the limit, so the field is treated as absent while the record stays.
  // 99999 is still accepted in the format test below.
  EXPECT_EQ(file.records[1].tricks, -1);
  EXPECT_EQ(file.records[1].index, 1u);
}

TEST(ScoresParse, HeaderLinesSetTheColumnsByName) {
  // A line counts as a header when it names mode, level and score, in whatever order. It rules the
  // lines below it until the next header, and an unknown name such as "extra" is ignored. Under
  // the first header "mode\tlevel" puts the word "mode" in the score column, so that line is
  // rejected.
  const std::string text =
      "score\tmode\tlevel\textra\n"
      "900\tsingle\t2\tignored\n"
      "mode\tlevel\n"                      // lacks score: a data line, skipped
      "tricks\tscore\tlevel\tmode\tdate\n"
      "12\t300\t4\tcombo\tlate\n";
  const File file = parse_text(text);
  EXPECT_EQ(file.skipped, 1);
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].mode, Mode::single);
  EXPECT_EQ(file.records[0].score, 900);
  EXPECT_EQ(file.records[0].level, 2);
  // The first header has no date column, so the field stays empty and the record is still good.
  EXPECT_EQ(file.records[0].date, "");
  EXPECT_EQ(file.records[0].initials, "");
  EXPECT_EQ(file.records[0].level_name, kLevelNames[2]);
  EXPECT_EQ(file.records[0].skater, -1);
  EXPECT_EQ(file.records[0].skater_name, "Unknown skater");
  EXPECT_EQ(file.records[1].mode, Mode::combo);
  EXPECT_EQ(file.records[1].tricks, 12);
  EXPECT_EQ(file.records[1].date, "late");
}

TEST(ScoresFormat, RecordsWrittenAsLinesReadBackUnchanged) {
  Record career;
  career.date = "2024-05-06 07:08:09";
  career.mode = Mode::career;
  career.level = 12;
  // A tab or a line feed inside a name would shift the columns or split the line, so format_line
  // writes a blank in its place.
  career.level_name = "Back\tYard";
  career.skater = 3;
  career.skater_name = "Rider";
  career.initials = "AB\nC";
  // This is the largest score that the reader accepts, with 18 digits.
  career.score = 999999999999999999;

  Record speedrun = career;
  speedrun.mode = Mode::speedrun_cash;
  // Zero is a real value and must be written as 0, because -1 is what marks an absent time. The
  // judges' total of 0 below tests the same rule.
  speedrun.time_ms = 0;

  Record competition = career;
  competition.mode = Mode::competition;
  competition.judged = 0;
  competition.medal = "silver";

  Record combo = career;
  combo.mode = Mode::combo;
  combo.tricks = 99999;

  // The length of a line depends on its mode: a career line ends after 8 fields, a speed run after
  // 11 and a combo after 12. Fields without a value in between are left empty so that later ones
  // keep their column.
  EXPECT_EQ(format_line(career), "2024-05-06 07:08:09\tcareer\t12\tBack Yard\t3\tRider\tAB C\t999999999999999999");
  EXPECT_EQ(format_line(speedrun),
            "2024-05-06 07:08:09\tspeedrun_cash\t12\tBack Yard\t3\tRider\tAB C\t999999999999999999\t0\t\t");
  EXPECT_EQ(format_line(combo),
            "2024-05-06 07:08:09\tcombo\t12\tBack Yard\t3\tRider\tAB C\t999999999999999999\t\t\t\t99999");

  Record unknown_mode = career;
  // 9 lies outside the modes and is written as "single". The date has 19 characters and a tab
  // follows, so the mode starts at position 20.
  unknown_mode.mode = static_cast<Mode>(9);
  EXPECT_EQ(format_line(unknown_mode).substr(20, 7), "single\t");

  const std::string text = header_text() + format_line(career) + "\n" + format_line(speedrun) + "\n" +
                           format_line(competition) + "\n" + format_line(combo) + "\n";
  EXPECT_EQ(text.substr(0, header_text().size()),
            "# Bowlside2 scores v1\n"
            "date\tmode\tlevel\tlevel_name\tskater\tskater_name\tinitials\tscore\ttime_ms\tjudged\tmedal\ttricks\n");
  const File file = parse_text(text);
  EXPECT_EQ(file.skipped, 0);
  ASSERT_EQ(file.records.size(), 4u);
  const std::vector<Record> written = {career, speedrun, competition, combo};
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Reading back gives the cleaned names and the position in the file, so these are the fields
    // that may differ from what was written.
    Record expected = written[i];
    expected.level_name = "Back Yard";
    expected.initials = "AB C";
    expected.index = i;
    EXPECT_EQ(file.records[i], expected) << "record " << i;
  }
}

TEST(ScoresFormat, JudgedTotalsInTenths) {
  // The total is stored in tenths, so 873 means 87.3. The absent value -1 prints as a dash.
  EXPECT_EQ(judged_text(873), "87.3");
  EXPECT_EQ(judged_text(0), "0.0");
  EXPECT_EQ(judged_text(100000), "10000.0");
  EXPECT_EQ(judged_text(-1), "-");
}

TEST(ScoresLoad, MissingFileAndFileOnDisk) {
  testing::TempDir dir;
  const File missing = load(dir / "absent.tsv");
  EXPECT_TRUE(missing.missing);
  EXPECT_TRUE(missing.records.empty());
  EXPECT_EQ(missing.skipped, 0);
  // A folder cannot be read as a score file and is reported as missing too.
  EXPECT_TRUE(load(dir.path()).missing);

  // Before a header the default column order applies, so "x" has no mode and the second line has
  // an empty one. Those are the two skipped lines, since the comment and the column header are not
  // counted.
  testing::write_file(dir / "highscores.tsv", "x\n\t\tcareer\n" + header_text() + "d\tsingle\t1\t\t0\t\tAAA\t5\n");
  const File file = load(dir / "highscores.tsv");
  EXPECT_FALSE(file.missing);
  EXPECT_EQ(file.skipped, 2);
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0].score, 5);
}

}  // namespace
}  // namespace plankrun::scores

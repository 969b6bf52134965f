/*
 * Checks the tab-separated stats file, from single fields up to whole files. parse_text goes
 * through the lines in order: a visit line opens or replaces a visit, and trick and record lines
 * attach to a visit of the same number that came before them. Bad lines of a known kind are
 * counted in skipped and lines of another kind in other_kinds, and neither stops the parse.
 * format_visit writes the same lines, and load does the parsing for a file on disk.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/scores/record.h"
#include "shared/scores/record_lines.h"
#include "shared/stats/line_format.h"
#include "shared/stats/reader.h"
#include "tests/support/temp_dir.h"

namespace plankrun::stats {
namespace {

// A visit line with the given number and seconds text and otherwise fixed fields.
std::string visit_line(const std::string& number, const std::string& seconds = "1.000",
                       const std::string& counters = "") {
  // Ten fields are the least a visit line needs. Counters follow as further fields, so the
  // counters argument has to bring its own leading tab.
  return "visit\t" + number + "\t2024-03-04 05:06:07\tfree\t2\tPark\t3\tRider\t0\t" + seconds + counters;
}

TEST(StatsSeconds, WholeSecondsAndUpToThreeDecimals) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> millis;
  };
  // Missing decimals count as zeros, so "75.5" is 75500 and not 75005. A point needs one to three
  // digits after it and a digit before it. A leading blank is accepted, but a trailing one is not.
  // The whole part may be at most 100000000000, and decimals may still follow at that limit.
  const std::vector<Case> cases = {
      {"75.5", 75500},  {"75.25", 75250}, {"75", 75000},   {" 75.005", 75005},  {"75 .5", 75500},
      {"-0.1", 100},    {"0.000", 0},     {"100000000000", 100000000000000},   {"100000000000.999", 100000000000999},
      {"100000000001", std::nullopt},     {"12.", std::nullopt},               {"1.2345", std::nullopt},
      {"-1", std::nullopt},               {"1.5 ", std::nullopt},              {".5", std::nullopt},
      {"1.a", std::nullopt},              {"1.2.3", std::nullopt},             {"", std::nullopt},
      {"+1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::seconds_to_millis(c.text), c.millis) << '"' << c.text << '"';
}

TEST(StatsParse, LineEndingsAndByteOrderMarksOnAnyLine) {
  const std::string body = "# Bowlside2 stats v1\n" + visit_line("7", "75.500", "\ttricks=12") + "\ntrick\t7\tOllie\t3\n";
  std::string crlf;
  for (const char c : body) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::string no_final = body.substr(0, body.size() - 1);
  // Each line starts with a UTF-8 byte order mark, as happens when marked files are joined. The
  // mark must go before the kind is looked at, or "#" and "visit" would not be recognised. The
  // "#\tvisit" line shows that a comment with tabs is still a comment, not another kind. This text
  // also lacks the final newline.
  const std::string marked = "\xEF\xBB\xBF# c\n\xEF\xBB\xBF" + visit_line("7", "75.500", "\ttricks=12") +
                             "\n\xEF\xBB\xBF#\tvisit\n\xEF\xBB\xBFtrick\t7\tOllie\t3";
  for (const std::string& text : {body, crlf, no_final, marked}) {
    const File file = parse_text(text);
    EXPECT_EQ(file.skipped, 0);
    EXPECT_EQ(file.other_kinds, 0);
    ASSERT_EQ(file.visits.size(), 1u);
    const Visit& visit = file.visits[0];
    EXPECT_EQ(visit.number, 7);
    EXPECT_EQ(visit.date, "2024-03-04 05:06:07");
    EXPECT_EQ(visit.mode, "free");
    EXPECT_EQ(visit.level, 2);
    EXPECT_EQ(visit.level_name, "Park");
    EXPECT_EQ(visit.skater, 3u);
    EXPECT_EQ(visit.skater_name, "Rider");
    EXPECT_FALSE(visit.cheats);
    EXPECT_EQ(visit.millis, 75500);
    EXPECT_EQ(visit.counters, (std::map<std::string, std::int64_t>{{"tricks", 12}}));
    // A trick line with no fourth value gets 0 there.
    EXPECT_EQ(visit.tricks, (std::vector<Trick>{{"Ollie", 3, 0}}));
  }
}

TEST(StatsParse, CountsBadLinesOfKnownAndOtherKinds) {
  const std::vector<std::string> bad_visits = {
      "visit\t1\td\tfree\t2\tP\t3\tR\t0",  // nine fields
      visit_line("-1"),
      "visit\t1\td\tfree\t14\tP\t3\tR\t0\t1.0",
      "visit\t1\td\t\t2\tP\t3\tR\t0\t1.0",  // empty mode
      visit_line("1", "12."),
      visit_line("1", "1.2345"),
  };
  std::string text;
  for (const std::string& line : bad_visits) text += line + "\n";
  // Tricks are matched while reading, so a trick whose visit comes later is skipped rather than
  // kept until the visit turns up.
  text += "trick\t5\tEarly\t1\n";  // its visit comes later
  text += visit_line("5") + "\n";
  text += "trick\t5\tNegative\t-1\n";
  text += "trick\t5\tEmptySwitch\t1\t\n";
  text += "trick\t5\t\t1\n";
  text += "trick\t5\tShort\n";
  text += "trick\t6\tUnknownVisit\t1\n";
  // Extra fields after the known ones are ignored, so this trick counts. An empty third value, as
  // in EmptySwitch, is an error although leaving it out is not.
  text += "trick\t5\tKickflip\t4\t2\textra\n";
  text += "record\t5\t\t1\n";
  text += "record\t5\tx\tabc\n";
  // Record values may be negative, unlike trick counts.
  text += "record\t5\ttop_speed\t-5\n";
  text += "record\t5\tgap\t2\tBig Gap\tmore\n";
  text += "Visit\t9\n";
  text += "note\n";
  text += "\t\n";
  const File file = parse_text(text);
  // The eight are five bad tricks of visit 5 or before it, the trick of unknown visit 6, the
  // record without a key and the one with the value "abc".
  EXPECT_EQ(file.skipped, static_cast<std::int32_t>(bad_visits.size()) + 8);
  // "Visit", "note" and the line with an empty first field: kinds are compared with their case.
  EXPECT_EQ(file.other_kinds, 3);
  ASSERT_EQ(file.visits.size(), 1u);
  EXPECT_EQ(file.visits[0].tricks, (std::vector<Trick>{{"Kickflip", 4, 2}}));
  EXPECT_EQ(file.visits[0].records, (std::vector<Record>{{"top_speed", -5, ""}, {"gap", 2, "Big Gap"}}));
}

TEST(StatsParse, VisitFieldsAndCounters) {
  // Bad counters are dropped without costing the visit: an empty key, no "=", or a value that is
  // no number. A key of one blank is kept, and blanks around a value are allowed. The later
  // "tricks" wins. "weird=a=1" splits at the first "=", which leaves the value "a=1".
  const std::string counters = "\ttricks=12\t =3\t=3\tnoequals\tdist= 40 \tbad=4x\tsession=99\ttricks=2\tweird=a=1";
  const std::string line = "visit\t 12 \td\tcareer\t13\t\t1000\t\t1\t2" + counters;
  const auto fields = scores::detail::split_tabs(line);
  const auto visit = parse_visit_line(fields);
  ASSERT_TRUE(visit);
  EXPECT_EQ(visit->number, 12);
  // The level name field is empty here, so the name comes from the table by level number.
  EXPECT_EQ(visit->level_name, scores::kLevelNames[13]);
  EXPECT_EQ(visit->skater, kNoSkater);
  EXPECT_EQ(visit->skater_name, "Unknown skater");
  EXPECT_TRUE(visit->cheats);
  EXPECT_EQ(visit->millis, 2000);
  EXPECT_EQ(visit->counters,
            (std::map<std::string, std::int64_t>{{" ", 3}, {"dist", 40}, {"session", 99}, {"tricks", 2}}));

  struct Skater {
    const char* field;
    std::uint32_t slot;
    const char* name;
  };
  // Slots up to 999 are kept even when the table has no name for them; 1000 in the line above,
  // negative numbers and text become kNoSkater. Rows without a name expect the one in
  // kSkaterNames.
  for (const Skater& s : std::vector<Skater>{{"abc", kNoSkater, "Unknown skater"},
                                             {"999", 999, "Unknown skater"},
                                             {"-1", kNoSkater, "Unknown skater"},
                                             {"", kNoSkater, "Unknown skater"},
                                             {"19", 19, ""},
                                             {"0", 0, ""}}) {
    const std::string text = std::string("visit\t1\td\tfree\t0\tL\t") + s.field + "\t\t2\t0";
    const auto parsed = parse_visit_line(scores::detail::split_tabs(text));
    ASSERT_TRUE(parsed) << s.field;
    EXPECT_EQ(parsed->skater, s.slot) << s.field;
    // The cheats field holds 2 here, and only 1 was seen to set the flag above, so other numbers
    // do not count as true.
    EXPECT_FALSE(parsed->cheats);
    const std::string expected = *s.name ? s.name : std::string(scores::kSkaterNames[s.slot]);
    EXPECT_EQ(parsed->skater_name, expected) << s.field;
  }
}

TEST(StatsParse, ALaterCopyOfAVisitReplacesItInPlace) {
  const std::string text = visit_line("1", "1.0") + "\n" +    //
                           "trick\t1\tOld\t1\n" +              //
                           visit_line("2", "2.0") + "\n" +     //
                           "record\t1\tbest\t5\n" +            //
                           visit_line("1", "3.0", "\tgaps=4") + "\n" +  //
                           "trick\t1\tNew\t2\t1\n";
  const File file = parse_text(text);
  EXPECT_EQ(file.skipped, 0);
  ASSERT_EQ(file.visits.size(), 2u);
  // The visit keeps its first place in the list but loses its old tricks, records and counters.
  // Lines after the new copy attach to that copy.
  EXPECT_EQ(file.visits[0].number, 1);
  EXPECT_EQ(file.visits[0].millis, 3000);
  EXPECT_EQ(file.visits[0].counters, (std::map<std::string, std::int64_t>{{"gaps", 4}}));
  EXPECT_EQ(file.visits[0].tricks, (std::vector<Trick>{{"New", 2, 1}}));
  EXPECT_TRUE(file.visits[0].records.empty());
  EXPECT_EQ(file.visits[1].number, 2);
}

TEST(StatsFormat, VisitsWrittenAsBlocksReadBackUnchanged) {
  Visit visit;
  visit.number = 17000000000001;
  visit.date = "2024-01-01 00:00:00";
  visit.mode = "ca\treer";
  visit.level = 13;
  visit.level_name = "My park";
  visit.skater = kNoSkater;
  visit.skater_name = "Custom";
  visit.cheats = true;
  visit.millis = 5;
  // These values would break the line format if written as they are. Tabs and newlines in text
  // become blanks, "=" in a counter key becomes "_", and an empty key becomes "_".
  visit.counters = {{"a=b", -3}, {"", 1}, {"dist", 9000}};
  visit.tricks = {{"Kick\tflip", 3, 1}};
  visit.records = {{"top_speed", 700, ""}, {"gap", 1, "Rail\nGap"}};

  // The empty text of top_speed is left out together with its tab, while the last trick value is
  // written in any case.
  EXPECT_EQ(format_visit(visit),
            "visit\t17000000000001\t2024-01-01 00:00:00\tca reer\t13\tMy park\t-1\tCustom\t1\t0.005\t_=1\ta_b=-3\tdist=9000\n"
            "trick\t17000000000001\tKick flip\t3\t1\n"
            "record\t17000000000001\ttop_speed\t700\n"
            "record\t17000000000001\tgap\t1\tRail Gap\n");
  EXPECT_EQ(detail::millis_to_seconds(-20), "0.000");
  EXPECT_EQ(detail::millis_to_seconds(1234), "1.234");
  EXPECT_EQ(detail::millis_to_seconds(0), "0.000");

  Visit later = visit;
  later.millis = 75500;
  later.counters = {{"tricks", 2}};
  later.tricks.clear();
  // Both blocks have the same number, so the second replaces the first, as when a visit is
  // appended again with newer figures. The result matches later except for the blanks put in by
  // writing.
  const File file = parse_text(std::string(kCommentLine) + "\n" + format_visit(visit) + format_visit(later));
  EXPECT_EQ(file.skipped, 0);
  ASSERT_EQ(file.visits.size(), 1u);
  Visit expected = later;
  expected.mode = "ca reer";
  expected.records[1].text = "Rail Gap";
  EXPECT_EQ(file.visits[0], expected);
}

TEST(StatsLoad, MissingAndPresentFiles) {
  testing::TempDir dir;
  const File missing = load(dir / "stats.tsv");
  // A missing file is reported by its own flag and not as an error, so callers can tell it from a
  // file without visits.
  EXPECT_TRUE(missing.missing);
  EXPECT_TRUE(missing.visits.empty());
  EXPECT_EQ(missing.skipped, 0);
  EXPECT_EQ(missing.other_kinds, 0);

  testing::write_file(dir / "empty.tsv", "# Bowlside2 stats v1\n\n# more\n");
  const File empty = load(dir / "empty.tsv");
  EXPECT_FALSE(empty.missing);
  EXPECT_TRUE(empty.visits.empty());
  EXPECT_EQ(empty.skipped, 0);

  testing::write_file(dir / "stats.tsv", visit_line("3") + "\nbogus\n");
  const File file = load(dir / "stats.tsv");
  ASSERT_EQ(file.visits.size(), 1u);
  EXPECT_EQ(file.other_kinds, 1);
}

}  // namespace
}  // namespace plankrun::stats

/*
 * Checks the lines that format_visit and append write for a visit, and what load and lifetime make
 * of them afterwards. The tests build a Visit in memory, append it to files in a temporary folder,
 * then compare the raw text or the visits and totals read back. format_visit gives the lines of
 * one visit alone; append also puts the comment line at the top of a new or empty file.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/stats/line_format.h"
#include "shared/stats/reader.h"
#include "shared/stats/summaries.h"
#include "shared/stats/writer.h"
#include "tests/support/temp_dir.h"

namespace plankrun::stats {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

Visit visit(std::int64_t tricks) {
  Visit v;
  v.number = 17000000000007;
  v.date = "2023-11-14 22:13:20";
  v.mode = "career";
  v.level = 2;
  // The tabs here and in the trick name, the '=' and the empty key would each spoil a
  // tab-separated line if written as they stand.
  v.level_name = "Riverside\tPlaza";
  v.skater = 4;
  v.skater_name = "Skater 5";
  v.millis = 61234;
  v.counters = {{"tricks", tricks}, {"session", 1700000000}, {"a=b", 1}, {"", 2}};
  v.tricks = {{"Kick\tflip", tricks, 1}};
  v.records = {{"top_speed", 30, ""}, {"gap", 2, "Over the rail"}};
  return v;
}

TEST(StatsAppend, WritesTheCommentLineIntoANewOrEmptyFileAndEndsAnUnfinishedLine) {
  TempDir dir;
  Visit bare;
  bare.number = 5;
  bare.mode = "free";
  // A negative time is written as 0.000.
  bare.millis = -3;
  EXPECT_EQ(format_visit(bare), "visit\t5\t\tfree\t0\t\t-1\t\t0\t0.000\n");  // a visit alone is one line
  write_file(dir / "empty.tsv", "");
  // The last line lacks its newline; without one added first, the new visit would run on from it.
  write_file(dir / "open.tsv", "# Bowlside2 stats v1\nvisit\t1");
  for (const char* name : {"missing.tsv", "empty.tsv"}) {
    ASSERT_TRUE(append(dir / name, bare));
    EXPECT_EQ(read_file(dir / name), "# Bowlside2 stats v1\n" + format_visit(bare)) << name;
  }
  ASSERT_TRUE(append(dir / "open.tsv", bare));
  EXPECT_EQ(read_file(dir / "open.tsv"), "# Bowlside2 stats v1\nvisit\t1\n" + format_visit(bare));
  std::string error;
  EXPECT_FALSE(append(dir.path(), bare, &error));
  EXPECT_EQ(error, "cannot open the file for appending");
}

TEST(StatsAppend, KeysAndTextsCannotBreakTheLines) {
  const std::string block = format_visit(visit(3));
  // Tabs become spaces, '=' in a key becomes '_', an empty key becomes '_', and 61234 milliseconds
  // become 61.234.
  EXPECT_EQ(block,
            "visit\t17000000000007\t2023-11-14 22:13:20\tcareer\t2\tRiverside Plaza\t4\tSkater 5\t0\t61.234"
            "\t_=2\ta_b=1\tsession=1700000000\ttricks=3\n"
            "trick\t17000000000007\tKick flip\t3\t1\n"
            "record\t17000000000007\ttop_speed\t30\n"
            "record\t17000000000007\tgap\t2\tOver the rail\n");
}

TEST(StatsAppend, AVisitWrittenTwiceIsReadAsItsSecondBlockAndCountedOnce) {
  TempDir dir;
  const auto path = dir / "stats.tsv";
  ASSERT_TRUE(append(path, visit(3)));
  ASSERT_TRUE(append(path, visit(8)));
  const File file = load(path);
  ASSERT_EQ(file.visits.size(), 1u);
  EXPECT_EQ(file.skipped, 0);
  EXPECT_EQ(file.visits[0].counters.at("tricks"), 8);
  ASSERT_EQ(file.visits[0].tricks.size(), 1u);
  EXPECT_EQ(file.visits[0].tricks[0].count, 8);
  const Totals totals = lifetime(file.visits);
  EXPECT_EQ(totals.visit_count, 1);
  // Adding both blocks up would give 3 + 8 = 11.
  EXPECT_EQ(totals.counters.at("tricks"), 8);
  EXPECT_EQ(totals.millis, 61234);
}

}  // namespace
}  // namespace plankrun::stats

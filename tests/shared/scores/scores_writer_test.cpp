/*
 * Tests how records are created and appended to a score file. make_record fills in date, names and
 * absent values, and the caller sets the fields that belong to the mode afterwards. append looks
 * at what the file already holds before it adds a line: it may write the opening header lines, end
 * an unfinished line or insert a fuller column header. The tests compare whole files, so a change
 * to older content would show, and the last one reads the records back with load.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "shared/scores/line_format.h"
#include "shared/scores/reader.h"
#include "shared/scores/writer.h"
#include "tests/support/temp_dir.h"

namespace plankrun::scores {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::int64_t kNoon = 1700000000;  // 2023-11-14 22:13:20 UTC

// Written out here as fixed text so that the test does not take the inserted header from the code
// it checks.
const std::string kColumnLine =
    "date\tmode\tlevel\tlevel_name\tskater\tskater_name\tinitials\tscore\ttime_ms\tjudged\tmedal\ttricks\n";

Record speed_run() {
  // make_record leaves the time at -1, and the reader rejects a speed run without a time, so it is
  // set by hand.
  Record record = make_record(Mode::speedrun, 1, 2, "ABC", 5000, kNoon);
  record.time_ms = 62080;
  return record;
}

TEST(ScoresMakeRecord, NamesTheLevelAndSkaterAndDatesTheRunInLocalTime) {
  // The date is made in local time, so the zone must be fixed for the expected text to hold on
  // every machine. tzset makes the C library take up the changed variable.
  ASSERT_EQ(setenv("TZ", "UTC", 1), 0);
  tzset();
  const Record record = make_record(Mode::career, 13, 25, "ZZ", 42, kNoon);
  EXPECT_EQ(record.date, "2023-11-14 22:13:20");
  EXPECT_EQ(record.level_name, "Custom park");
  // The number is kept even though there is no name for it.
  EXPECT_EQ(record.skater, 25);
  EXPECT_EQ(record.skater_name, "Unknown skater");
  EXPECT_EQ(record.initials, "ZZ");
  EXPECT_EQ(record.time_ms, -1);
  EXPECT_EQ(record.judged, -1);
  EXPECT_EQ(record.tricks, -1);
  EXPECT_EQ(make_record(Mode::career, -1, 0, "", 0, kNoon).level_name, "Unknown level");
}

TEST(ScoresAppend, StartsANewOrEmptyFileWithBothHeaderLines) {
  TempDir dir;
  const Record record = make_record(Mode::career, 0, 0, "ABC", 10, kNoon);
  // A missing file and an existing empty one must end up with the same content.
  for (const bool empty_file : {false, true}) {
    const auto path = dir / (empty_file ? "empty.tsv" : "missing.tsv");
    if (empty_file) write_file(path, "");
    ASSERT_TRUE(append(path, record));
    EXPECT_EQ(read_file(path), header_text() + format_line(record) + "\n");
  }
}

TEST(ScoresAppend, EndsAnUnfinishedLastLineFirst) {
  TempDir dir;
  const auto path = dir / "scores.tsv";
  // Without an added line feed the new record would become part of this comment line and be lost
  // when the file is read.
  write_file(path, header_text() + "# a note without a line feed");
  const Record record = make_record(Mode::single, 3, 1, "ABC", 10, kNoon);
  ASSERT_TRUE(append(path, record));
  EXPECT_EQ(read_file(path), header_text() + "# a note without a line feed\n" + format_line(record) + "\n");
}

TEST(ScoresAppend, AddsAColumnHeaderBeforeARunThatNeedsColumnsTheLastHeaderLacks) {
  TempDir dir;
  const std::string old_header = "date\tmode\tlevel\tlevel_name\tskater\tskater_name\tinitials\tscore\n";
  struct Case {
    const char* name;
    std::string content;
    Record record;
    bool header_added;
  };
  // What counts is the last header in the file and the columns that the run needs. A career run
  // fits the short header, while a speed run needs the time and a combo needs the tricks. Without
  // a column header the default order has room for everything, so none is added.
  const std::vector<Case> cases = {
      {"short header, speed run", old_header, speed_run(), true},
      {"short header, career", old_header, make_record(Mode::career, 0, 0, "A", 1, kNoon), false},
      {"last header full", old_header + kColumnLine, speed_run(), false},
      {"full then short", kColumnLine + old_header, speed_run(), true},
      {"no header at all", "# Bowlside2 scores v1\n", speed_run(), false},
      {"header after CR LF", "mode\tlevel\tscore\r\n", make_record(Mode::combo, 0, 0, "A", 1, kNoon), true},
  };
  for (const Case& c : cases) {
    const auto path = dir / (std::string(c.name) + ".tsv");
    write_file(path, c.content);
    ASSERT_TRUE(append(path, c.record)) << c.name;
    // The old content must stay as it was, so the fuller header goes between it and the new line.
    // Earlier records keep the header they were written under.
    EXPECT_EQ(read_file(path), c.content + (c.header_added ? kColumnLine : "") + format_line(c.record) + "\n")
        << c.name;
  }
}

TEST(ScoresAppend, ReportsAFileThatCannotBeOpened) {
  TempDir dir;
  std::string error;
  // A folder can't be opened for appending, so it stands in for a file that cannot be written.
  EXPECT_FALSE(append(dir.path(), speed_run(), &error));  // a folder
  EXPECT_EQ(error, "cannot open the file for appending");
  // The error pointer may be left out, and the result alone then reports the failure.
  EXPECT_FALSE(append(dir / "no-folder" / "scores.tsv", speed_run()));
}

TEST(ScoresAppend, RecordsReadBackFieldForFieldExceptTheirIndex) {
  TempDir dir;
  const auto path = dir / "scores.tsv";
  std::vector<Record> written = {make_record(Mode::career, 0, 3, "ABC", 12345, kNoon), speed_run(),
                                 make_record(Mode::competition, 7, 9, "XYZ", 800, kNoon),
                                 make_record(Mode::combo, 13, 19, "QQQ", 90000, kNoon)};
  // A competition needs a judges' total to be accepted by the reader, so without this line the
  // third record would be skipped.
  written[2].judged = 873;
  written[2].medal = "silver";
  written[3].tricks = 12;
  for (const Record& record : written) ASSERT_TRUE(append(path, record));
  const File file = load(path);
  ASSERT_EQ(file.records.size(), written.size());
  EXPECT_EQ(file.skipped, 0);
  for (std::size_t i = 0; i < written.size(); ++i) {
    Record expected = written[i];
    // make_record cannot know the position in the file, so the index is set here to what load
    // assigns.
    expected.index = i;
    EXPECT_EQ(file.records[i], expected) << i;
  }
}

}  // namespace
}  // namespace plankrun::scores

/*
 * Checks the life of a run folder: its name from the start time, its creation, the renaming when
 * the outcome is known, and the removal of old ones. The tests work on real folders in a temporary
 * place, because the names already on disk decide which name is free and which folders go.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runner/run_folder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::runner {
namespace {

using plankrun::testing::TempDir;

TEST(RunFolder, StampAndStartTimeTexts) {
  // Month, day and time have one digit in places, so the zeros in front are tested; with them,
  // names sort by time as plain text.
  const platform::LocalTime t{2025, 3, 7, 21, 4, 55};
  EXPECT_EQ(run_stamp(t), "2025-03-07_21-04-55");
  EXPECT_EQ(start_time_text(t), "2025-03-07 21:04:55");
}

TEST(RunFolder, RunsOfTheSameSecondGetDistinctFoldersThatSortAfterTheFirst) {
  TempDir dir;
  const std::filesystem::path runs = dir / "Logs" / "runs";
  const std::string stamp = "2025-03-07_21-04-55";
  EXPECT_EQ(create_run_folder(runs, stamp), stamp) << "missing parents are made";
  EXPECT_EQ(create_run_folder(runs, stamp), stamp + "~2") << "the first run still has its bare folder";
  // Imitates the renaming after each run. The next call must then recognise a stamp by the start
  // of a name, not by a folder with exactly that name.
  std::filesystem::rename(runs / stamp, runs / (stamp + "_NORMAL-QUIT"));
  std::filesystem::rename(runs / (stamp + "~2"), runs / (stamp + "~2_CRASH-000000C0"));
  EXPECT_EQ(create_run_folder(runs, stamp), stamp + "~3") << "renamed folders still hold their stamps";
  EXPECT_TRUE(std::filesystem::is_directory(runs / (stamp + "~3")));
  std::vector<std::string> order{stamp + "~3", stamp + "_NORMAL-QUIT", stamp + "~2_CRASH-000000C0"};
  // In ASCII the tilde comes after the underscore, so "~2" sorts behind the first run's
  // "_NORMAL-QUIT" although it shares the stamp.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::string>{stamp + "_NORMAL-QUIT", stamp + "~2_CRASH-000000C0", stamp + "~3"}));
}

TEST(RunFolder, RenameKeepsTheFolderWhenTheNewNameIsTaken) {
  TempDir dir;
  std::filesystem::create_directories(dir / "s");
  std::filesystem::create_directories(dir / "s_NORMAL-QUIT");
  // The returned path tells the caller where the run is now. When the rename fails, because the
  // name is taken or the folder is gone, it is the old path, even if nothing exists there.
  EXPECT_EQ(rename_run_folder(dir.path(), "s", "_NORMAL-QUIT"), dir / "s");
  EXPECT_EQ(rename_run_folder(dir.path(), "s", "_CRASH-00000001"), dir / "s_CRASH-00000001");
  EXPECT_EQ(rename_run_folder(dir.path(), "gone", "_NORMAL-QUIT"), dir / "gone");
}

TEST(RunFolder, KeepCountsByMode) {
  struct Case {
    bool debug;
    // An unset variable and an empty one are separate cases.
    std::optional<std::string> keep_logs;
    std::size_t normal, other;
  };
  // keep_logs matters only in debug mode, and there only as exactly "0": it lowers the normal
  // quits from 100 to 0 and leaves the others at 200.
  const Case cases[] = {
      {false, std::nullopt, 2, 3}, {false, "0", 2, 3},          {true, std::nullopt, 100, 200},
      {true, "0", 0, 200},         {true, "00", 100, 200},      {true, "", 100, 200},
  };
  for (const Case& c : cases) {
    const KeepCounts keep = keep_counts(c.debug, c.keep_logs);
    EXPECT_EQ(keep.normal, c.normal) << c.debug << " " << c.keep_logs.value_or("(unset)");
    EXPECT_EQ(keep.other, c.other) << c.debug << " " << c.keep_logs.value_or("(unset)");
  }
}

TEST(RunFolder, PruningAfterFiveNormalQuitsAndFourCrashes) {
  TempDir dir;
  for (int i = 1; i <= 5; ++i) std::filesystem::create_directories(dir / ("2025-01-0" + std::to_string(i) + "_NORMAL-QUIT"));
  for (int i = 1; i <= 4; ++i) std::filesystem::create_directories(dir / ("2025-02-0" + std::to_string(i) + "_CRASH-00000001"));
  // A plain file without the normal ending belongs to the others and sorts before the crashes.
  // That makes five entries with three to keep, so the file and the crash of 02-01 go.
  plankrun::testing::write_file(dir / "2025-02-00 a file", "files count too");
  prune_run_folders(dir.path(), KeepCounts{2, 3});
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) left.push_back(entry.path().filename());
  // A directory iterator promises no order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"2025-01-04_NORMAL-QUIT", "2025-01-05_NORMAL-QUIT",
                                            "2025-02-02_CRASH-00000001", "2025-02-03_CRASH-00000001",
                                            "2025-02-04_CRASH-00000001"}));
  prune_run_folders(dir / "missing", KeepCounts{0, 0});  // nothing to list, nothing happens
}

}  // namespace
}  // namespace plankrun::runner

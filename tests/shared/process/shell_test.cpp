/*
 * Tests the helpers around child processes: starting an update script, zipping a folder, reading
 * the last session line, choosing the folder to show and locating programs. The tests that touch
 * files build their input in a TempDir. start_batch does not hand back the script's result, so its
 * test polls for a file that the script writes. The zip test lists the finished archive with
 * run_process and bsdtar.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "shared/process/last_session_line.h"
#include "shared/process/program_paths.h"
#include "shared/process/run_process.h"
#include "shared/process/shell.h"
#include "shared/process/zip_folder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// Waits up to 10 s for a file another process writes.
std::string wait_for_file(const std::filesystem::path& path) {
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(path)) return read_file(path);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // This text matches no expected content, so a timeout shows up as a readable difference.
  return "(never written)";
}

TEST(StartBatch, RunsTheScriptInItsFolderWithItsOneArgument) {
  TempDir dir;
  const std::filesystem::path script = dir / "update script" / "apply.sh";
  // The result is written under a temporary name and then renamed in the same folder, so the
  // waiting test cannot read a half-written file. The relative names also need the script's folder
  // as the working folder.
  write_file(script, "printf '%s|%s|%s' \"$#\" \"$1\" \"$(pwd)\" > result.tmp && mv result.tmp result.txt\n");
  std::string error;
  ASSERT_TRUE(start_batch(script, "4711 and more", error)) << error;
  // $# is 1 although the argument holds blanks, which shows that it was not split.
  EXPECT_EQ(wait_for_file(dir / "update script" / "result.txt"), "1|4711 and more|" + (dir / "update script").string());
}

TEST(ZipFolder, ZipsTheFolderUnderItsOwnNameReplacingAnOlderZip) {
  TempDir dir;
  write_file(dir / "Logs" / "run" / "run.txt", "output\n");
  const std::filesystem::path zip = dir / "new folder" / "report.zip";
  write_file(zip, "an older zip");
  std::string error;
  ASSERT_TRUE(zip_folder(dir / "Logs" / "run", zip, error)) << error;
  // These four bytes open the first entry of a zip file, so the older text is gone from the start.
  EXPECT_EQ(read_file(zip).substr(0, 4), "PK\x03\x04");
  std::vector<std::string> listing;
  run_process(system_program("bsdtar"), {"-tf", zip.string()}, dir.path(), {},
              [&listing](const std::string& line) { listing.push_back(line); }, {}, error);
  // Sorting keeps the check independent of the order in which the archive stores its entries.
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<std::string>{"run/", "run/run.txt"}));
}

TEST(ZipFolder, MissingFolderIsReported) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(zip_folder(dir / "gone", dir / "out.zip", error));
  EXPECT_EQ(error, "the folder is gone: " + (dir / "gone").string());
  // A failed call must not leave an archive behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.zip"));
}

TEST(LastSessionLine, TakesTheLastNonEmptyLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  // Trailing empty lines are passed over, also with CR LF endings, and a last line without an
  // ending counts. Text without a filled line gives the same empty result as a missing file.
  const Case cases[] = {
      {"first | a\nsecond | b\n\n\n", "second | b"},
      {"first\r\nsecond\r\n\r\n", "second"},
      {"no line end", "no line end"},
      {"\n\n", ""},
      {"", ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    write_file(dir / "sessions.txt", c.text);
    EXPECT_EQ(last_session_line(dir / "sessions.txt"), c.line) << c.text;
  }
  EXPECT_EQ(last_session_line(dir / "missing.txt"), "");
}

TEST(RevealInExplorer, OpensTheFolderThatHoldsTheItem) {
  EXPECT_EQ(folder_to_reveal("/home/p/Logs/runs/a/run.txt"), "/home/p/Logs/runs/a");
  // A trailing slash still names the item "a", so its parent is wanted. A plain parent_path()
  // would strip just the slash and return the item itself.
  EXPECT_EQ(folder_to_reveal("/home/p/Logs/runs/a/"), "/home/p/Logs/runs");
  // A bare name has no parent part, so the current folder stands in for it.
  EXPECT_EQ(folder_to_reveal("file.txt"), ".");
}

TEST(ProgramPaths, SystemProgramsLiveInTheFixedSystemFolder) {
  EXPECT_EQ(system_program("bsdtar"), "/usr/bin/bsdtar");
  // This check relies on the test program being built under the name process_test.
  EXPECT_TRUE(std::filesystem::exists(executable_directory() / "process_test"));
}

}  // namespace
}  // namespace bowlside2

/*
 * Checks the text of the build report: which environment entries it lists and how it alters them,
 * then the whole report for a folder built here. The first two tests pass entries through
 * privacy_masks and on to environment_lines, so the masks come from the same list that is printed.
 * The last test gives its files a fixed time, so that the full text can be compared.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/local_time.h"
#include "runner/build_report.h"
#include "tests/support/temp_dir.h"

namespace plankrun::runner {
namespace {

using plankrun::testing::TempDir;
using plankrun::testing::write_file;

TEST(BuildReport, EnvironmentLinesAreSelectedMaskedCutAndSorted) {
  // The prefixes are matched with their case, so pn_lower is left out. PN_HEARTBEAT is dropped by
  // its exact name, which PN_HEARTBEAT_LIKE proves by staying. HOME and USERPROFILE are not listed
  // themselves but supply the masks.
  const std::vector<std::string> entries{
      "XTR_LAST=x",
      "PN_HEARTBEAT=PlankRunHeartbeat-1",
      "PN_HEARTBEAT_LIKE=kept",
      "USERPROFILE=C:\\Users\\player",
      "PLANKRUN_SAVES_DIR=C:\\Users\\player\\Skate\\Saves",
      "HOME=/home/player",
      "PN_SCREENSHOTS=/home/player/shots:/home/player/more",
      "PATH=/home/player/bin",
      "pn_lower=not selected",
      "PLANKRUN_LONG=" + std::string(500, 'y'),
  };
  // The limit of 400 characters covers the name and the equals sign but not the indent:
  // "PLANKRUN_LONG=" takes 14, so 386 of the 500 y remain before the dots.
  EXPECT_EQ(environment_lines(entries, privacy_masks(entries)),
            (std::vector<std::string>{
                "  PLANKRUN_LONG=" + std::string(400 - 14, 'y') + "...",
                "  PLANKRUN_SAVES_DIR=%USERPROFILE%\\Skate\\Saves",
                "  PN_HEARTBEAT_LIKE=kept",
                "  PN_SCREENSHOTS=$HOME/shots:$HOME/more",
                "  XTR_LAST=x",
            }));
}

TEST(BuildReport, MasksNeverLoopAndSkipValuesOutOfRange) {
  // A value that occurs in its own replacement is replaced once per occurrence.
  const std::vector<std::string> entries{"USERPROFILE=E", "HOME=/", "PN_X=EVE /a"};
  // Both E of EVE are replaced, while the E inside the inserted %USERPROFILE% is not looked at
  // again; a repeated search from the start would never end.
  EXPECT_EQ(environment_lines(entries, privacy_masks(entries)),
            (std::vector<std::string>{"  PN_X=%USERPROFILE%V%USERPROFILE% /a"}))
      << "a bare / as HOME is not masked";
  // This HOME is 260 characters long and is left unmasked. The entry has 265 characters with its
  // name, so the cut at 400 does not interfere.
  const std::vector<std::string> long_home{"HOME=/" + std::string(259, 'h'), "PN_Y=/" + std::string(259, 'h')};
  EXPECT_EQ(environment_lines(long_home, privacy_masks(long_home)),
            (std::vector<std::string>{"  PN_Y=/" + std::string(259, 'h')}));
}

TEST(BuildReport, ListsBuildInfoTheThreeProgramsAndTheEnvironment) {
  TempDir dir;
  const std::filesystem::path own = dir / "Build";
  write_file(own / "build_info.txt", "commit abc\r\nbuilt by ci\nlast line without a feed");
  write_file(own / "plankrun", "12345");
  write_file(own / "plankrun_standalone.so", std::string(2048, 'L'));
  // The expected date goes through local_time as well, so the comparison holds in whatever time
  // zone the test runs.
  const std::int64_t moment = 1'740'000'000;
  for (const char* name : {"plankrun", "plankrun_standalone.so"})
    std::filesystem::last_write_time(own / name,
                                     std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(moment))));
  const platform::LocalTime t = platform::local_time(moment);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);

  // plankrun_spike was never created, and its row must still appear, with a zero date and 0 bytes.
  // The environment lines come out sorted, and OTHER is dropped.
  const BuildReport report = build_report(own, own / "plankrun_spike", own / "plankrun_standalone.so",
                                          {"PN_B=2", "PLANKRUN_A=1", "OTHER=3"});
  EXPECT_EQ(report.text, std::string("commit abc\nbuilt by ci\nlast line without a feed\n") + date +
                             "  5 bytes  plankrun\n"
                             "0000-00-00 00:00  0 bytes  plankrun_spike\n" +
                             date + "  2048 bytes  plankrun_standalone.so\n" +
                             "environment:\n  PLANKRUN_A=1\n  PN_B=2\n");
  EXPECT_EQ(report.stamp, date);
}

}  // namespace
}  // namespace plankrun::runner

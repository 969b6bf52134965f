/*
 * Checks what a play run leaves on disk: the outcome wording, the run folder's name, the sessions,
 * notes and crashes files, and which old runs survive. The first two tests call the text functions
 * directly. The others write a script for the game, play it through the fixture's Installation and
 * compare the resulting files, mostly byte for byte. Expected lines are put together from the run
 * folder's name, since the start time is not known beforehand.
 */
#include <gtest/gtest.h>

#include "platform/local_time.h"
#include "runner/run_outcome.h"
#include "tests/runner/play/play_fixture.h"

namespace plankrun::runner::testing {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::write_file;

// Gives the game library a known last write time and returns the build
// stamp that goes with it.
std::string pin_library_time(const Installation& install) {
  const std::filesystem::path library = install.own_folder() / "plankrun_standalone.so";
  // The same second goes through the file clock here and through local_time below, so the expected
  // stamp follows the machine's time zone instead of a fixed text.
  const auto moment = std::chrono::sys_seconds(std::chrono::seconds(1'740'000'000));
  std::filesystem::last_write_time(library, std::chrono::file_clock::from_sys(moment));
  const platform::LocalTime t = platform::local_time(1'740'000'000);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return text;
}

// A line with a crash, fatal or hang marker wins over later lines. Without one, the last line that
// is neither empty nor a "game: (log format" line is taken, and if nothing is left the reason is
// empty.
TEST(RunOutcome, ReasonLineRule) {
  struct Case {
    const char* output;
    const char* reason;
  };
  // A blank before CRASH stops it from being a marker: with "last words" after it that line wins,
  // and alone it is returned as an ordinary last line, its blank kept. A carriage return at the
  // end is dropped.
  const Case cases[] = {
      {"boot\nkits: FATAL in native x: y\nlater line\n", "kits: FATAL in native x: y"},
      {"one\nCRASH c0000005 at 0x1\n  detail\n", "CRASH c0000005 at 0x1"},
      {"one\n CRASH with a blank first\nlast words\n", "last words"},
      {"one\n CRASH with a blank first\n", " CRASH with a blank first"},
      {"HANG: the main thread did not finish in 30 s\nmore\n", "HANG: the main thread did not finish in 30 s"},
      {"CRASHED without the blank\n", "CRASHED without the blank"},
      {"useful\ngame: (log format at 00401000)\n\n\n", "useful"},
      {"last without a line feed", "last without a line feed"},
      {"windows line\r\n", "windows line"},
      {"game: (log format at 1)\n\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(reason_line(c.output), c.reason) << c.output;
}

// A non-zero exit code decides the class even when a hang was reported. The hang flag changes the
// result for exit code 0 alone.
TEST(RunOutcome, ClassesTextsAndSuffixes) {
  EXPECT_EQ(outcome_text(classify(0xC0000005u, false), 0xC0000005u), "CRASH / abnormal stop, exit code 0xC0000005");
  EXPECT_EQ(folder_suffix(classify(0xC0000005u, true), 0xC0000005u), "_CRASH-C0000005");
  // Codes are printed as eight hex digits: 192 is 0xC0, so the suffix ends in 000000C0.
  EXPECT_EQ(folder_suffix(classify(192, false), 192), "_CRASH-000000C0");
  EXPECT_EQ(outcome_text(classify(0, true), 0),
            "HANG SUSPECTED (no frame for 60 s; see watchdog.txt, hang.dmp), then quit with exit code 0");
  EXPECT_EQ(folder_suffix(classify(0, true), 0), "_HANG-SUSPECTED-then-quit");
  EXPECT_EQ(outcome_text(classify(0, false), 0), "NORMAL QUIT (exit code 0, not a crash)");
  EXPECT_EQ(folder_suffix(classify(0, false), 0), "_NORMAL-QUIT");
}

TEST(RunLogs, NormalQuitWritesOneSessionsLineAndTheResult) {
  Installation install;
  const std::string build = pin_library_time(install);
  install.script("out hello\nexit 0\n");
  // Two runs are needed to show that the second one's line takes the place of the first.
  for (int run = 0; run < 2; ++run) {
    const PlayResult result = install.play();
    EXPECT_EQ(result.exit_code, 0u);
    EXPECT_EQ(result.errors, "");
  }
  const std::vector<std::string> names = install.run_names();
  ASSERT_EQ(names.size(), 2u);
  // Taken as the later run, so this relies on run_names giving the folders in order of their
  // start.
  const std::string name = names.back();
  EXPECT_EQ(name.substr(name.size() - 12), "_NORMAL-QUIT");
  // "played 0s" holds because the script ends at once; a script that sleeps for seconds would need
  // another text here.
  const std::string line = start_time_of(name) + " | NORMAL QUIT (exit code 0, not a crash) | played 0s | folder runs/" +
                           name + " | build " + build + " | no error";
  EXPECT_EQ(read_file(install.layout().sessions()), line + "\n") << "outside debug mode only the last run's line";
  EXPECT_EQ(read_file(install.layout().runs() / name / "result.txt"), line + "\n");
  EXPECT_EQ(read_file(install.layout().runs() / name / "run.txt"), "hello\n");
  EXPECT_FALSE(std::filesystem::exists(install.layout().notes()));
  EXPECT_FALSE(std::filesystem::exists(install.layout().crashes()));
}

// The last run's line is put in place whole: a second name of the old file
// still holds the earlier line, which a write in place would have changed.
TEST(RunLogs, TheSessionsLineReplacesTheFileWhole) {
  Installation install;
  install.script("exit 0\n");
  ASSERT_EQ(install.play().exit_code, 0u);
  const std::string first = read_file(install.layout().sessions());
  const std::filesystem::path before = install.layout().sessions().string() + ".before";
  std::filesystem::create_hard_link(install.layout().sessions(), before);
  ASSERT_EQ(install.play().exit_code, 0u);
  EXPECT_EQ(read_file(before), first);
  // Unless the sessions file has changed, the equality above would prove nothing about how it was
  // replaced.
  EXPECT_NE(read_file(install.layout().sessions()), first);
  EXPECT_FALSE(std::filesystem::exists(install.layout().sessions().string() + ".tmp"));
}

TEST(RunLogs, CrashQuotesTheReasonAndReportsOnStandardError) {
  Installation install;
  const std::string build = pin_library_time(install);
  // 12 characters plus 500 make 512, longer than both limits checked below: 300 characters in the
  // sessions line and 400 in the error text.
  const std::string long_reason = "kits: FATAL " + std::string(500, 'x');
  // The reason stands between two other lines and comes from standard error, so taking the last
  // line or standard output alone would fail. The bar in the last line would also blur the " | "
  // separators if it were quoted.
  install.script("out starting\nerr " + long_reason + "\nout after | with a bar\nexit 192\n");
  const PlayResult result = install.play();
  EXPECT_EQ(result.exit_code, 192u);
  const std::filesystem::path folder = install.only_run_folder();
  const std::string name = folder.filename().string();
  // The start stamp, as in 2001-01-01_00-00-05, is 19 characters long; the suffix follows it.
  EXPECT_EQ(name.substr(19), "_CRASH-000000C0");
  const std::string line = start_time_of(name) + " | CRASH / abnormal stop, exit code 0x000000C0 | played 0s | folder runs/" +
                           name + " | build " + build + " | " + long_reason.substr(0, 300);
  EXPECT_EQ(read_file(install.layout().sessions()), line + "\n");
  EXPECT_EQ(read_file(folder / "result.txt"), line + "\n");
  // Here the exit code is decimal, while the folder name and the sessions line give the same 192
  // as 0xC0.
  EXPECT_EQ(result.errors, "plankrun: Bowlside2 stopped (exit code 192).\n\n" + long_reason.substr(0, 400) +
                               "\n\nThe full output is in:\n" + (folder / "run.txt").string() +
                               "\n\nEvery run is listed in:\n" + install.layout().sessions().string() + "\n");
}

TEST(RunLogs, DebugModeKeepsNotesCrashesAndEverySessionsLine) {
  Installation install;
  const Pairs debug{{"PLANKRUN_DEBUG", "1"}};
  install.script("out first run\nexit 0\n");
  install.play(debug);
  install.script("out line\nerr game: (log format at 00401000)\nout CRASH c0000005 at 0x1\nexit 5\n");
  const PlayResult crashed = install.play(debug);
  EXPECT_EQ(crashed.exit_code, 5u);

  const std::vector<std::string> names = install.run_names();
  ASSERT_EQ(names.size(), 2u);
  // The suffix tells the runs apart, because both may start within the same second and then an
  // order by name would put _CRASH before _NORMAL.
  const std::string& normal = names[0].find("_NORMAL-QUIT") != std::string::npos ? names[0] : names[1];
  const std::string& crash = names[0].find("_CRASH-00000005") != std::string::npos ? names[0] : names[1];
  // Both choices fall back to names[1], so a missing suffix could select one folder twice; this
  // stops the test before it compares the wrong texts.
  ASSERT_NE(normal, crash);
  // 12 is the length of "_NORMAL-QUIT" and 15 that of "_CRASH-00000005"; what remains is the start
  // stamp that the notes quote.
  const std::string normal_stamp = normal.substr(0, normal.size() - 12);
  const std::string crash_stamp = crash.substr(0, crash.size() - 15);

  const std::vector<std::string> sessions = lines_of(read_file(install.layout().sessions()));
  ASSERT_EQ(sessions.size(), 2u) << "appended in debug mode";
  EXPECT_NE(sessions[0].find("folder runs/" + normal + " |"), std::string::npos);
  EXPECT_NE(sessions[1].find("folder runs/" + crash + " |"), std::string::npos);
  // The reason is the last field, so the text after the last " | " is the whole of it.
  EXPECT_EQ(sessions[1].substr(sessions[1].rfind(" | ") + 3), "CRASH c0000005 at 0x1");

  // The two heading lines appear once although two runs wrote to the file; each run adds a start
  // line, an end line and a blank line.
  EXPECT_EQ(read_file(install.layout().notes()),
            "Type what you did and saw under the latest line (any time, even while the game runs).\n"
            "The launcher adds the run lines; AI reads this together with Logs/sessions.txt.\n"
            "\n"
            "[" + normal_stamp + "] run started\n"
            "[" + normal_stamp + "] run ended: NORMAL QUIT (exit code 0, not a crash), played 0s -> Logs/runs/" +
                normal + "\n\n"
            "[" + crash_stamp + "] run started\n"
            "[" + crash_stamp + "] run ended: CRASH / abnormal stop, exit code 0x00000005, played 0s -> Logs/runs/" +
                crash + "\n\n");
  // The normal run adds nothing here, and the crashed run's output is quoted without its "game:
  // (log format" line.
  EXPECT_EQ(read_file(install.layout().crashes()), "==== " + start_time_of(crash) + "  exit code 5  folder runs/" +
                                                       crash + " ====\nline\nCRASH c0000005 at 0x1\n\n");
}

TEST(RunLogs, PruningKeepsTwoNormalAndThreeOtherRuns) {
  Installation install;
  // Stamps from 2001 sort before the run played below, which makes that run the newest and puts it
  // last.
  for (const char* old : {"2001-01-01_00-00-01_NORMAL-QUIT", "2001-01-01_00-00-02_NORMAL-QUIT",
                          "2001-01-01_00-00-03_CRASH-000000C0", "2001-01-01_00-00-04_HANG-SUSPECTED-then-quit",
                          "2001-01-01_00-00-05", "0-put-here-by-the-user"})
    write_file(install.layout().runs() / old / "run.txt", "old\n");
  install.play();
  const std::vector<std::string> names = install.run_names();
  ASSERT_EQ(names.size(), 5u);
  // With the new run there are three normal quits, so the oldest, 00-00-01, goes. The crash, the
  // suspected hang and the folder without a suffix count together as the three others and stay.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"2001-01-01_00-00-02_NORMAL-QUIT", "2001-01-01_00-00-03_CRASH-000000C0",
                                      "2001-01-01_00-00-04_HANG-SUSPECTED-then-quit", "2001-01-01_00-00-05"}));
  EXPECT_EQ(names[4].substr(19), "_NORMAL-QUIT") << "the run that just ended stays";
}

}  // namespace
}  // namespace plankrun::runner::testing

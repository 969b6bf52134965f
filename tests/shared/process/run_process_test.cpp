/*
 * Runs short shell scripts through run_process and checks line splitting, callbacks, arguments,
 * environment, working folder and exit codes. The shell helper records the start callback and the
 * output lines in one event list, so a test can compare their order as well as their content.
 * Environment pairs outlive a call because they are set in the launcher itself, which makes the
 * order of calls matter in the test that covers them. The last two tests use the overload with a
 * callback that decides whether the child may go on.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "shared/process/run_process.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

const std::filesystem::path kShell = "/bin/sh";

// Both callbacks append to the same list, so a start reported after the first line would show up
// as a wrong order.
struct ShellRun {
  int code = 0;
  std::vector<std::string> events;  // "start" and "line:<text>" in call order
  std::string error;
};

ShellRun shell(const std::string& script, const std::vector<std::string>& extra = {}, const EnvironmentPairs& env = {},
          const std::filesystem::path& folder = {}) {
  ShellRun run;
  // After -c and the script, the shell takes the next argument as $0. The "sh" fills that place so
  // that the extra arguments begin at $1.
  std::vector<std::string> arguments{"-c", script, "sh"};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  run.code = run_process(
      kShell, arguments, folder, env, [&run](const std::string& line) { run.events.push_back("line:" + line); },
      [&run] { run.events.push_back("start"); }, run.error);
  return run;
}

TEST(RunProcess, SplitsLinesAtLineFeedsAndPassesTheUnfinishedLastLine) {
  // A carriage return is removed where a line feed follows it. The last piece has no line feed, so
  // "three\r" keeps its own, and the two line feeds after "two" give one empty line.
  const ShellRun run = shell("printf 'one\\r\\ntwo\\n\\nthree\\r'; exit 7");
  EXPECT_EQ(run.code, 7);
  EXPECT_EQ(run.events, (std::vector<std::string>{"start", "line:one", "line:two", "line:", "line:three\r"}));
  EXPECT_EQ(run.error, "");
}

TEST(RunProcess, SilentChildStillGetsTheStartCallback) {
  // Without output no line arrives, so the start callback must come from the start itself and not
  // from the first line read.
  const ShellRun run = shell("exit 0");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.events, (std::vector<std::string>{"start"}));
}

TEST(RunProcess, JoinsStandardErrorIntoTheSameStream) {
  // The expected order holds because both outputs share one stream. Two separate streams could
  // deliver "err" before "out" or after "out2".
  const ShellRun run = shell("echo out; echo err >&2; echo out2");
  EXPECT_EQ(run.events, (std::vector<std::string>{"start", "line:out", "line:err", "line:out2"}));
}

TEST(RunProcess, ArgumentsArriveExactlyAsGiven) {
  const std::vector<std::string> arguments{"a b", "a\"b", "ends in \\", "", "plain", "tab\there"};
  // "for a" without a list walks the positional arguments. The brackets make the empty argument
  // and the inner blanks visible.
  const ShellRun run = shell("for a; do printf '[%s]\\n' \"$a\"; done", arguments);
  EXPECT_EQ(run.events, (std::vector<std::string>{"start", "line:[a b]", "line:[a\"b]", "line:[ends in \\]", "line:[]",
                                                  "line:[plain]", "line:[tab\there]"}));
}

TEST(RunProcess, PairsStayInTheLauncherEnvironmentAndEmptyRemoves) {
  // ${NAME-unset} prints "unset" for a removed name but nothing for an empty one, so the last
  // check tells removal from an empty value.
  const std::string print = "printf '%s' \"${PLANKRUN_RUN_PROCESS_TEST-unset}\"";
  // These three calls depend on their order: the first sets the name in the launcher, the second
  // inherits it and the third removes it, which also cleans up for later tests.
  EXPECT_EQ(shell(print, {}, {{"PLANKRUN_RUN_PROCESS_TEST", "set by pair"}}).events.back(), "line:set by pair");
  EXPECT_EQ(shell(print).events.back(), "line:set by pair") << "a later child without pairs inherits it";
  EXPECT_EQ(shell(print, {}, {{"PLANKRUN_RUN_PROCESS_TEST", ""}}).events.back(), "line:unset");
}

TEST(RunProcess, RunsInTheWorkingFolderWithNullInput) {
  plankrun::testing::TempDir folder;
  // cat ends at once because the input is empty. With an open input it could wait forever and
  // "after" would not be printed.
  const ShellRun run = shell("pwd; cat; echo after", {}, {}, folder.path());
  EXPECT_EQ(run.events, (std::vector<std::string>{"start", "line:" + folder.path().string(), "line:after"}));
}

TEST(RunProcess, ExitCodesOfSignalsAre128PlusTheSignal) {
  // The shell kills itself with signal 9, and 128 + 9 = 137.
  EXPECT_EQ(shell("kill -9 $$").code, 137);
}

TEST(RunProcess, MissingProgramIsReportedNotStarted) {
  std::string error;
  bool started = false;
  // The program fails to start, so the start callback must not run and the code is -1.
  const int code = run_process("/nonexistent/plankrun-nothing", {}, {}, {}, {}, [&] { started = true; }, error);
  EXPECT_EQ(code, -1);
  EXPECT_FALSE(started);
  EXPECT_EQ(error, "cannot start /nonexistent/plankrun-nothing (error 2)");
}

}  // namespace
}  // namespace bowlside2

namespace bowlside2 {
namespace {

TEST(RunProcessWatched, ReadsEveryLineWhileTheChildMayRunOn) {
  int asked = 0;
  std::vector<std::string> lines;
  std::string error;
  // The pause of 1 s is longer than the half second between two questions, so the callback is
  // asked at least once. "two" comes after the pause and must still be read.
  const int code = run_process(
      kShell, {"-c", "printf 'one\\n'; sleep 1; printf 'two\\n'; exit 3"}, {}, {},
      [&lines](const std::string& line) { lines.push_back(line); }, {},
      [&asked] {
        ++asked;
        return true;
      },
      error);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_GE(asked, 1);  // asked while the child slept
}

TEST(RunProcessWatched, AChildThatShouldStopIsEndedAndThenKilled) {
  // The first script ends on the polite request. The second ignores TERM and has to be killed,
  // after about 0.5 + 2 = 2.5 s, which leaves room below the limit of 5 s.
  for (const char* script : {"sleep 30", "trap '' TERM; while :; do sleep 1; done"}) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const int code = run_process(kShell, {"-c", script}, {}, {}, {}, {}, [] { return false; }, error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(code, kStoppedExitCode) << script;
    EXPECT_LT(seconds, 5.0) << script;  // asked after half a second, killed 2 s after the request to end
  }
}

}  // namespace
}  // namespace bowlside2

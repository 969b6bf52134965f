/*
 * Starts real /bin/sh children through run_isolated and checks what reaches them and what comes
 * back. The first test covers the pure step, isolated_environment, which filters the inherited
 * names and merges in the caller's pairs. The run tests use a fresh TempDir as the working folder
 * and point the log into it, then compare exit code, error text and log content.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "shared/process/run_process.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;

TEST(IsolatedEnvironment, DropsGameVariablesAddsPairsWithValuesAndSortsIgnoringCase) {
  // Names that begin with PN_ or PLANKRUN_ are dropped in either letter case. PNX and PLANKRUNNER
  // stay because the underscore is part of the prefix.
  const EnvironmentPairs inherited{{"PATH", "/usr/bin"},      {"PN_FOO", "1"},  {"plankrun_game_dir", "x"},
                                   {"Pn_Mixed", "2"},         {"PNX", "kept"},  {"lower", "l"},
                                   {"PLANKRUNNER", "kept too"}};
  // The filter does not touch the caller's pairs, so PN_CENSUS survives although an inherited name
  // like it would go. EMPTY has no value and is left out.
  const EnvironmentPairs pairs{{"Zeta", "z"}, {"EMPTY", ""}, {"PN_CENSUS", "on"}, {"alpha", "a"}};
  EXPECT_EQ(isolated_environment(inherited, pairs),
            (std::vector<std::string>{"alpha=a", "lower=l", "PATH=/usr/bin", "PLANKRUNNER=kept too", "PNX=kept",
                                      "PN_CENSUS=on", "Zeta=z"}))
      << "'X' sorts before '_' once letters are folded to capitals";
}

TEST(RunIsolated, ChildSeesOnlyThePrivateEnvironmentAndWritesTheLog) {
  // Both names are planted in the launcher first, so the empty brackets in the log show that they
  // were removed and not merely unset.
  LauncherEnvironment::instance().apply({{"PN_ISOLATED_TEST", "inherited"}, {"plankrun_isolated_test", "inherited"}});
  TempDir dir;
  std::string error;
  // ${NAME-} prints nothing for an unset name, and ${PATH:+path kept} prints its text if PATH has
  // a value.
  const int code = run_isolated("/bin/sh",
                                {"-c", "echo \"[${PN_ISOLATED_TEST-}][${plankrun_isolated_test-}][${ADDED-}]\"; "
                                       "echo \"${PATH:+path kept}\"; pwd; exit 3"},
                                dir.path(), {{"ADDED", "by caller"}, {"NOT_ADDED", ""}}, dir / "log.txt", {}, error);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(error, "");
  EXPECT_EQ(read_file(dir / "log.txt"), "[][][by caller]\npath kept\n" + dir.path().string() + "\n");
}

TEST(RunIsolated, KeepRunningFalseStopsTheChildWithTheStoppedCode) {
  TempDir dir;
  std::string error;
  int asked = 0;
  const auto begin = std::chrono::steady_clock::now();
  // exec turns the shell itself into sleep, so no separate grandchild is left behind. The callback
  // agrees once and refuses the second time, which makes two steps of 500 ms and explains the
  // lower bound of 1000 ms below.
  const int code = run_isolated("/bin/sh", {"-c", "exec sleep 30"}, dir.path(), {}, dir / "log.txt",
                                [&asked] { return ++asked > 1 ? false : true; }, error);
  const auto waited = std::chrono::steady_clock::now() - begin;
  EXPECT_EQ(code, 0xDEAD);
  EXPECT_EQ(asked, 2) << "asked after each 500 ms step while the child runs";
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST(RunIsolated, LogFileThatCannotBeMadeDoesNotStopTheChild) {
  TempDir dir;
  std::string error;
  // The parent folder of the log does not exist. The output is lost, but the child's own code 6
  // comes back and the error stays empty.
  EXPECT_EQ(run_isolated("/bin/sh", {"-c", "echo dropped; exit 6"}, dir.path(), {}, dir / "no folder" / "log.txt", {},
                         error),
            6);
  EXPECT_EQ(error, "");
}

TEST(RunIsolated, MissingProgramIsReported) {
  TempDir dir;
  std::string error;
  // A child that could not start gives -1 plus an error text. Error 2 is ENOENT, the system's code
  // for a missing file.
  EXPECT_EQ(run_isolated(dir / "missing", {}, dir.path(), {}, dir / "log.txt", {}, error), -1);
  EXPECT_EQ(error, "cannot start " + (dir / "missing").string() + " (error 2)");
}

}  // namespace
}  // namespace bowlside2

// Nothing an update test starts outlives its test program, however that
// program ends: killed once the launcher it holds open is up, or while its
// update's script waits at a call, everything it started ends on its own
// (within seconds; the limit only stops a hang).

#include <signal.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "shared/process/run_process.h"
#include "tests/launcher/update/staged_install.h"
#include "tests/support/process_tree.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace bowlside2 {
namespace {

namespace fs = std::filesystem;

TEST(UpdateTestProcesses, NoneOutlivesATestProgramThatWasKilled) {
  for (const std::string moment : {"held", "paused"}) {
    SCOPED_TRACE(moment);
    // The program's installation goes with this folder.
    const plankrun::testing::TempDir temp;
    std::mutex mutex;
    std::string said;  // the program's line once it holds what it starts
    std::atomic<bool> ended = false, stop = false;
    std::thread program([&] {
      std::string error;
      run_process(
          "/usr/bin/env", {"TMPDIR=" + temp.path().string(), HOLDING_TEST_PROGRAM, moment}, temp.path(), {},
          [&](const std::string& line) {
            const std::lock_guard lock(mutex);
            if (said.empty() && line.starts_with(moment + " ")) said = line;
          },
          {}, [&] { return !stop; }, error);
      ended = true;
    });
    // However the case ends, the program is stopped and waited for.
    struct Stop {
      std::atomic<bool>& stop;
      std::thread& program;
      ~Stop() {
        stop = true;
        program.join();
      }
    } stop_at_the_end{stop, program};
    const auto line = [&] {
      const std::lock_guard lock(mutex);
      return said;
    };
    plankrun::testing::wait_until([&] { return ended || !line().empty(); });
    const std::string held = line();
    const std::size_t space = held.find(' ', moment.size() + 1);
    ASSERT_NE(space, std::string::npos) << "the program ended without holding anything";
    const pid_t pid = static_cast<pid_t>(std::atoi(held.c_str() + moment.size() + 1));
    const fs::path root = held.substr(space + 1);
    EXPECT_FALSE(plankrun::testing::processes_working_in(root).empty()) << "nothing was held";

    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    EXPECT_TRUE(plankrun::testing::wait_until([&] { return bool(ended); }));
    EXPECT_TRUE(plankrun::testing::wait_until([&] { return plankrun::testing::processes_working_in(root).empty(); }))
        << plankrun::testing::processes_working_in(root).size() << " still at work in " << root;
  }
}

// A staged installation goes only once nothing it started is at work in its
// folder: the launcher its update started and held open has ended by then,
// so no file it holds open keeps the folder and it writes nothing into it.
TEST(UpdateTestProcesses, AStagedInstallationGoesOnceNothingItStartedIsAtWorkThere) {
  fs::path folder;
  {
    testing::StagedInstall install;
    install.hold_the_restarted_launcher();
    ASSERT_EQ(install.run_script(), 0);
    ASSERT_EQ(install.restarted(), "new\n");  // the launcher is up, held open
    folder = install.root().parent_path().parent_path();
  }
  EXPECT_TRUE(plankrun::testing::processes_working_in(folder).empty())
      << plankrun::testing::processes_working_in(folder).size() << " still at work in " << folder;
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace bowlside2

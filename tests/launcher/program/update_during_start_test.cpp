// The real Bowlside2 started by hand while the real update script is at work
// in its installation: it waits for the script, then sees one release whole,
// and the script leaves no lock behind.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/launcher/update/staged_install.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using bowlside2::testing::StagedInstall;
using bowlside2::testing::StandIn;
using plankrun::testing::read_file;

constexpr const char* kWaiting = "An update is being put in place: waiting for it to finish before starting.";

// The launcher started by hand in picture mode, which opens its window,
// saves one frame and ends.
plankrun::testing::ProgramResult start_by_hand(const fs::path& launcher, const fs::path& picture) {
  plankrun::testing::ProgramOptions options;
  options.timeout_seconds = 60;
  options.env["SDL_AUDIODRIVER"] = "dummy";
  return plankrun::testing::run_program(launcher.string(), {"--screenshot", picture.string()}, options);
}

std::string update_log(const StagedInstall& install) {
  const fs::path log = install.root() / "Logs/update.txt";
  return fs::exists(log) ? read_file(log) : "";
}

TEST(UpdateDuringStart, ALauncherStartedDuringAnUpdateWaitsForItAndSeesOneReleaseWhole) {
  const struct {
    const char* when;
    const char* command;
    int call;  // the script waits before this call of the command
  } starts[] = {
      {"between the new folders' renames into place and the new launcher's", "mv", 5},
      {"while the script copies the release", "cp", 2},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.when);
    StagedInstall install;
    const plankrun::testing::TempDir pictures;
    install.hold_the_restarted_launcher();
    const fs::path launcher = install.by_hand(BOWLSIDE2_PROGRAM);
    install.start_script(start.command, start.call, StandIn::kPause);
    ASSERT_TRUE(install.paused()) << update_log(install);

    plankrun::testing::ProgramResult first;
    std::atomic<bool> first_ended = false;
    std::thread by_hand([&] {
      first = start_by_hand(launcher, pictures.path() / "first.bmp");
      first_ended = true;
    });
    // It says that it waits, in the log as on standard error, before it
    // waits; one that does not wait ends on its own.
    EXPECT_TRUE(plankrun::testing::wait_until([&] {
      return first_ended || update_log(install).find(std::string(kWaiting) + "\n") != std::string::npos;
    }));
    EXPECT_FALSE(first_ended) << "it went on while the script was at work";
    install.go_on();
    by_hand.join();

    EXPECT_EQ(install.finish_script(), 0) << update_log(install);
    EXPECT_EQ(install.restarted(), "new\n");
    EXPECT_EQ(first.exit_code, 0) << first.err;
    EXPECT_NE(first.err.find(std::string("Bowlside2: ") + kWaiting + "\n"), std::string::npos) << first.err;
    EXPECT_TRUE(fs::is_regular_file(pictures.path() / "first.bmp"));
    EXPECT_TRUE(fs::is_regular_file(install.root() / "Build/plankrun"));
    EXPECT_EQ(install.tree(), install.updated_tree());
    EXPECT_FALSE(fs::exists(install.staging() / "failed.txt"));

    // The launcher the script started is still open: another start opens
    // its window at once.
    const plankrun::testing::ProgramResult again = start_by_hand(launcher, pictures.path() / "again.bmp");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(again.err.find(kWaiting), std::string::npos) << again.err;
    EXPECT_TRUE(fs::is_regular_file(pictures.path() / "again.bmp"));
  }
}

}  // namespace

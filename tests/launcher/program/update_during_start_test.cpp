// The real Bowlside2 started by hand while the real update script is at work
// in its installation: it waits for the script, then sees one release whole,
// and the script leaves no lock behind, also on a file system whose exclusive
// locks need a file opened for writing, on one that refuses a held lock with
// EACCES (CIFS), and with a lock file the user cannot open for writing. Where
// no lock can be had, both go on without it. A failed update lets go of the
// lock before it starts the old launcher.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launcher/update/update_lock.h"
#include "tests/launcher/update/lock_file_systems.h"
#include "tests/launcher/update/staged_install.h"
#include "tests/support/permission_bits.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using bowlside2::testing::Locks;
using bowlside2::testing::StagedInstall;
using bowlside2::testing::StandIn;
using plankrun::testing::read_file;

constexpr const char* kWaiting = "An update is being put in place: waiting for it to finish before starting.";

// The launcher started by hand in picture mode, which opens its window,
// saves one frame and ends; held to the permission bits (for root too) when
// `held` says so.
plankrun::testing::ProgramResult start_by_hand(const fs::path& launcher, const fs::path& picture,
                                               Locks locks = Locks::kLocal, bool held = false) {
  plankrun::testing::ProgramOptions options;
  options.timeout_seconds = 60;
  options.env["SDL_AUDIODRIVER"] = "dummy";
  for (const auto& [name, value] : bowlside2::testing::lock_environment(locks)) options.env[name] = value;
  std::vector<std::string> command = {launcher.string(), "--screenshot", picture.string()};
  if (held) command = plankrun::testing::held_to_permission_bits(command.front(), {command.begin() + 1, command.end()});
  return plankrun::testing::run_program(command.front(), {command.begin() + 1, command.end()}, options);
}

// Another start opens its window at once, without waiting for an update.
void opens_at_once(const fs::path& launcher, const fs::path& picture, Locks locks = Locks::kLocal,
                   bool held = false) {
  const plankrun::testing::ProgramResult again = start_by_hand(launcher, picture, locks, held);
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.err.find(kWaiting), std::string::npos) << again.err;
  EXPECT_TRUE(fs::is_regular_file(picture));
}

std::string update_log(const StagedInstall& install) {
  const fs::path log = install.root() / "Logs/update.txt";
  return fs::exists(log) ? read_file(log) : "";
}

TEST(UpdateDuringStart, ALauncherStartedDuringAnUpdateWaitsForItAndSeesOneReleaseWhole) {
  const struct {
    const char* file_system;
    Locks locks;
    bool read_only_lock_file;  // one the user cannot open for writing
  } file_systems[] = {
      {"a local disk", Locks::kLocal, false},
      {"exclusive locks need a descriptor opened for writing", Locks::kNeedWriting, false},
      {"a held lock is refused with EACCES (CIFS)", Locks::kCifs, false},
      {"a local disk, with a lock file the user cannot open for writing", Locks::kLocal, true},
  };
  const struct {
    const char* when;
    const char* command;
    int call;  // the script waits before this call of the command
  } starts[] = {
      {"between the new folders' renames into place and the new launcher's", "mv", 5},
      {"while the script copies the release", "cp", 2},
  };
  for (const auto& file_system : file_systems) {
    for (const auto& start : starts) {
      SCOPED_TRACE(std::string(file_system.file_system) + ", " + start.when);
      StagedInstall install;
      const plankrun::testing::TempDir pictures;
      install.hold_the_restarted_launcher();
      install.on_file_system(file_system.locks);
      if (file_system.read_only_lock_file) install.with_a_lock_file_the_user_cannot_write();
      const bool held = install.held_to_permission_bits();
      const fs::path launcher = install.by_hand(BOWLSIDE2_PROGRAM);
      install.start_script(start.command, start.call, StandIn::kPause);
      ASSERT_TRUE(install.paused()) << update_log(install);

      plankrun::testing::ProgramResult first;
      std::atomic<bool> first_ended = false;
      std::thread by_hand([&] {
        first = start_by_hand(launcher, pictures.path() / "first.bmp", file_system.locks, held);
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
      EXPECT_EQ(update_log(install).find("annot lock"), std::string::npos) << update_log(install);
      if (file_system.read_only_lock_file) {
        EXPECT_EQ(fs::status(install.root() / bowlside2::update::kLockFile).permissions() & fs::perms::mask,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      }

      // The launcher the script started is still open: another start opens
      // its window at once.
      opens_at_once(launcher, pictures.path() / "again.bmp", file_system.locks, held);
    }
  }
}

// On a file system without locks the update goes on, saying why, and a
// launcher started there says it cannot wait and opens its window.
TEST(UpdateDuringStart, WhereNoLockCanBeHadTheUpdateAndTheLauncherGoOn) {
  StagedInstall install;
  const plankrun::testing::TempDir pictures;
  install.on_file_system(Locks::kNone);
  ASSERT_EQ(install.run_script(), 0) << update_log(install);
  EXPECT_EQ(install.restarted(), "new\n");
  EXPECT_EQ(install.tree(), install.updated_tree());
  const std::string log = update_log(install);
  EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
  EXPECT_NE(log.find(" cannot lock " + std::string(bowlside2::update::kLockFile) + " (No locks available)"),
            std::string::npos)
      << log;

  const fs::path launcher = install.by_hand(BOWLSIDE2_PROGRAM);
  const plankrun::testing::ProgramResult started =
      start_by_hand(launcher, pictures.path() / "started.bmp", Locks::kNone);
  EXPECT_EQ(started.exit_code, 0) << started.err;
  EXPECT_NE(started.err.find("Bowlside2: Cannot lock " + (install.root() / bowlside2::update::kLockFile).string() +
                             " against the update script (No locks available): going on without waiting for an "
                             "update to finish.\n"),
            std::string::npos)
      << started.err;
  EXPECT_TRUE(fs::is_regular_file(pictures.path() / "started.bmp"));
}

// The old launcher a failed update starts again stays open, and holds no
// lock: another start opens at once.
TEST(UpdateDuringStart, AFailedUpdateLetsGoOfTheLockBeforeItStartsTheOldLauncher) {
  StagedInstall install;
  const plankrun::testing::TempDir pictures;
  install.hold_the_restarted_launcher();
  fs::remove_all(install.stage() / "Licenses");
  ASSERT_EQ(install.run_script(), 1) << update_log(install);
  EXPECT_EQ(install.restarted(), "old\n");
  EXPECT_EQ(install.tree(), install.old_tree());
  opens_at_once(install.by_hand(BOWLSIDE2_PROGRAM), pictures.path() / "again.bmp");
}

}  // namespace

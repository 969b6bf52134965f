#include "launcher/update/apply_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "launcher/update/cut_off_update.h"
#include "launcher/update/update_lock.h"
#include "tests/launcher/update/staged_install.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;

TEST(ApplyScript, CarriesTheTagAndThePackageName) {
  const std::optional<std::string> script = update::apply_script("v1.2.3");
  ASSERT_TRUE(script);
  EXPECT_EQ(script->rfind("#!/bin/sh\n", 0), 0u);
  EXPECT_EQ(script->find('\r'), std::string::npos);
  EXPECT_EQ(script->find("@TAG@"), std::string::npos);
  EXPECT_EQ(script->find("@PACKAGE@"), std::string::npos);
  EXPECT_NE(script->find("update to v1.2.3: waiting for the launcher to close"), std::string::npos);
  EXPECT_NE(script->find("updated to v1.2.3"), std::string::npos);
  EXPECT_NE(script->find("FAILED: the update to v1.2.3 did not finish"), std::string::npos);
  EXPECT_NE(script->find("rm -f \"$here/bowlside2-win64.zip\""), std::string::npos);
  for (const char* tag : {"v1;reboot", "$(id)", "", "latest"}) EXPECT_FALSE(update::apply_script(tag)) << tag;
}

class StagedInstall : public ::testing::Test, protected testing::StagedInstall {};

TEST_F(StagedInstall, PutsTheReleaseInPlaceAndStartsTheNewLauncher) {
  ASSERT_EQ(run_script(), 0);
  EXPECT_EQ(restarted(), "new\n");
  EXPECT_EQ(read_file(root() / "Build/plankrun"), "new runner");
  EXPECT_EQ(read_file(root() / "Build/plankrun_standalone.so"), "new game library");
  EXPECT_FALSE(std::filesystem::exists(root() / "Build/only_in_the_old_release"));
  EXPECT_EQ(read_file(root() / "Licenses/LICENSE.txt"), "licence");
  EXPECT_EQ(read_file(root() / "README.md"), "new readme");
  EXPECT_EQ(read_file(root() / "Config/Bowlside2.ini"), "[Window]\n");
  EXPECT_EQ(read_file(root() / "Saves/highscores.tsv"), "scores");
  EXPECT_EQ(tree(), updated_tree());
  EXPECT_FALSE(std::filesystem::exists(staging() / "unpack"));
  EXPECT_FALSE(std::filesystem::exists(staging() / "bowlside2-win64.zip"));
  EXPECT_FALSE(std::filesystem::exists(staging() / "failed.txt"));
  const std::string log = read_file(root() / "Logs/update.txt");
  EXPECT_NE(log.find(" update to v1.2.3: waiting for the launcher to close\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" updated to v1.2.3\n"), std::string::npos) << log;
}

TEST_F(StagedInstall, AFailureIsMarkedAndTheOldLauncherStartsAgain) {
  std::filesystem::remove_all(stage() / "Licenses");
  ASSERT_EQ(run_script(), 1);
  EXPECT_EQ(restarted(), "old\n");
  EXPECT_EQ(tree(), old_tree());
  EXPECT_EQ(read_file(staging() / "failed.txt"), "failed\n");
  const std::string log = read_file(root() / "Logs/update.txt");
  EXPECT_NE(log.find(" FAILED: the update to v1.2.3 did not finish; the files that were being replaced may be a mix "
                     "of both versions, extract the release zip over this folder\n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(std::filesystem::exists(staging() / "unpack"));
}

TEST_F(StagedInstall, TheNewLauncherKeepsTheInstalledOnesPermissions) {
  std::filesystem::permissions(stage() / "Bowlside2", std::filesystem::perms::owner_read);
  ASSERT_EQ(run_script(), 0);
  EXPECT_EQ(restarted(), "new\n");
  EXPECT_EQ(std::filesystem::status(root() / "Bowlside2").permissions(), std::filesystem::perms::owner_all);
}

// What the installation holds after a step of the script failed.
enum class Outcome {
  kOld,                      // the old one, as it was
  kNew,                      // the new one
  kNewWithTheOldReadme,      // the new one, but the README could not be replaced
  kNewWithTheOldFoldersAside  // the new one, but the old folders could not be removed
};

struct FailingStep {
  const char* step;
  const char* command;
  int call;  // of that command in a run where nothing fails
  Outcome outcome;
  // What the launcher's start-up does after the script was killed at that
  // call: rolled back, or finished, to the old or the new installation; or
  // nothing, with one of them already whole.
  update::CutOffUpdate at_start;
  Outcome after_start;  // kOld or kNew
};

// Every call of the commands that change files, and of the lock taken
// before the first change, in the order of a run where nothing fails. A lock
// that cannot be had stops nothing.
constexpr FailingStep kFailingSteps[] = {
    {"the installation is locked", "flock", 1, Outcome::kNew, update::CutOffUpdate::kNone, Outcome::kOld},
    {"the old failure marker is removed", "rm", 1, Outcome::kNew, update::CutOffUpdate::kNone, Outcome::kOld},
    {"what a cut-off run left is cleared", "rm", 2, Outcome::kOld, update::CutOffUpdate::kNone, Outcome::kOld},
    {"the new Build is copied beside the old", "cp", 1, Outcome::kOld, update::CutOffUpdate::kNone, Outcome::kOld},
    {"the new Licenses are copied beside the old", "cp", 2, Outcome::kOld, update::CutOffUpdate::kRolledBack,
     Outcome::kOld},
    {"the new launcher is copied beside the old", "cp", 3, Outcome::kOld, update::CutOffUpdate::kRolledBack,
     Outcome::kOld},
    {"the new launcher gets the old one's permissions", "chmod", 1, Outcome::kNew, update::CutOffUpdate::kRolledBack,
     Outcome::kOld},
    {"the new README is copied beside the old", "cp", 4, Outcome::kNewWithTheOldReadme,
     update::CutOffUpdate::kRolledBack, Outcome::kOld},
    {"the old Build is renamed aside", "mv", 1, Outcome::kOld, update::CutOffUpdate::kRolledBack, Outcome::kOld},
    {"the new Build is renamed into place", "mv", 2, Outcome::kOld, update::CutOffUpdate::kRolledBack,
     Outcome::kOld},
    {"the old Licenses are renamed aside", "mv", 3, Outcome::kOld, update::CutOffUpdate::kRolledBack, Outcome::kOld},
    {"the new Licenses are renamed into place", "mv", 4, Outcome::kOld, update::CutOffUpdate::kRolledBack,
     Outcome::kOld},
    {"the new launcher is renamed over the old", "mv", 5, Outcome::kOld, update::CutOffUpdate::kRolledBack,
     Outcome::kOld},
    {"the new README is renamed over the old", "mv", 6, Outcome::kNewWithTheOldReadme,
     update::CutOffUpdate::kFinished, Outcome::kNew},
    {"the old folders are removed", "rm", 3, Outcome::kNewWithTheOldFoldersAside, update::CutOffUpdate::kFinished,
     Outcome::kNew},
    {"the unpacked release is removed", "rm", 4, Outcome::kNew, update::CutOffUpdate::kNone, Outcome::kNew},
    {"the package is removed", "rm", 5, Outcome::kNew, update::CutOffUpdate::kNone, Outcome::kNew},
};

std::map<std::string, std::string> expected_tree(const testing::StagedInstall& install, Outcome outcome) {
  if (outcome == Outcome::kOld) return install.old_tree();
  std::map<std::string, std::string> tree = install.updated_tree();
  if (outcome == Outcome::kNewWithTheOldReadme) tree["README.md"] = install.old_tree().at("README.md");
  if (outcome == Outcome::kNewWithTheOldFoldersAside) {
    for (const auto& [path, entry] : install.old_tree()) {
      for (const std::string folder : {"Build", "Licenses"}) {
        if (path == folder || path.rfind(folder + "/", 0) == 0) {
          tree[folder + ".update-old" + path.substr(folder.size())] = entry;
        }
      }
    }
  }
  return tree;
}

TEST(UpdateScript, TheFailingStepsAreEveryCallOfARunWhereNothingFails) {
  testing::StagedInstall install;
  ASSERT_EQ(install.run_script(), 0);
  std::map<std::string, int> listed;
  for (const FailingStep& step : kFailingSteps) {
    EXPECT_EQ(step.call, ++listed[step.command]) << step.step;
  }
  EXPECT_EQ(install.calls(), listed);
}

TEST(UpdateScript, AFailedStepLeavesOneInstallationWhole) {
  for (const FailingStep& step : kFailingSteps) {
    SCOPED_TRACE(std::string(step.step) + " (" + step.command + " call " + std::to_string(step.call) + ")");
    testing::StagedInstall install;
    const bool fails = step.outcome == Outcome::kOld;
    EXPECT_EQ(install.run_script(step.command, step.call), fails ? 1 : 0);
    EXPECT_EQ(install.restarted(), fails ? "old\n" : "new\n");
    EXPECT_EQ(install.tree(), expected_tree(install, step.outcome));
    EXPECT_EQ(std::filesystem::exists(install.staging() / "failed.txt"), fails);
  }
}

// A script killed at any call leaves what the next run can finish from: the
// new installation, whole, with nothing of the cut-off run left beside it.
TEST(UpdateScript, TheRunAfterAScriptThatWasKilledFinishesTheUpdate) {
  for (const FailingStep& step : kFailingSteps) {
    SCOPED_TRACE(std::string(step.step) + " (" + step.command + " call " + std::to_string(step.call) + ")");
    testing::StagedInstall install;
    EXPECT_EQ(install.run_script(step.command, step.call, testing::StandIn::kKillTheScript), 128 + 9);
    install.run_script();
    EXPECT_EQ(install.restarted(), "new\n");
    EXPECT_EQ(install.tree(), install.updated_tree());
  }
}

// A script killed at any call, then the launcher's start-up: one installation,
// whole, the old one or the new, with its runner in place; an update rolled
// back is marked as not finished, and a second start finds nothing to do.
TEST(UpdateScript, TheStartUpAfterAScriptThatWasKilledLeavesOneReleaseWhole) {
  for (const FailingStep& step : kFailingSteps) {
    SCOPED_TRACE(std::string(step.step) + " (" + step.command + " call " + std::to_string(step.call) + ")");
    testing::StagedInstall install;
    EXPECT_EQ(install.run_script(step.command, step.call, testing::StandIn::kKillTheScript), 128 + 9);
    EXPECT_EQ(update::put_right_cut_off_update(install.root()), step.at_start);
    EXPECT_EQ(install.tree(), expected_tree(install, step.after_start));
    EXPECT_TRUE(std::filesystem::is_regular_file(install.root() / "Build/plankrun"));
    const bool rolled_back = step.at_start == update::CutOffUpdate::kRolledBack;
    EXPECT_EQ(std::filesystem::exists(install.staging() / "failed.txt"), rolled_back);
    if (rolled_back) {
      EXPECT_EQ(read_file(install.staging() / "failed.txt"), "failed\n");
    }
    const std::filesystem::path log_file = install.root() / "Logs/update.txt";
    const std::string log = std::filesystem::exists(log_file) ? read_file(log_file) : "";
    const char* line = rolled_back
                           ? " The update was cut off before the new launcher was in place: the old release is back "
                             "in place.\n"
                           : " The update was cut off after the new launcher was in place: it is finished, the new "
                             "release is in place.\n";
    EXPECT_EQ(log.find(line) != std::string::npos, step.at_start != update::CutOffUpdate::kNone) << log;
    EXPECT_EQ(update::put_right_cut_off_update(install.root()), update::CutOffUpdate::kNone);
  }
}

// The names the start-up puts right are the ones the script makes.
TEST(UpdateScript, MakesTheNamesTheStartUpPutsRight) {
  const std::string script = *update::apply_script("v1.2.3");
  std::string folders = "folders=\"";
  for (std::string_view folder : update::kSwappedFolders) {
    folders += std::string(folders.back() == '"' ? "" : " ") + std::string(folder);
  }
  EXPECT_NE(script.find(folders + "\"\n"), std::string::npos) << folders;
  for (std::string_view name : {std::string_view("$name"), update::kLauncherName, update::kReadmeName}) {
    EXPECT_NE(script.find(std::string(name) + std::string(update::kCopySuffix)), std::string::npos) << name;
  }
  EXPECT_NE(script.find("\"$1" + std::string(update::kAsideSuffix) + "\""), std::string::npos);
  EXPECT_NE(script.find("\"$here/" + std::string(update::kFailedMarker) + "\""), std::string::npos);
  EXPECT_NE(script.find("exec 9>>\"" + std::string(update::kLockFile) + "\""), std::string::npos);
}

// The script takes the lock wherever the installation is, through a lock file
// the user cannot open for writing too, and where no lock can be had it
// updates all the same, saying why in one line. It never changes the lock
// file's mode.
TEST(UpdateScript, LocksOnEveryFileSystemAndGoesOnWhereNoLockCanBeHad) {
  const struct {
    const char* file_system;
    testing::Locks locks;
    bool flock_program;
    bool read_only_lock_file;  // one the user cannot open for writing
    const char* reason;        // why no lock could be had, or none
  } cases[] = {
      {"a local disk", testing::Locks::kLocal, true, false, nullptr},
      {"exclusive locks need a descriptor opened for writing", testing::Locks::kNeedWriting, true, false, nullptr},
      {"a held lock is refused with EACCES (CIFS)", testing::Locks::kCifs, true, false, nullptr},
      {"a local disk, with a lock file the user cannot open for writing", testing::Locks::kLocal, true, true, nullptr},
      {"exclusive locks need a descriptor opened for writing, with a lock file the user cannot open for writing",
       testing::Locks::kNeedWriting, true, true, "Bad file descriptor"},
      {"no locks", testing::Locks::kNone, true, false, "No locks available"},
      {"no flock program", testing::Locks::kLocal, false, false, "no flock program"},
  };
  const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                         std::filesystem::perms::others_read;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_system);
    testing::StagedInstall install;
    install.on_file_system(c.locks);
    if (!c.flock_program) install.without_the_flock_program();
    if (c.read_only_lock_file) install.with_a_lock_file_the_user_cannot_write();
    EXPECT_EQ(install.run_script(), 0);
    EXPECT_EQ(install.restarted(), "new\n");
    EXPECT_EQ(install.tree(), install.updated_tree());
    EXPECT_FALSE(std::filesystem::exists(install.staging() / "failed.txt"));
    EXPECT_EQ(std::filesystem::is_regular_file(install.root() / update::kLockFile),
              c.flock_program || c.read_only_lock_file);
    if (c.read_only_lock_file) {
      EXPECT_EQ(std::filesystem::status(install.root() / update::kLockFile).permissions() &
                    std::filesystem::perms::mask,
                read_only);
    }
    const std::string log = read_file(install.root() / "Logs/update.txt");
    EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
    const std::string unlocked = c.reason ? " cannot lock " + std::string(update::kLockFile) + " (" + c.reason +
                                                "): going on without the lock, so a launcher started meanwhile "
                                                "will not wait for the update\n"
                                          : "cannot lock";
    EXPECT_EQ(log.find(unlocked) != std::string::npos, c.reason != nullptr) << log;
    EXPECT_NE(log.find(" updated to v1.2.3\n"), std::string::npos) << log;
  }
}

TEST(UpdateScript, AFolderACutOffRunLeftAsideIsPutBackBeforeAnythingElse) {
  testing::StagedInstall install;
  // Cut off between renaming the old Build aside and the new one into place.
  ASSERT_EQ(install.run_script("mv", 2, testing::StandIn::kKillTheScript), 128 + 9);
  ASSERT_FALSE(std::filesystem::exists(install.root() / "Build"));
  EXPECT_EQ(install.run_script("cp", 1), 1);
  EXPECT_EQ(install.tree(), install.old_tree());
}

}  // namespace
}  // namespace bowlside2

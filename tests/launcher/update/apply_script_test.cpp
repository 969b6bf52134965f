#include "launcher/update/apply_script.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/process/run_process.h"
#include "tests/launcher/update/update_fixture.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;
using testing::wait_until;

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

// Runs the script as the launcher would leave it, for a launcher that has
// already closed, and waits for it.
class StagedInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(root_ / "Bowlside2", "#!/bin/sh\necho old >\"$(dirname \"$0\")/restarted.txt\"\n");
    std::filesystem::permissions(root_ / "Bowlside2", std::filesystem::perms::owner_all);
    write_file(root_ / "Build/plankrun", "old runner");
    write_file(root_ / "Build/only_in_the_old_release", "old");
    write_file(root_ / "Config/Bowlside2.ini", "[Window]\n");
    write_file(root_ / "Saves/highscores.tsv", "scores");
    for (const auto& [name, content] : testing::complete_release()) write_file(stage() / name, content);
    std::filesystem::permissions(stage() / "Bowlside2", std::filesystem::perms::owner_all);
    write_file(staging() / "bowlside2-win64.zip", "package");
    write_file(staging() / "apply.sh", *update::apply_script("v1.2.3"));
  }

  std::filesystem::path staging() const { return root_ / "Data/Update"; }
  std::filesystem::path stage() const { return staging() / "unpack/bowlside2-win64"; }

  int run_script() {
    // The id of a process that has ended.
    std::string pid, error;
    run_process(
        "/bin/sh", {"-c", "echo $$"}, root_.path(), {}, [&pid](const std::string& line) { pid = line; }, {}, error);
    return run_process("/bin/sh", {(staging() / "apply.sh").string(), pid}, staging(), {}, {}, {}, error);
  }

  std::string restarted() {
    wait_until([this] { return std::filesystem::exists(root_ / "restarted.txt"); }, std::chrono::seconds(10));
    return std::filesystem::exists(root_ / "restarted.txt") ? read_file(root_ / "restarted.txt") : "";
  }

  TempDir root_;
};

TEST_F(StagedInstall, PutsTheReleaseInPlaceAndStartsTheNewLauncher) {
  ASSERT_EQ(run_script(), 0);
  EXPECT_EQ(restarted(), "new\n");
  EXPECT_EQ(read_file(root_ / "Build/plankrun"), "new runner");
  EXPECT_EQ(read_file(root_ / "Build/plankrun_standalone.so"), "new game library");
  EXPECT_FALSE(std::filesystem::exists(root_ / "Build/only_in_the_old_release"));
  EXPECT_EQ(read_file(root_ / "Licenses/LICENSE.txt"), "licence");
  EXPECT_EQ(read_file(root_ / "README.md"), "new readme");
  EXPECT_EQ(read_file(root_ / "Config/Bowlside2.ini"), "[Window]\n");
  EXPECT_EQ(read_file(root_ / "Saves/highscores.tsv"), "scores");
  EXPECT_FALSE(std::filesystem::exists(staging() / "unpack"));
  EXPECT_FALSE(std::filesystem::exists(staging() / "bowlside2-win64.zip"));
  EXPECT_FALSE(std::filesystem::exists(staging() / "failed.txt"));
  const std::string log = read_file(root_ / "Logs/update.txt");
  EXPECT_NE(log.find(" update to v1.2.3: waiting for the launcher to close\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" updated to v1.2.3\n"), std::string::npos) << log;
}

TEST_F(StagedInstall, AFailureIsMarkedAndTheOldLauncherStartsAgain) {
  std::filesystem::remove_all(stage() / "Licenses");
  ASSERT_EQ(run_script(), 1);
  EXPECT_EQ(restarted(), "old\n");
  EXPECT_EQ(read_file(staging() / "failed.txt"), "failed\n");
  const std::string log = read_file(root_ / "Logs/update.txt");
  EXPECT_NE(log.find(" FAILED: the update to v1.2.3 did not finish; the files that were being replaced may be a mix "
                     "of both versions, extract the release zip over this folder\n"),
            std::string::npos)
      << log;
  EXPECT_TRUE(std::filesystem::exists(staging() / "unpack"));
}

}  // namespace
}  // namespace bowlside2

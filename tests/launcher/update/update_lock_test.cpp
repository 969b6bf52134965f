// The launcher's side of the installation lock: the first start makes the
// lock file without a word, a lock file the user cannot open for writing is
// locked all the same, an installation the user cannot write gets no word at
// all, and any other failure is one line and no wait.

#include "launcher/update/update_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/file_lock.h"
#include "tests/support/permission_bits.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;

class InstallationLock : public ::testing::Test {
 protected:
  InstallationLock() : root_(dir_ / "My Games/Bowlside 2") { fs::create_directories(root_); }

  // What a start that takes the lock says on standard error; `held` gets
  // whether the lock was held while the start had it.
  std::string start(bool& held) const {
    ::testing::internal::CaptureStderr();
    {
      const update::InstallationLock lock(root_);
      plankrun::platform::FileLock other(root_ / update::kLockFile);
      held = !other.try_lock() && other.error() == 0;
    }
    return ::testing::internal::GetCapturedStderr();
  }

  plankrun::testing::TempDir dir_;
  fs::path root_;
};

TEST_F(InstallationLock, TheFirstStartMakesTheLockFileWithoutAWordAndEveryStartTakesIt) {
  for (const char* which : {"the first start", "the next start"}) {
    SCOPED_TRACE(which);
    bool held = false;
    EXPECT_EQ(start(held), "");
    EXPECT_TRUE(held);
    EXPECT_TRUE(fs::is_regular_file(root_ / update::kLockFile));
    EXPECT_EQ(fs::file_size(root_ / update::kLockFile), 0u);
    EXPECT_FALSE(fs::exists(root_ / "Logs"));
  }
}

TEST_F(InstallationLock, ALockFileTheUserCannotOpenForWritingIsTakenWithoutAWordAndKeepsItsMode) {
  const fs::path file = root_ / update::kLockFile;
  plankrun::testing::write_file(file, "");
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(file, read_only);
  std::string said;
  bool held = false;
  {
    plankrun::testing::PermissionBitsApply bits;
    said = start(held);
  }
  EXPECT_EQ(said, "");
  EXPECT_TRUE(held);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, read_only);
  EXPECT_FALSE(fs::exists(root_ / "Logs"));
}

TEST_F(InstallationLock, AnInstallationTheUserCannotWriteGetsNoWord) {
  for (const bool data_folder : {false, true}) {
    SCOPED_TRACE(data_folder ? "with its data folder" : "without its data folder");
    const fs::path data = root_ / fs::path(update::kLockFile).parent_path();
    if (data_folder) fs::create_directories(data);
    const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(root_, read_only);
    if (data_folder) fs::permissions(data, read_only);
    std::string said;
    bool held = true;
    {
      plankrun::testing::PermissionBitsApply bits;
      said = start(held);
    }
    fs::permissions(root_, fs::perms::owner_all);
    if (data_folder) fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(said, "");
    EXPECT_FALSE(held);
    EXPECT_FALSE(fs::exists(root_ / update::kLockFile));
  }
}

TEST_F(InstallationLock, ALockFileThatCannotBeMadeElseIsOneLineAndNoWait) {
  plankrun::testing::write_file(root_ / "Data", "a file where the data folder goes");
  bool held = true;
  const std::string said = start(held);
  EXPECT_FALSE(held);
  const std::string line = "Cannot lock " + (root_ / update::kLockFile).string() +
                           " against the update script (Not a directory): going on without waiting for an update to "
                           "finish.";
  EXPECT_EQ(said, "Bowlside2: " + line + "\n");
  const std::string log = read_file(root_ / "Logs/update.txt");
  EXPECT_TRUE(log.ends_with(" " + line + "\n")) << log;
  EXPECT_EQ(read_file(root_ / "Data"), "a file where the data folder goes");
}

}  // namespace
}  // namespace bowlside2

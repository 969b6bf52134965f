// The lock that goes with its holder: one holder at a time of a file it finds
// or makes, the same lock the `flock` program takes, gone with its holder,
// also of a file it may only read, and a clear failure for a path that cannot
// be opened.

#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/support/permission_bits.h"
#include "tests/support/temp_dir.h"

namespace plankrun::platform {
namespace {

// Whether the `flock` program finds the path free.
bool free_for_the_flock_program(const std::filesystem::path& path) {
  return std::system(("flock -n '" + path.string() + "' true").c_str()) == 0;
}

TEST(FileLock, OneHolderAtATimeOfAFileItFindsOrMakesUntilItGoes) {
  testing::TempDir dir;
  testing::write_file(dir / "file", "the holder's");
  for (const std::filesystem::path& path : {dir / "made", dir / "file"}) {
    SCOPED_TRACE(path.string());
    {
      FileLock first(path);
      ASSERT_TRUE(first.try_lock()) << first.error();
      EXPECT_TRUE(first.locked());
      FileLock second(path);
      EXPECT_FALSE(second.try_lock());
      EXPECT_EQ(second.error(), 0) << "held elsewhere is no failure";
      EXPECT_FALSE(second.locked());
      EXPECT_FALSE(free_for_the_flock_program(path));
    }
    EXPECT_TRUE(free_for_the_flock_program(path));
    FileLock again(path);
    EXPECT_TRUE(again.lock());
  }
  EXPECT_EQ(std::filesystem::file_size(dir / "made"), 0u);
  EXPECT_EQ(testing::read_file(dir / "file"), "the holder's");
}

// A lock file that is there but cannot be opened for writing is locked
// through a descriptor opened for reading, which locks on a local disk; its
// mode stays.
TEST(FileLock, AFileItMayOnlyReadLocksThroughADescriptorOpenedForReading) {
  testing::TempDir dir;
  const std::filesystem::path path = dir / "lock";
  testing::write_file(path, "");
  const auto read_only = std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                         std::filesystem::perms::others_read;
  std::filesystem::permissions(path, read_only);
  {
    testing::PermissionBitsApply bits;  // root too cannot open it for writing
    FileLock first(path);
    EXPECT_EQ(first.error(), 0);
    ASSERT_TRUE(first.try_lock()) << first.error();
    FileLock second(path);
    EXPECT_FALSE(second.try_lock());
    EXPECT_EQ(second.error(), 0) << "held elsewhere is no failure";
    EXPECT_FALSE(free_for_the_flock_program(path));
  }
  EXPECT_TRUE(free_for_the_flock_program(path));
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::mask, read_only);
}

TEST(FileLock, APathThatCannotBeOpenedIsAFailure) {
  testing::TempDir dir;
  const struct {
    std::filesystem::path path;
    int error;
  } cases[] = {{dir / "missing/lock", ENOENT}, {dir.path(), EISDIR}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    FileLock lock(c.path);
    EXPECT_EQ(lock.error(), c.error);
    EXPECT_FALSE(lock.try_lock());
    EXPECT_FALSE(lock.lock());
    EXPECT_EQ(lock.error(), c.error);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace plankrun::platform

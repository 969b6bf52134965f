// The lock that goes with its holder: one holder at a time, the same lock
// the `flock` program takes, gone with its holder, and a clear failure for a
// path that cannot be opened.

#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace plankrun::platform {
namespace {

// Whether the `flock` program finds the path free.
bool free_for_the_flock_program(const std::filesystem::path& path) {
  return std::system(("flock -n '" + path.string() + "' true").c_str()) == 0;
}

TEST(FileLock, OneHolderAtATimeOfAFolderOrAFileUntilItGoes) {
  testing::TempDir dir;
  testing::write_file(dir / "file", "");
  for (const std::filesystem::path& path : {dir.path(), dir / "file"}) {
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
}

TEST(FileLock, APathThatCannotBeOpenedIsAFailure) {
  testing::TempDir dir;
  FileLock lock(dir / "missing");
  EXPECT_EQ(lock.error(), ENOENT);
  EXPECT_FALSE(lock.try_lock());
  EXPECT_FALSE(lock.lock());
  EXPECT_EQ(lock.error(), ENOENT);
}

}  // namespace
}  // namespace plankrun::platform

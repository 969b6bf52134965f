// The flushes around a rename into place: the system's answer for files and
// folders that are there or not, and the watch a test puts in front of them.

#include "platform/file_sync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace plankrun::platform {
namespace {

namespace fs = std::filesystem;

TEST(FileSync, FlushesAFileAndAFolderThatAreThereAndFailsOtherwise) {
  testing::TempDir dir;
  testing::write_file(dir / "save.tmp", "bytes");
  EXPECT_TRUE(sync_file(dir / "save.tmp"));
  EXPECT_TRUE(sync_folder(dir.path()));
  EXPECT_FALSE(sync_file(dir / "missing"));
  EXPECT_FALSE(sync_folder(dir / "missing"));
  EXPECT_FALSE(sync_folder(dir / "save.tmp")) << "a file is not a folder";
}

// The newest watch sees each flush and its "no" fails it even on a file that
// could be flushed; once it goes, the one it covered sees the flushes again.
TEST(FileSync, TheNewestWatchSeesTheFlushesAndCanFailThem) {
  testing::TempDir dir;
  testing::write_file(dir / "save.tmp", "bytes");
  std::vector<std::string> seen;
  const auto watch = [&seen](const char* name, bool answer) {
    return [&seen, name, answer](SyncStep step, const fs::path& path) {
      seen.push_back(std::string(name) + (step == SyncStep::kFile ? " file " : " folder ") + path.filename().string());
      return answer;
    };
  };
  {
    ScopedSyncWatch outer(watch("outer", true));
    {
      ScopedSyncWatch inner(watch("inner", false));
      EXPECT_FALSE(sync_file(dir / "save.tmp"));
      EXPECT_FALSE(sync_folder(dir.path()));
    }
    EXPECT_TRUE(sync_file(dir / "save.tmp"));
  }
  EXPECT_TRUE(sync_file(dir / "save.tmp"));
  EXPECT_EQ(seen, (std::vector<std::string>{"inner file save.tmp", "inner folder " + dir.path().filename().string(),
                                            "outer file save.tmp"}));
}

}  // namespace
}  // namespace plankrun::platform

// The writer that puts a finished file in place: the target is the old file
// or the whole new one, the new one reaches the disk before the rename and the
// folder's entry after it, and a failed step leaves no temporary behind.

#include "shared/whole_file/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_sync.h"
#include "tests/support/temp_dir.h"

namespace plankrun::files {
namespace {

namespace fs = std::filesystem;
using platform::ScopedSyncWatch;
using platform::SyncStep;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// What the target and its temporary hold, as "<target> / <temporary>", "-" for no file.
std::string state(const fs::path& target) {
  fs::path temporary = target;
  temporary += ".tmp";
  const auto held = [](const fs::path& path) { return fs::exists(path) ? read_file(path) : std::string("-"); };
  return held(target) + " / " + held(temporary);
}

// Each flush with the files' state at that moment; `fail` names the step that
// fails, as a disk that reports an error would.
struct Flushes {
  explicit Flushes(const fs::path& target, std::optional<SyncStep> fail = std::nullopt)
      : watch([this, target, fail](SyncStep step, const fs::path& path) {
          const bool file = step == SyncStep::kFile;
          seen.push_back((file ? "file " : "folder ") + path.filename().string() + ": " + state(target));
          if (!file) {
            EXPECT_TRUE(fs::equivalent(path, target.parent_path()));
          }
          return step != fail;
        }) {}

  std::vector<std::string> seen;
  ScopedSyncWatch watch;
};

TEST(WriteAtomically, PutsTheWholeNewFileInPlaceOfTheOldOne) {
  TempDir dir;
  const fs::path target = dir / "Bowlside2.ini";
  ASSERT_TRUE(write_atomically(target, "first"));
  EXPECT_EQ(state(target), "first / -");
  ASSERT_TRUE(write_atomically(target, std::string(100000, 'x')));
  EXPECT_EQ(read_file(target), std::string(100000, 'x'));
  ASSERT_TRUE(write_atomically(target, ""));
  EXPECT_EQ(state(target), " / -");
}

// The write happens, then the file's flush, the rename and the folder's flush,
// in that order: at the file's flush the old file still stands beside the
// whole new one, at the folder's the new one stands alone.
TEST(WriteAtomically, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
  TempDir dir;
  const fs::path target = dir / "Scores.txt";
  write_file(target, "old");
  Flushes flushes(target);
  ASSERT_TRUE(write_atomically(target, "new"));
  EXPECT_EQ(flushes.seen, (std::vector<std::string>{"file Scores.txt.tmp: old / new",
                                                    "folder " + dir.path().filename().string() + ": new / -"}));
}

// A step that fails answers false and leaves no temporary; up to the rename
// the old file stays as it was. A failed folder flush comes after the rename:
// the new file is in place, but it is not known to be on the disk.
TEST(WriteAtomically, AFailedStepAnswersFalseAndLeavesNoTemporary) {
  struct Case {
    const char* name;
    std::optional<SyncStep> fail;
    bool temporary_is_full;  // the temporary is a link to a device that takes no bytes
    const char* after;
    std::size_t flushes;
  };
  const Case cases[] = {
      {"the write", std::nullopt, true, "old / -", 0},
      {"the file's flush", SyncStep::kFile, false, "old / -", 1},
      {"the folder's flush", SyncStep::kFolder, false, "new / -", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path target = dir / "Park.dat";
    write_file(target, "old");
    if (c.temporary_is_full) fs::create_symlink("/dev/full", dir / "Park.dat.tmp");
    Flushes flushes(target, c.fail);
    EXPECT_FALSE(write_atomically(target, "new"));
    EXPECT_EQ(state(target), c.after);
    EXPECT_FALSE(fs::is_symlink(dir / "Park.dat.tmp"));
    EXPECT_EQ(flushes.seen.size(), c.flushes);
  }
}

// A failed rename (the target is a folder holding a file) moves nothing:
// rename_into_place keeps the source where it was, replace_with removes it.
TEST(ReplaceWith, AFailedRenameKeepsTheTargetAndOnlyReplaceWithRemovesTheSource) {
  TempDir dir;
  const fs::path target = dir / "Taken";
  fs::create_directory(target);
  write_file(target / "inside", "kept");
  write_file(dir / "from", "new");
  EXPECT_FALSE(rename_into_place(dir / "from", target));
  EXPECT_EQ(read_file(dir / "from"), "new");
  EXPECT_FALSE(replace_with(dir / "from", target));
  EXPECT_FALSE(fs::exists(dir / "from"));
  EXPECT_EQ(read_file(target / "inside"), "kept");
}

// Left to the system, the rename happens without waiting for the disk.
TEST(ReplaceWith, LeftToTheSystemRenamesWithoutAFlush) {
  TempDir dir;
  const fs::path target = dir / "index.tsv";
  write_file(target, "old");
  write_file(dir / "index.tsv.tmp", "new");
  Flushes flushes(target, SyncStep::kFile);
  EXPECT_TRUE(replace_with(dir / "index.tsv.tmp", target, Flush::kLeftToSystem));
  EXPECT_EQ(state(target), "new / -");
  EXPECT_TRUE(flushes.seen.empty());
}

}  // namespace
}  // namespace plankrun::files

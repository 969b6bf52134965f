// The guest's file streams: handles, the read fall-back order, transfers
// checked against committed guest memory, and removal.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kitdll/files/guest_streams.h"
#include "platform/environment.h"
#include "platform/file_sync.h"
#include "tests/kitdll/files/files_environment.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using testing::peek_text;
using testing::poke_text;
using testing::seam;

// The first five constants are the addresses handed to seam(); the last three are guest addresses
// inside the 0x2000 bytes that SetUp commits from 0x00420000.
constexpr std::uint32_t kOpen = 0x5013F9;
constexpr std::uint32_t kClose = 0x500E7B;
constexpr std::uint32_t kRead = 0x502358;
constexpr std::uint32_t kWrite = 0x50195D;
constexpr std::uint32_t kRemove = 0x501FA0;
constexpr std::uint32_t kPath = 0x00420000;
constexpr std::uint32_t kMode = 0x00420400;
// The path and the mode have 0x400 bytes each before the next text used by these tests. The buffer
// has 0x1000 bytes, up to the end of the commit at 0x00422000.
constexpr std::uint32_t kBuffer = 0x00421000;

// Each test works in the folder of `files`, which the tests also use as the game's current folder,
// with the fallback package written beforehand. The helpers go through seam(), so arguments are
// guest words and texts must first be put into guest memory.
class GuestStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::commit_guest(0x00420000, 0x2000);
    testing::write_file(testing::package_file(), "PKR2 package");
  }

  // Opens the retail path with the mode; the handle or 0, with what was logged.
  static std::uint32_t open(const char* path, const char* mode, std::string* log = nullptr) {
    // Path and mode sit at fixed guest addresses, so every open overwrites the texts of the one
    // before.
    poke_text(kPath, path);
    poke_text(kMode, mode);
    CaptureStderr();
    const std::uint32_t handle = seam(kOpen, {kPath, kMode});
    const std::string logged = GetCapturedStderr();
    // The log is replaced, not appended to. A caller that passes no string just keeps the line out
    // of the test output.
    if (log != nullptr) *log = logged;
    return handle;
  }

  // Gives the seam's answer, 0 or 0xFFFFFFFF, and throws the log line away; a test that checks the
  // fclose line calls the seam itself.
  static std::uint32_t close(std::uint32_t handle) {
    CaptureStderr();
    const std::uint32_t result = seam(kClose, {handle});
    GetCapturedStderr();
    return result;
  }

  // The first bytes the stream reads into the guest buffer.
  static std::string first_bytes(std::uint32_t handle, std::uint32_t count) {
    // Clearing the buffer keeps bytes of an earlier read from passing as this one's. It covers 64
    // bytes, so `count` should stay within that.
    std::memset(testing::test_arena() + kBuffer, 0, 64);
    // With an element size of 1 the answer is a byte count, so a short read gives a short string:
    // asking for 20 of "PKR2 package" gives 12.
    const std::uint32_t got = seam(kRead, {kBuffer, 1, count, handle});
    return std::string(peek_text(kBuffer), got);
  }

  testing::FilesCase files;
};

// The handles step by 0x40 from 0x7F000040, so the sixteenth is 0x7F000400, and a seventeenth open
// answers 0.
TEST_F(GuestStreams, SixteenSlotsWithReusedHandles) {
  testing::write_file(files / "f.bin", "x");
  std::vector<std::uint32_t> handles;
  for (int i = 0; i < 16; ++i) handles.push_back(open("f.bin", "rb"));
  for (std::uint32_t k = 0; k < 16; ++k) EXPECT_EQ(handles[k], 0x7F000040 + 0x40 * k);
  EXPECT_EQ(open("f.bin", "rb"), 0u);
  // This is slot 2, 0x7F000040 + 2 * 0x40. The second close finds the slot empty and answers -1,
  // and the next open takes that free slot again.
  EXPECT_EQ(close(0x7F0000C0), 0u);
  EXPECT_EQ(close(0x7F0000C0), 0xFFFFFFFFu);
  EXPECT_EQ(open("f.bin", "rb"), 0x7F0000C0u);
  // handles[2] now names the reopened stream, so the loop closes sixteen open streams once each.
  for (std::uint32_t handle : handles) EXPECT_EQ(close(handle), 0u);
}

TEST_F(GuestStreams, EveryStreamSeamRejectsBadHandles) {
  testing::write_file(files / "f.bin", "abc");
  ASSERT_EQ(open("f.bin", "rb"), 0x7F000040u);
  // In turn: off the 0x40 step, one step below the first handle, one step past the sixteenth, and
  // a well-formed handle whose slot has no open stream.
  for (std::uint32_t handle : {0x7F000044u, 0x7F000000u, 0x7F000440u, 0x7F000080u}) {
    EXPECT_EQ(seam(kRead, {kBuffer, 1, 3, handle}), 0u);
    CaptureStderr();
    EXPECT_EQ(seam(kWrite, {kBuffer, 1, 3, handle}), 0u);
    // A refused write still leaves its line, with 0 elements done.
    EXPECT_EQ(GetCapturedStderr(), "files: fwrite 1 x 3 -> 0\n");
    EXPECT_EQ(seam(kClose, {handle}), 0xFFFFFFFFu);
  }
  // Too few words get the same answer as a bad handle: here the handle is missing, and below the
  // mode of the open.
  EXPECT_EQ(seam(kRead, {kBuffer, 1, 3}), 0u);
  EXPECT_EQ(seam(kClose), 0xFFFFFFFFu);
  EXPECT_EQ(seam(kOpen, {kPath}), 0u);
  // The one open stream still starts at its first byte, so none of the refused calls moved or
  // closed it.
  EXPECT_EQ(first_bytes(0x7F000040, 3), "abc");
}

// Three files answer to the same name and differ in their text, so the bytes read tell which
// candidate was opened. The log line names it too.
TEST_F(GuestStreams, ReadsFallBackToThePackageThenToTheBaseName) {
  testing::write_file(files / "Data" / "ALL.PKR", "the game's own");
  testing::write_file(files / "ALL.PKR", "beside the game");
  std::string log;

  // The guest's spelling matches the disk without regard to case, and the log shows the name as it
  // is on disk.
  std::uint32_t handle = open("data\\all.pkr", "rb", &log);
  EXPECT_EQ(log, "files: package Data/ALL.PKR -> ok\n");
  EXPECT_EQ(first_bytes(handle, 20), "the game's own");
  close(handle);

  // The folder does not exist, so the path itself fails. The package comes next and wins although
  // ALL.PKR also lies in the current folder.
  handle = open("\\missing\\all.pkr", "rb", &log);
  EXPECT_EQ(log, "files: package " + testing::package_file().string() + " -> ok\n");
  EXPECT_EQ(first_bytes(handle, 20), "PKR2 package");
  close(handle);

  // With the package gone, the base name in the current folder is the last candidate left.
  std::filesystem::remove(testing::package_file());
  handle = open("\\missing\\all.pkr", "rb", &log);
  EXPECT_EQ(log, "files: package ALL.PKR -> ok\n");
  EXPECT_EQ(first_bytes(handle, 20), "beside the game");
  close(handle);

  EXPECT_EQ(open("\\missing\\other.pkr", "rb", &log), 0u);
  // When no candidate opens, the line shows the guest's own text, backslashes included.
  EXPECT_EQ(log, "files: package \\missing\\other.pkr -> NOT FOUND\n");
  EXPECT_EQ(open("Data", "rb", &log), 0u);  // a folder is not a file
}

TEST_F(GuestStreams, OnlyThePackagesOwnNameFallsBackToThePackage) {
  std::string log;
  // The path as given points at the root, where there is no such file, and the name is the
  // package's own, so the package opens.
  std::uint32_t handle = open("\\ALL.PKR", "rb", &log);
  EXPECT_EQ(log, "files: package " + testing::package_file().string() + " -> ok\n");
  EXPECT_EQ(first_bytes(handle, 20), "PKR2 package");
  close(handle);

  // A missing park fails, although the package is there.
  EXPECT_EQ(open("\\parks\\park1.prk", "rb", &log), 0u);
  EXPECT_EQ(log, "files: package \\parks\\park1.prk -> NOT FOUND\n");
  // Its own name in the current folder still opens.
  testing::write_file(files / "park1.prk", "a park");
  // The same path that just failed now opens through its base name, which shows that the earlier
  // failure came from the missing file and not from the form of the path.
  handle = open("\\parks\\park1.prk", "rb", &log);
  EXPECT_EQ(log, "files: package park1.prk -> ok\n");
  EXPECT_EQ(first_bytes(handle, 20), "a park");
  close(handle);
}

// "r+b" could change the file, so it takes the write path. The package written by SetUp would have
// satisfied a plain read of this name, yet the open fails, and the line shows the path with its
// slashes turned.
TEST_F(GuestStreams, AnUpdateModeIsAWriteAndNeverFallsBack) {
  std::string log;
  EXPECT_EQ(open("\\missing\\all.pkr", "r+b", &log), 0u);
  EXPECT_EQ(log, "files: write /missing/all.pkr (r+b) -> FAILED\n");
}

TEST_F(GuestStreams, WritesAndReadsGoThroughCheckedGuestBuffers) {
  std::string log;
  std::uint32_t handle = open("park1.PRK", "wb", &log);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(log, "files: write park1.PRK (wb) -> ok\n");
  testing::poke(kBuffer, "ABCDEFGHIJKL", 12);
  CaptureStderr();
  // The answer counts elements, not bytes: 12 bytes in elements of 4 are 3.
  EXPECT_EQ(seam(kWrite, {kBuffer, 4, 3, handle}), 3u);
  // 0x00421FF8 + 12 is 0x00422004, four bytes beyond the commit. The two elements that would fit
  // are not written either.
  EXPECT_EQ(seam(kWrite, {0x00421FF8, 4, 3, handle}), 0u);  // runs past the commit: nothing written
  EXPECT_EQ(GetCapturedStderr(), "files: fwrite 4 x 3 -> 3\nfiles: fwrite 4 x 3 -> 0\n");
  CaptureStderr();
  EXPECT_EQ(seam(kClose, {handle}), 0u);
  EXPECT_EQ(GetCapturedStderr(), "files: fclose\n");
  // Exactly the twelve bytes of the first write are in the file, which confirms that the refused
  // one added nothing.
  EXPECT_EQ(testing::read_file(files / "park1.PRK"), "ABCDEFGHIJKL");

  handle = open("PARK1.prk", "rb");
  EXPECT_EQ(seam(kRead, {0x00421FF8, 4, 3, handle}), 0u);    // refused before reading
  // 4 * 0x40000000 is 2^32, which wraps to 0 in 32 bits. A size check on the wrapped product would
  // let the call through, so the product has to be checked without wrapping.
  EXPECT_EQ(seam(kRead, {kBuffer, 4, 0x40000000, handle}), 0u);  // a count from retail data
  // Twelve bytes hold two whole elements of 5, so the answer is 2. The target is moved by 0x100 so
  // that the bytes poked at kBuffer cannot pass as the result.
  EXPECT_EQ(seam(kRead, {kBuffer + 0x100, 5, 3, handle}), 2u);  // the stream still starts at 0
  // The two bytes of the incomplete third element are delivered as well, although the count leaves
  // them out.
  EXPECT_EQ(std::string(peek_text(kBuffer + 0x100), 12), "ABCDEFGHIJKL");
  close(handle);
}

TEST_F(GuestStreams, RemoveTakesFilesButNotLockedSaves) {
  testing::write_file(files / "Old.sav", "s");
  testing::write_file(files / "tmp.dat", "t");
  std::filesystem::create_directory(files / "dir");

  // The first removal finds tmp.dat ignoring case and logs the disk's spelling; the second finds
  // nothing and logs the guest's.
  poke_text(kPath, "TMP.DAT");
  CaptureStderr();
  EXPECT_EQ(seam(kRemove, {kPath}), 0u);
  EXPECT_EQ(seam(kRemove, {kPath}), 0xFFFFFFFFu);
  // A folder counts as not found and stays in place.
  poke_text(kPath, "dir");
  EXPECT_EQ(seam(kRemove, {kPath}), 0xFFFFFFFFu);
  EXPECT_EQ(GetCapturedStderr(),
            "files: remove tmp.dat -> ok\nfiles: remove TMP.DAT -> NOT FOUND\nfiles: remove dir -> NOT FOUND\n");
  EXPECT_TRUE(std::filesystem::exists(files / "dir"));
  EXPECT_EQ(seam(kRemove), 0xFFFFFFFFu);

  // From here saves are locked. The lock's notice goes to stdout, so stdout is captured too, while
  // the seams are expected to leave stderr empty.
  platform::set_env("PN_QUICK_START", "1");
  poke_text(kPath, "old.sav");
  ::testing::internal::CaptureStdout();
  CaptureStderr();
  EXPECT_EQ(seam(kRemove, {kPath}), 0xFFFFFFFFu);
  EXPECT_EQ(GetCapturedStderr(), "");
  std::string log;
  // The refusal has to come before the file is opened, because "wb" would already have emptied it.
  // The text checked below is still "s".
  EXPECT_EQ(open("Old.sav", "wb", &log), 0u);
  EXPECT_EQ(log, "");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::read_file(files / "Old.sav"), "s");
  EXPECT_NE(open("Old.sav", "rb"), 0u);  // reading a save stays allowed
}

TEST_F(GuestStreams, RenameReplacesTheTargetInOneStep) {
  // This lies 0x400 after the mode text and below kBuffer, so the target and the source path do
  // not overwrite each other.
  constexpr std::uint32_t kTarget = 0x00420800;
  testing::write_file(files / "Park.dat", "old park");
  testing::write_file(files / "Park~new.dat", "new park");
  std::filesystem::create_directory(files / "dir");
  poke_text(kPath, "park~new.dat");
  poke_text(kTarget, "Park.dat");
  CaptureStderr();
  // The source is found ignoring case, and an existing target is no obstacle: it is replaced.
  EXPECT_EQ(seams::crt_rename({kPath, kTarget}, ""), 0u);
  EXPECT_EQ(seams::crt_rename({kPath, kTarget}, ""), 0xFFFFFFFFu);  // already moved
  poke_text(kPath, "dir");
  // A folder is refused as the source, even though the target is an ordinary file.
  EXPECT_EQ(seams::crt_rename({kPath, kTarget}, ""), 0xFFFFFFFFu);
  GetCapturedStderr();
  // The word for the target is missing, which answers -1 like the other failures.
  EXPECT_EQ(seams::crt_rename({kPath}, ""), 0xFFFFFFFFu);
  // Three failed calls followed the one that worked, and the target still holds what that one
  // moved in.
  EXPECT_EQ(testing::read_file(files / "Park.dat"), "new park");
  EXPECT_FALSE(std::filesystem::exists(files / "Park~new.dat"));
  EXPECT_TRUE(std::filesystem::exists(files / "dir"));
}

// A save reaches the disk before it takes the old one's place, and the
// folder's entry after; a flush that fails answers -1 before the rename, with
// the old save and the new file both as they were.
TEST_F(GuestStreams, RenameFlushesTheFileBeforeAndTheFolderAfter) {
  constexpr std::uint32_t kTarget = 0x00420800;
  testing::write_file(files / "Slot.sav", "old save");
  testing::write_file(files / "Slot.tmp", "new save");
  poke_text(kPath, "Slot.tmp");
  poke_text(kTarget, "Slot.sav");
  // The watch below holds references to these two locals, so they are declared first and outlive
  // it.
  std::vector<std::string> seen;
  bool disk_fails = true;
  // The watch is called at each flush, and its return value is the flush's result, so clearing
  // disk_fails lets the second rename succeed.
  const platform::ScopedSyncWatch watch([&](platform::SyncStep step, const std::filesystem::path& path) {
    const bool file = step == platform::SyncStep::kFile;
    if (!file) {
      // The folder to flush is the one that holds the renamed file.
      EXPECT_TRUE(std::filesystem::equivalent(path, files.path()));
    }
    // Each note adds what Slot.sav holds at that moment, which places the step before or after the
    // rename.
    seen.push_back((file ? "file " + path.filename().string() : "folder") + ": " +
                   testing::read_file(files / "Slot.sav"));
    return !disk_fails;
  });
  CaptureStderr();
  EXPECT_EQ(seams::crt_rename({kPath, kTarget}, ""), 0xFFFFFFFFu);
  EXPECT_EQ(testing::read_file(files / "Slot.sav"), "old save");
  EXPECT_EQ(testing::read_file(files / "Slot.tmp"), "new save");
  disk_fails = false;
  EXPECT_EQ(seams::crt_rename({kPath, kTarget}, ""), 0u);
  GetCapturedStderr();
  // The first entry is the failed try, which stops at the file and has no folder step. The second
  // try flushes the file while the old save is in place, and the folder once the new one is.
  EXPECT_EQ(seen, (std::vector<std::string>{"file Slot.tmp: old save", "file Slot.tmp: old save", "folder: new save"}));
  EXPECT_FALSE(std::filesystem::exists(files / "Slot.tmp"));
}

// The candidates are plain texts in the order they are tried; these paths need not exist.
TEST(GuestStreamCandidates, PathThenPackageForThePackagesNameThenBaseName) {
  using V = std::vector<std::string>;
  EXPECT_EQ(read_open_candidates("/g/all.pkr", "/p/ALL.PKR"), (V{"/g/all.pkr", "/p/ALL.PKR", "all.pkr"}));
  EXPECT_EQ(read_open_candidates("/g/all.pkr", ""), (V{"/g/all.pkr", "all.pkr"}));
  // A bare name is its own base name and appears twice; duplicates are not removed.
  EXPECT_EQ(read_open_candidates("all.pkr", ""), (V{"all.pkr", "all.pkr"}));
  // The package's name is compared ignoring case, while the last candidate keeps the spelling of
  // the path.
  EXPECT_EQ(read_open_candidates("/g/All.Pkr", "/p/ALL.PKR"), (V{"/g/All.Pkr", "/p/ALL.PKR", "All.Pkr"}));
  EXPECT_EQ(read_open_candidates("ALL.PKR", "/p/ALL.PKR"), (V{"ALL.PKR", "/p/ALL.PKR", "ALL.PKR"}));
  // Any other name, even one ending in the package's name, never takes the package.
  EXPECT_EQ(read_open_candidates("/g/park1.prk", "/p/ALL.PKR"), (V{"/g/park1.prk", "park1.prk"}));
  // "small.pkr" ends in "all.pkr", so the whole base name has to be compared and not just the end
  // of the path.
  EXPECT_EQ(read_open_candidates("/g/small.pkr", "/p/ALL.PKR"), (V{"/g/small.pkr", "small.pkr"}));
  // The package's name as a folder does not count; the base name here is "x".
  EXPECT_EQ(read_open_candidates("/all.pkr/x", "/p/ALL.PKR"), (V{"/all.pkr/x", "x"}));
}

}  // namespace
}  // namespace plankrun::kitdll

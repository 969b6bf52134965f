/*
 * Calls the runner's small routines directly in the test process, without starting the runner. The
 * tests that need files put them in a temporary folder of their own, and the others compare plain
 * values. Two ways of reporting trouble are pinned down: lookups and stamps answer with an empty
 * path or text, while a failed write throws a RunnerFailure that carries both the message and the
 * exit code.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "runner/find_in.h"
#include "runner/runner_failure.h"
#include "runner/sha256.h"
#include "runner/stamp.h"
#include "runner/unpack.h"
#include "runner/with_separator.h"
#include "runner/write_all.h"
#include "tests/support/byte_fields.h"
#include "tests/support/temp_dir.h"

namespace plankrun::runner {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

TEST(FindIn, MatchesNamesWhateverTheirLetterCase) {
  TempDir dir;
  fs::create_directories(dir / "all.pkr");  // a folder of that name is passed over
  write_file(dir / "zalbo2.EXE", "x");
  write_file(dir / "Zalbo2.exe.bak", "x");
  fs::create_directories(dir / "sub");
  write_file(dir / "sub" / "ALL.PKR", "x");

  EXPECT_EQ(find_in(dir.path(), "Zalbo2.exe"), dir / "zalbo2.EXE");
  // The only file of this name lies in a subfolder, so an empty path also shows that the search
  // does not descend.
  EXPECT_EQ(find_in(dir.path(), "ALL.PKR"), fs::path());
  EXPECT_EQ(find_in(dir / "missing", "Zalbo2.exe"), fs::path());

  fs::create_symlink(dir / "sub" / "ALL.PKR", dir / "All.Pkr.link");
  fs::create_symlink(dir / "sub" / "ALL.PKR", dir / "aLL.pkr");
  EXPECT_EQ(find_in(dir.path(), "ALL.PKR"), dir / "aLL.pkr");  // links are followed
}

TEST(Stamp, SizeAndWriteTimeInNanoseconds) {
  TempDir dir;
  const fs::path file = dir / "f.bin";
  write_file(file, "12345");
  using namespace std::chrono;
  const sys_time<nanoseconds> when = sys_days{year{2001} / 1 / 1} + nanoseconds(123456789);
  fs::last_write_time(file, file_clock::from_sys(when));
  // The stamp is the size, a colon and the nanoseconds since 1970 cut to steps of 100: 123456789
  // becomes 123456700.
  EXPECT_EQ(stamp_of(file), "5:978307200123456700");
  EXPECT_EQ(stamp_of(file), stamp_of(file));

  fs::last_write_time(file, file_clock::from_sys(when + seconds(1)));
  EXPECT_EQ(stamp_of(file), "5:978307201123456700");
  EXPECT_EQ(stamp_of(dir / "missing"), "");
}

TEST(Stamp, StoredStampsAndMatching) {
  TempDir dir;
  write_file(dir / "s.stamp", "5:100");
  EXPECT_EQ(read_stamp(dir / "s.stamp"), "5:100");
  EXPECT_EQ(read_stamp(dir / "missing.stamp"), "");
  EXPECT_TRUE(stamp_matches("5:100", "5:100"));
  EXPECT_FALSE(stamp_matches("5:100", "5:1000"));
  // The texts are compared whole, so even a trailing newline makes a stored stamp stale.
  EXPECT_FALSE(stamp_matches("5:100\n", "5:100"));
  EXPECT_FALSE(stamp_matches("", ""));  // a missing stamp never matches, nor a failed one
}

TEST(WriteAll, CreatesFoldersAndWholeFiles) {
  TempDir dir;
  const fs::path empty = dir / "a" / "b" / "empty.tsv";
  write_all(empty, nullptr, 0);
  EXPECT_TRUE(fs::is_regular_file(empty));
  EXPECT_EQ(fs::file_size(empty), 0u);

  const fs::path file = dir / "f.bin";
  write_file(file, "a much longer old content");
  // The old content is longer than three bytes, so leftovers would show if the file were not cut.
  write_all(file, "new", 3);
  EXPECT_EQ(read_file(file), "new");

  // A parent that is a file cannot become a folder; a folder cannot be a file.
  for (const fs::path& bad : {file / "child.bin", dir / "a"}) {
    try {
      write_all(bad, "x", 1);
      // ADD_FAILURE does not throw; it records that write_all returned normally, and the loop goes
      // on to the next path.
      ADD_FAILURE() << "wrote " << bad;
    } catch (const RunnerFailure& failure) {
      EXPECT_EQ(std::string(failure.what()), "cannot write " + bad.string());
      EXPECT_EQ(failure.exit_code(), 1);
    }
  }
}

TEST(WithSeparator, EndsInExactlyOneSeparator) {
  EXPECT_EQ(with_separator("/inst/Saves"), "/inst/Saves/");
  EXPECT_EQ(with_separator("/inst/Saves/"), "/inst/Saves/");
  // An empty text stays empty; adding a separator would turn it into the root folder.
  EXPECT_EQ(with_separator(""), "");
}

TEST(UnsafeArchivePath, AnythingThatCouldLeaveTheDataFolder) {
  // Two dots in a row are refused anywhere, even inside a name as in "a..b/c", and so are colons
  // and backslashes.
  for (const char* unsafe : {"/etc/x", "a/../b", "..", "a..b/c", "c:/x", "a/b:c", "a\\b", "\\x"}) {
    EXPECT_TRUE(unsafe_archive_path(unsafe)) << unsafe;
  }
  for (const char* safe : {"a/b.bin", "levels/park/a.bin", "a/.b", "./x", "a.b/c.d"}) {
    EXPECT_FALSE(unsafe_archive_path(safe)) << safe;
  }
}

TEST(Sha256, DigestTexts) {
  EXPECT_EQ(sha256_hex(plankrun::testing::to_bytes("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex(plankrun::testing::to_bytes("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace plankrun::runner

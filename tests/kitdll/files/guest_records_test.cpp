// The stat and find seams and the retail records they lay into guest memory.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "kitdll/files/guest_file_records.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/files/files_environment.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

namespace fs = std::filesystem;
using testing::fault_of;
using testing::poke_text;
using testing::seam;

constexpr std::uint32_t kStat = 0x5005D3;
constexpr std::uint32_t kFindFirst = 0x50246F;
constexpr std::uint32_t kFindNext = 0x50253C;
constexpr std::uint32_t kFindClose = 0x502604;
// Path and record share the one committed range, 0x430000 to 0x430FFF, so a path has 0x400 bytes
// before it would run into the record.
constexpr std::uint32_t kPath = 0x00430000;
constexpr std::uint32_t kRecord = 0x00430400;

// Copies the bytes out, so the result is a snapshot that later seam calls on the same guest record
// do not change.
template <typename Record>
Record guest_record() {
  Record record;
  std::memcpy(&record, testing::test_arena() + kRecord, sizeof record);
  return record;
}

// Takes Unix seconds and converts them, because the file clock may count from another epoch.
void set_write_time(const fs::path& path, std::int64_t seconds) {
  fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{seconds}}));
}

// Each case gets a fresh current folder through `files`, which is why the relative paths given to
// the seams find the files written there.
class GuestRecords : public ::testing::Test {
 protected:
  void SetUp() override { testing::commit_guest(0x00430000, 0x1000); }

  std::uint32_t stat(const char* path) {
    poke_text(kPath, path);
    // The filler shows which bytes the seam wrote: a byte past the record must still read 0xEE.
    std::memset(testing::test_arena() + kRecord, 0xEE, 64);
    return seam(kStat, {kPath, kRecord});
  }
  std::uint32_t find_first(const char* pattern) {
    poke_text(kPath, pattern);
    return seam(kFindFirst, {kPath, kRecord});
  }
  // The names a scan delivers after its first, until its end.
  std::vector<std::string> rest_of_scan(std::uint32_t number) {
    std::vector<std::string> names;
    while (seam(kFindNext, {number, kRecord}) == 0) names.push_back(guest_record<GuestFindData32>().name);
    return names;
  }

  testing::FilesCase files;
};

TEST_F(GuestRecords, StatLaysTheRetailRecord) {
  testing::write_file(files / "Data" / "Level1.trg", std::string(1234, 'x'));
  set_write_time(files / "Data" / "Level1.trg", 1000000000);
  ASSERT_EQ(stat("data\\LEVEL1.TRG"), 0u);
  const auto record = guest_record<GuestStat32>();
  EXPECT_EQ(record.device, 2u);
  EXPECT_EQ(record.inode, 0u);
  // 0x8000 marks a regular file and 0x1B6 is octal 666, read and write for all.
  EXPECT_EQ(record.mode, 0x81B6u);
  EXPECT_EQ(record.links, 1u);
  EXPECT_EQ(record.user, 0u);
  EXPECT_EQ(record.group, 0u);
  EXPECT_EQ(record.raw_device, 2u);
  EXPECT_EQ(record.size, 1234);
  EXPECT_EQ(record.modification_time, 1000000000);
  EXPECT_EQ(static_cast<std::uint8_t>(testing::test_arena()[kRecord + 36]), 0xEEu);  // 36 bytes, no more

  // Forward slashes work as well as backslashes, again ignoring case.
  ASSERT_EQ(stat("data/level1.trg"), 0u);
  EXPECT_EQ(guest_record<GuestStat32>().size, 1234);
}

TEST_F(GuestRecords, StatModes) {
  testing::write_file(files / "ro.bin", "r");
  fs::permissions(files / "ro.bin", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  testing::write_file(files / "TOOL.EXE", "e");
  fs::create_directory(files / "sub");
  // The low bits are octal permissions: 0x124 is 444 for the read-only file, 0x1FF is 777 for the
  // .EXE and the folder. The folder has 0x4000 in place of 0x8000.
  const std::tuple<const char*, std::uint16_t, std::int32_t> cases[] = {
      {"ro.bin", 0x8124, 1}, {"tool.exe", 0x81FF, 1}, {"SUB", 0x41FF, 0}};  // a folder has no size
  for (const auto& [path, mode, size] : cases) {
    ASSERT_EQ(stat(path), 0u) << path;
    EXPECT_EQ(guest_record<GuestStat32>().mode, mode) << path;
    EXPECT_EQ(guest_record<GuestStat32>().size, size) << path;
  }
}

TEST_F(GuestRecords, StatFailures) {
  testing::write_file(files / "f", "f");
  EXPECT_EQ(stat("missing"), 0xFFFFFFFFu);
  // The path is valid again, so the next two refusals can only come from the missing word and from
  // the record's address, where 16 bytes are left for a record of 36.
  poke_text(kPath, "f");
  EXPECT_EQ(seam(kStat, {kPath}), 0xFFFFFFFFu);
  EXPECT_EQ(seam(kStat, {kPath, 0x00430FF0}), 0xFFFFFFFFu);  // the record would run past the commit
  EXPECT_EQ(seam(kStat, {0x00900000, kRecord}), 0xFFFFFFFFu);
}

TEST_F(GuestRecords, FindWalksTheMatchesInNameOrder) {
  testing::write_file(files / "saves" / "B.sav", "bb");
  testing::write_file(files / "saves" / "a.SAV", "a");
  testing::write_file(files / "saves" / "c.txt", "c");
  fs::create_directory(files / "saves" / "Sub");

  // The order ignores case: a.SAV comes before B.sav, although 'B' is the smaller byte. The end of
  // the scan does not close it, so the first close still answers 0 and only the second fails.
  const std::uint32_t number = find_first("SAVES\\*.sav");
  ASSERT_EQ(number, 1u);
  const auto first = guest_record<GuestFindData32>();
  EXPECT_STREQ(first.name, "a.SAV");
  EXPECT_EQ(first.attributes, 0x20u);
  EXPECT_EQ(first.size, 1u);
  EXPECT_EQ(seam(kFindNext, {number, kRecord}), 0u);
  EXPECT_STREQ(guest_record<GuestFindData32>().name, "B.sav");
  EXPECT_EQ(guest_record<GuestFindData32>().size, 2u);
  EXPECT_EQ(seam(kFindNext, {number, kRecord}), 0xFFFFFFFFu);
  EXPECT_EQ(seam(kFindClose, {number}), 0u);
  EXPECT_EQ(seam(kFindClose, {number}), 0xFFFFFFFFu);

  // The pattern "*.*" also takes names without a dot, such as "Sub", and the entries "." and ".."
  // come first.
  const std::uint32_t all = find_first("saves\\*.*");
  EXPECT_STREQ(guest_record<GuestFindData32>().name, ".");
  EXPECT_EQ(guest_record<GuestFindData32>().attributes, 0x10u);
  EXPECT_EQ(rest_of_scan(all), (std::vector<std::string>{"..", "a.SAV", "B.sav", "c.txt", "Sub"}));
  EXPECT_EQ(guest_record<GuestFindData32>().attributes, 0x10u);  // the record of "Sub" stays
  EXPECT_EQ(guest_record<GuestFindData32>().size, 0u);           // a folder has no size
  seam(kFindClose, {all});

  EXPECT_EQ(find_first("saves\\*.bin"), 0xFFFFFFFFu);
  EXPECT_EQ(find_first("nowhere\\*"), 0xFFFFFFFFu);
}

TEST_F(GuestRecords, FindNumbersAndTheFullTable) {
  // An empty folder still matches through its "." entry, so each find_first here opens a scan.
  fs::create_directory(files / "d");
  for (std::uint32_t k = 1; k <= 8; ++k) EXPECT_EQ(find_first("d\\*"), k);
  // The path is laid down beforehand because the lambda captures nothing and calls the seam
  // directly. A ninth scan raises a fault, unlike the other failures here, which answer
  // 0xFFFFFFFF.
  poke_text(kPath, "d\\*");
  EXPECT_EQ(fault_of<runtime::ServiceFault>([] { seam(kFindFirst, {kPath, kRecord}); }),
            "_findfirst: the table of open scans is full");
  // Numbers run from 1 to 8, so 0 and 9 lie just outside on either side.
  for (std::uint32_t number : {0u, 9u}) {
    EXPECT_EQ(seam(kFindNext, {number, kRecord}), 0xFFFFFFFFu);
    EXPECT_EQ(seam(kFindClose, {number}), 0xFFFFFFFFu);
  }
  EXPECT_EQ(seam(kFindNext, {3, 0x00430FF0}), 0xFFFFFFFFu);  // record past the commit
  EXPECT_EQ(seam(kFindNext, {3}), 0xFFFFFFFFu);
  EXPECT_EQ(seam(kFindClose), 0xFFFFFFFFu);
  // The freed number is given out again: with 3 the only gap, the next scan is 3 and not 9.
  EXPECT_EQ(seam(kFindClose, {3}), 0u);
  EXPECT_EQ(find_first("d\\*"), 3u);
  // Closing all eight lets a later case in the same process count from 1 again, as the walk
  // through the matches expects.
  for (std::uint32_t k = 1; k <= 8; ++k) seam(kFindClose, {k});
}

// Matching ignores case and must cover the whole name, so "*.sav" refuses "x.sav.bak". A '*' may
// stand for nothing, a '?' needs exactly one character, and a final ".*" also accepts a name with
// no dot, as "abc.*" does "abc".
TEST(Wildcards, RetailMatching) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*.*", "README", true},  {"*.*", "a.b", true},     {"*.sav", "X.SAV", true}, {"*.sav", "x.sav.bak", false},
      {"park?.prk", "PARK1.PRK", true}, {"park?.prk", "park.prk", false}, {"abc.*", "abc", true},
      {"a*b*c", "aXbYbZc", true}, {"a*b", "ab", true}, {"*", "", true}, {"?", "", false},
  };
  for (const auto& [pattern, name, expected] : cases) EXPECT_EQ(wildcard_match(pattern, name), expected) << pattern << " " << name;
}

}  // namespace
}  // namespace plankrun::kitdll

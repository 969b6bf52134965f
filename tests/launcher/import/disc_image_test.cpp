/*
 * Checks that a disc image can be opened, searched, listed and extracted, and that damaged ones
 * are refused or read only as far as they make sense. Most images are built in memory, as whole
 * trees or sector by sector, written to a temporary folder and opened from there. Opening settles
 * the sector layout and the volume; after that, lookups give entries, and an entry's extent and
 * size drive listing and extraction. The crafted images place their descriptors from sector 16 on,
 * which is where the reader looks for them.
 */
#include "launcher/import/disc_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/process/run_process.h"
#include "tests/support/iso_builder.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

namespace iso = plankrun::testing::iso;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

// 2049 bytes is one more than a sector, so the executable ends in a sector with a single byte
// used. "README." carries a final dot that the reader drops, and "EMPTY" has no data to read.
const std::vector<iso::File> kDisc = {
    {"SETUP/data/ALL.PKR", "package bytes"},
    {"SETUP/data/Zalbo2.exe", std::string(2049, 'z')},
    {"SETUP/data/Music/", ""},
    {"README.", "read me"},
    {"EMPTY", ""},
};

// Writes the bytes to a file first, because the reader works from a path. The file name matters
// where an error text quotes it.
std::unique_ptr<DiscImage> open_bytes(const TempDir& dir, const std::string& bytes, std::string& error,
                                      const std::string& name = "disc.iso") {
  write_file(dir / name, bytes);
  return DiscImage::open(dir / name, error);
}

std::vector<std::string> names_of(const std::vector<DiscImage::Entry>& entries) {
  std::vector<std::string> names;
  for (const DiscImage::Entry& entry : entries) names.push_back(entry.name);
  return names;
}

// The raw images wrap the same plain one, so the content must come out alike. A sector starts at
// its number times the sector size plus the data offset: sector 16 is at 32768 in the plain image
// and at 16 * 2352 + 16 = 37648 in raw Mode 1.
TEST(DiscImage, RecognisesEachSectorLayout) {
  const std::string plain = iso::build(kDisc);
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t sector_size;
    std::uint32_t data_offset;
  } cases[] = {
      {"plain", plain, 2048, 0},
      {"raw Mode 1", iso::raw(plain, 16), 2352, 16},
      {"raw Mode 2 Form 1", iso::raw(plain, 24), 2352, 24},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::string error;
    const auto image = open_bytes(dir, c.bytes, error);
    ASSERT_TRUE(image) << c.name << ": " << error;
    EXPECT_EQ(image->sector_size(), c.sector_size) << c.name;
    EXPECT_EQ(image->data_offset(), c.data_offset) << c.name;
    EXPECT_FALSE(image->joliet()) << c.name;
    const auto package = image->find("SETUP/data/ALL.PKR");
    ASSERT_TRUE(package) << c.name;
    ASSERT_TRUE(image->extract(*package, dir / "out/ALL.PKR", {})) << c.name;
    EXPECT_EQ(read_file(dir / "out/ALL.PKR"), "package bytes") << c.name;
  }
}

// The zeros are long enough to have a sector 16, but it holds no identifier. The cut image ends
// three bytes into that sector, in the middle of "CD001". These errors quote the bare file name,
// while a file that cannot be opened is quoted with its full path.
TEST(DiscImage, RefusesFilesThatAreNoDiscImage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  } cases[] = {
      {"zeros.bin", std::string(64 * 1024, '\0'),
       "zeros.bin is not an ISO 9660 disc image (no CD001 volume descriptor)"},
      {"short.iso", "CD001", "short.iso is not an ISO 9660 disc image (no CD001 volume descriptor)"},
      {"cut.iso", iso::build(kDisc).substr(0, 16 * 2048 + 3),
       "cut.iso is not an ISO 9660 disc image (no CD001 volume descriptor)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(open_bytes(dir, c.bytes, error, c.name)) << c.name;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  EXPECT_FALSE(DiscImage::open(dir / "missing.iso", error));
  EXPECT_EQ(error, "cannot open " + (dir / "missing.iso").string());
}

TEST(DiscImage, JolietWinsInEitherOrderAndNamesBecomeUtf8) {
  const std::vector<iso::File> files = {{"SETUP/caf\xC3\xA9", "e"}, {"SETUP/\xE2\x82\xAC", "euro"}};
  // Which volume is used must not depend on which descriptor comes first on the disc.
  for (bool joliet_first : {false, true}) {
    TempDir dir;
    std::string error;
    const auto image =
        open_bytes(dir, iso::build(files, {.primary = true, .joliet = true, .joliet_first = joliet_first}), error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(image->joliet());
    const auto setup = image->find("setup");
    ASSERT_TRUE(setup);
    EXPECT_EQ(names_of(image->list(*setup)), (std::vector<std::string>{"caf\xC3\xA9", "\xE2\x82\xAC"}));
  }
  // Without a Joliet volume the primary one is used.
  TempDir dir;
  std::string error;
  const auto primary = open_bytes(dir, iso::build(files), error);
  ASSERT_TRUE(primary) << error;
  EXPECT_FALSE(primary->joliet());
}

// The sector passes the "CD001" test but has type 0, and the next one ends the descriptor list.
// The error therefore differs from that of a file with no descriptor at all.
TEST(DiscImage, ABootRecordAloneIsNoVolume) {
  iso::Sectors sectors;
  std::string boot(iso::kSector, '\0');
  boot.replace(1, 5, "CD001");
  sectors.put(16, boot);
  sectors.put(17, iso::volume_descriptor(255, 0, 0));
  TempDir dir;
  std::string error;
  EXPECT_FALSE(open_bytes(dir, sectors.bytes(), error, "boot.iso"));
  EXPECT_EQ(error, "boot.iso has no primary volume descriptor");
}

// Only one dot is taken off, so ".." becomes ".". Joliet names are big-endian 16-bit units: 00 E9
// becomes the UTF-8 bytes C3 A9, and 20 AC becomes E2 82 AC. The literal with the A is in two
// parts because "\x00A" would be read as one hexadecimal escape.
TEST(DiscImage, RecordNamesLoseTheirVersionAndOneFinalDot) {
  struct Case {
    std::string identifier;
    bool joliet;
    std::string name;
  } cases[] = {
      {"SETUP", false, "SETUP"},
      {"ALL.PKR;1", false, "ALL.PKR"},
      {"README.;1", false, "README"},
      {"..", false, "."},
      {std::string("\x00\xE9\x20\xAC", 4), true, "\xC3\xA9\xE2\x82\xAC"},
      {std::string("\x00"
                   "A\x00",
                   3),
       true, "A"},  // an odd last byte is ignored
  };
  for (const Case& c : cases) {
    const std::string record = iso::directory_record(c.identifier, 5, 7, false);
    const auto entry = DiscImage::entry_of(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()), c.joliet);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, c.name);
    EXPECT_EQ(entry->extent, 5u);
    EXPECT_EQ(entry->size, 7u);
  }
}

TEST(DiscImage, FindIgnoresCaseAndSeparators) {
  TempDir dir;
  std::string error;
  const auto image = open_bytes(dir, iso::build(kDisc), error);
  ASSERT_TRUE(image) << error;
  const auto reference = image->find("SETUP/data/ALL.PKR");
  ASSERT_TRUE(reference);
  // Repeated, leading and trailing separators count for nothing, and a backslash works like a
  // slash. Comparing extents shows that each spelling reaches the same file.
  for (const char* path : {"setup/DATA/all.pkr", "SETUP\\data\\ALL.PKR", "//SETUP//data/ALL.PKR/"}) {
    const auto found = image->find(path);
    ASSERT_TRUE(found) << path;
    EXPECT_EQ(found->extent, reference->extent) << path;
  }
  // A file has nothing below it, so a path that goes on past one finds nothing.
  EXPECT_FALSE(image->find("SETUP/data/ALL.PKR/more"));
  EXPECT_FALSE(image->find("SETUP/nothing"));
  // A path with no names in it is the root itself.
  EXPECT_EQ(image->find("")->extent, image->root().extent);
  EXPECT_EQ(image->find("//")->extent, image->root().extent);
  EXPECT_TRUE(image->find("README"));
  EXPECT_EQ(names_of(image->list(image->root())), (std::vector<std::string>{"EMPTY", "README", "SETUP"}));
}

TEST(DiscImage, ExtractWritesSectorBySectorThroughAPartFile) {
  TempDir dir;
  std::string error;
  const auto image = open_bytes(dir, iso::build(kDisc), error);
  ASSERT_TRUE(image) << error;

  // The callback gets the size of each piece, not a running total: 2049 bytes come as 2048 and
  // then 1.
  std::vector<std::uint64_t> pieces;
  const auto exe = image->find("SETUP/data/Zalbo2.exe");
  // The folders a and b do not exist yet; extracting makes them.
  ASSERT_TRUE(image->extract(*exe, dir / "a/b/Zalbo2.exe", [&pieces](std::uint64_t n) {
    pieces.push_back(n);
    return true;
  }));
  EXPECT_EQ(pieces, (std::vector<std::uint64_t>{2048, 1}));
  EXPECT_EQ(read_file(dir / "a/b/Zalbo2.exe"), std::string(2049, 'z'));
  EXPECT_FALSE(std::filesystem::exists(dir / "a/b/Zalbo2.exe.part"));

  // An empty function means that nobody follows the progress, and a file of no bytes must still be
  // created.
  ASSERT_TRUE(image->extract(*image->find("EMPTY"), dir / "empty", {}));
  EXPECT_EQ(read_file(dir / "empty"), "");

  // A cancel keeps the older file and leaves no part file.
  write_file(dir / "old", "older");
  EXPECT_FALSE(image->extract(*exe, dir / "old", [](std::uint64_t) { return false; }));
  EXPECT_EQ(read_file(dir / "old"), "older");
  EXPECT_FALSE(std::filesystem::exists(dir / "old.part"));
  EXPECT_FALSE(image->extract(*exe, dir / "new", [](std::uint64_t) { return false; }));
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

// The crafted sectors are 16 and 17 for the descriptors, 18 for the root, 19 for file data, and 20
// and 21 for two more folders. The root does not point to those two, so they are listed through
// entries made by hand.
TEST(DiscImage, MalformedRecordsAndTruncatedImagesStayInsideTheFile) {
  // Root at sector 18: ".", "..", a good file, then a record whose
  // identifier runs past its length, then one more file the walk must not
  // reach.
  const auto record = [](const std::string& id, std::uint32_t extent, std::uint32_t size, bool dir = false) {
    return iso::directory_record(id, extent, size, dir);
  };
  // The identifiers 0 and 1 stand for the folder itself and its parent, and neither may show up in
  // a listing.
  std::string root = record(std::string(1, '\0'), 18, 2048, true) + record(std::string(1, '\1'), 18, 2048, true) +
                     record("GOOD;1", 19, 3);
  std::string bad = record("BAD;1", 19, 3);
  // Byte 32 of a record is the length of its identifier. The record is 33 + 5 = 38 bytes long, so
  // 73 would reach into the next one. The walk ends there, and AFTER is not listed.
  bad[32] = 40;  // 33 + 40 > its length
  root += bad + record("AFTER;1", 19, 3);
  std::string short_then_more = record(std::string(1, '\0'), 20, 2048, true);
  short_then_more += std::string(1, 20) + std::string(40, 'x');  // a record length below 34 ends the sector
  std::string past_end;
  for (int i = 0; i < 50; ++i) past_end += record("FILE" + std::to_string(100 + i), 19, 3);  // 50 x 40 bytes
  past_end += record("EDGE;1", 19, 3);
  // The first byte of a record is its length. EDGE starts at byte 2000, so with 60 bytes it would
  // end at 2060, past the 2048 of the sector; the 50 records before it still count.
  past_end[2000] = 60;  // claims more bytes than the sector has left
  iso::Sectors sectors;
  sectors.put(16, iso::volume_descriptor(1, 18, 2048));
  sectors.put(17, iso::volume_descriptor(255, 0, 0));
  sectors.put(18, root);
  sectors.put(19, "abc");
  sectors.put(20, short_then_more);
  sectors.put(21, past_end);
  TempDir dir;
  std::string error;
  const auto image = open_bytes(dir, sectors.bytes(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(names_of(image->list(image->root())), (std::vector<std::string>{"GOOD"}));
  EXPECT_TRUE(image->list({"", true, 20, 2048}).empty());
  EXPECT_EQ(image->list({"", true, 21, 2048}).size(), 50u);
  EXPECT_TRUE(image->list({"", true, 5000, 4096}).empty());  // beyond the end of the file
  // The largest extent times 2048 does not fit in 32 bits, and the result must still be an empty
  // list, not a wrapped position inside the file.
  EXPECT_TRUE(image->list({"", true, 0xFFFFFFFF, 0xFFFFFFFF}).empty());

  // A file whose extent runs past the end of the image cannot be extracted.
  EXPECT_FALSE(image->extract({"long", false, 19, 4 * 2048}, dir / "long", {}));
  EXPECT_FALSE(std::filesystem::exists(dir / "long"));
  EXPECT_FALSE(std::filesystem::exists(dir / "long.part"));
  std::uint8_t buffer[2048];
  EXPECT_FALSE(image->read_sector(22, buffer));
  EXPECT_TRUE(image->read_sector(19, buffer));  // one failed read does not spoil the next
}

// The volume's root record names a folder even with its folder flag clear:
// what its listing shows can be found.
TEST(DiscImage, TheRootIsAFolderWhateverItsFlagsSay) {
  std::string primary = iso::volume_descriptor(1, 18, 2048);
  // The root record starts at byte 156 of the descriptor, and its flags are at byte 25 of the
  // record.
  primary[156 + 25] = 0;  // the root record's flags
  iso::Sectors sectors;
  sectors.put(16, primary);
  sectors.put(17, iso::volume_descriptor(255, 0, 0));
  sectors.put(18, iso::directory_record(std::string(1, '\0'), 18, 2048, true) + iso::directory_record("GOOD;1", 19, 3, false));
  sectors.put(19, "abc");
  TempDir dir;
  std::string error;
  const auto image = open_bytes(dir, sectors.bytes(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_TRUE(image->root().is_dir);
  EXPECT_EQ(names_of(image->list(image->root())), (std::vector<std::string>{"GOOD"}));
  // A lookup starts at the root, so it would find nothing if the root were taken for a file there.
  const std::optional<DiscImage::Entry> good = image->find("good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->extent, 19u);
}

// The image comes from another program, so a mistake shared by the reader and the test's own
// builder would show here. The test needs bsdtar at this path and fails without it.
TEST(DiscImage, ReadsAnImageMadeByTheSystemsArchiver) {
  TempDir dir;
  write_file(dir / "tree/SETUP/data/ALL.PKR", "from bsdtar");
  // 5000 bytes take three sectors: 2048, 2048 and 904.
  write_file(dir / "tree/SETUP/data/Music/Track 01.ogg", std::string(5000, 'm'));
  std::string error;
  const int code = run_process("/usr/bin/bsdtar",
                               {"--format", "iso9660", "--options", "iso9660:joliet", "-cf",
                                (dir / "made.iso").string(), "-C", (dir / "tree").string(), "SETUP"},
                               dir.path(), {}, {}, {}, error);
  ASSERT_EQ(code, 0) << error;
  const auto image = DiscImage::open(dir / "made.iso", error);
  ASSERT_TRUE(image) << error;
  EXPECT_TRUE(image->joliet());
  // Matching ignores case, yet the entry keeps the name as the disc spells it.
  const auto track = image->find("setup/DATA/music/track 01.ogg");
  ASSERT_TRUE(track);
  EXPECT_EQ(track->name, "Track 01.ogg");
  ASSERT_TRUE(image->extract(*track, dir / "track", {}));
  EXPECT_EQ(read_file(dir / "track"), std::string(5000, 'm'));
  ASSERT_TRUE(image->extract(*image->find("SETUP/data/ALL.PKR"), dir / "pkr", {}));
  EXPECT_EQ(read_file(dir / "pkr"), "from bsdtar");
}

}  // namespace
}  // namespace bowlside2

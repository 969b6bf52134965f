// The pack file's lines: sections, keys, comments and the forms that are
// skipped, from bytes and from files.

#include "shared/music/pack_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace plankrun::music {
namespace {

TEST(PackFile, SectionsAndKeys) {
  const PackFile pack = parse_pack_ini(
      "orphan = before any section\n"
      "[PackInfo]\n"
      "# a comment = no\n"
      "; another = no\n"
      "no equals sign here\n"
      "Name = one\n"
      "name = two = three\n"
      "[broken = 3\n"
      "[  Empty Section ]\n"
      "[packinfo]\n"
      "extra=  kept  case  \n"
      "[]\n"
      "lost = under an empty name\n");
  ASSERT_EQ(pack.size(), 2u);
  const PackSection& info = pack.at("packinfo");
  EXPECT_EQ(info.size(), 3u);
  EXPECT_EQ(info.at("name"), "two = three");
  EXPECT_EQ(info.at("[broken"), "3");
  EXPECT_EQ(info.at("extra"), "kept  case");
  EXPECT_TRUE(pack.at("empty section").empty());
}

TEST(PackFile, ByteOrderMarkAndLineEnds) {
  const PackFile plain = parse_pack_ini("[a]\nk = v\n");
  EXPECT_EQ(parse_pack_ini("\xEF\xBB\xBF[a]\r\nk = v\r\n"), plain);
  EXPECT_EQ(parse_pack_ini("[a]\r\n\r\nk = v"), plain);
  // Only the first line loses a mark, and only a line longer than the mark's start.
  EXPECT_TRUE(parse_pack_ini("[a]\n\xEF\xBB\xBFk = v\n").at("a").count("\xEF\xBB\xBFk") == 1);
  EXPECT_TRUE(parse_pack_ini("\xEF\xBB").empty());
}

TEST(PackFile, UnreadableFilesGiveNoSections) {
  testing::TempDir dir;
  EXPECT_TRUE(read_pack_ini(dir / "absent.ini").empty());
  EXPECT_TRUE(read_pack_ini(dir.path()).empty());
  testing::write_file(dir / "pack.ini", std::string("[a]\nk=\x01\x02\n\0\xFF[b]\n", 14));
  const PackFile pack = read_pack_ini(dir / "pack.ini");
  EXPECT_EQ(pack.at("a").at("k"), "\x01\x02");
}

}  // namespace
}  // namespace plankrun::music

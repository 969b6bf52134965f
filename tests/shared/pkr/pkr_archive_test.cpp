#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/pkr/pkr_archive.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/temp_dir.h"

namespace plankrun::assets {
namespace {

using testing::build_pkr2;
using testing::pkr2_bibd;
using testing::pkr2_file_record_offset;
using testing::pkr2_raw;
using testing::pkr2_wibd;
using testing::pkr2_zlib;
using testing::Pkr2Directory;
using testing::put_u32;
using testing::to_bytes;

constexpr const char* kPath = "/games/ALL.PKR";

PkrArchive parse(const std::string& bytes) { return PkrArchive::parse(to_bytes(bytes), kPath); }

std::string parse_error(const std::string& bytes) {
  try {
    parse(bytes);
  } catch (const PkrFormatError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(PkrArchive, ReadsDirectoriesFilesAndLookups) {
  const std::vector<Pkr2Directory> dirs = {
      {"levels/park", {pkr2_raw("a.bin", "raw bytes"), pkr2_bibd("B.BIN", std::string(300, 'b'))}},
      {"levels/", {pkr2_wibd("c.bin", std::string(70000, 'c')), pkr2_zlib("d.bin", "zlib zlib zlib zlib")}},
      {"music", {pkr2_raw("root.txt", "")}},
  };
  const PkrArchive archive = parse(build_pkr2(dirs, 0xCAFEF00D));

  EXPECT_EQ(archive.path(), kPath);
  EXPECT_EQ(archive.header_word(), 0xCAFEF00Du);
  ASSERT_EQ(archive.directories().size(), 3u);
  EXPECT_EQ(archive.directories()[1].name, "levels/");
  EXPECT_EQ(archive.directories()[1].file_count, 2u);
  EXPECT_EQ(archive.directories()[1].file_table_offset, 16u + 120u + 96u);
  ASSERT_EQ(archive.files().size(), 5u);
  const std::vector<std::string> paths = {"levels/park/a.bin", "levels/park/B.BIN", "levels/c.bin", "levels/d.bin",
                                          "music/root.txt"};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(archive.entry(i).archive_path(), paths[i]);
    EXPECT_EQ(archive.find(paths[i]), i);
  }
  EXPECT_EQ(archive.entry(1).marker, 0);
  EXPECT_EQ(archive.entry(1).decoded_size, 300u);
  EXPECT_EQ(archive.entry(1).stored_size, 4u);  // runs of 255 and 45

  EXPECT_FALSE(archive.find("levels/park/b.bin").has_value());  // letter case counts
  EXPECT_EQ(archive.find_resource("LEVELS/PARK/", "b.bin"), 1u);
  EXPECT_EQ(archive.find_resource("Levels", "D.bin"), 3u);
  EXPECT_FALSE(archive.find_resource("levels", "a.bin").has_value());
  EXPECT_FALSE(archive.find_resource("sounds", "a.bin").has_value());

  // 70000 bytes are a run of 65535 and one of 4465 (0x1171).
  const auto payload = archive.stored_payload(2);
  EXPECT_EQ(std::string(payload.begin(), payload.end()), std::string("\xFF\xFF" "c" "\x71\x11" "c"));
  EXPECT_EQ(payload.data(), archive.stored_payload(2).data());  // a view, not a copy
}

TEST(PkrArchive, EmptyPackageAndFileCount) {
  EXPECT_TRUE(parse(build_pkr2({})).files().empty());
  std::string one_file = build_pkr2({});
  put_u32(one_file, 12, 1);
  EXPECT_EQ(parse_error(one_file), std::string("PKR file count does not match directory entries: ") + kPath);
}

TEST(PkrArchive, NamesOfEveryLength) {
  const std::string longest(31, 'n');
  const PkrArchive archive = parse(build_pkr2({{"d", {pkr2_raw(longest, "x")}}}));
  EXPECT_EQ(archive.entry(0).name, longest);

  // Bytes after the terminator are padding of any value.
  std::string padded = build_pkr2({{"dir", {pkr2_raw("f", "x")}}});
  padded[16 + 5] = 'Z';
  EXPECT_EQ(parse(padded).entry(0).archive_path(), "dir/f");
}

TEST(PkrArchive, MalformedPackages) {
  const std::vector<Pkr2Directory> one = {{"levels", {pkr2_raw("a.bin", "0123456789")}}};
  const std::string good = build_pkr2(one);
  const std::size_t record = pkr2_file_record_offset(one, 0, 0);
  auto with_u32 = [&](std::size_t offset, std::uint32_t value) {
    std::string bytes = good;
    put_u32(bytes, offset, value);
    return bytes;
  };
  auto with_dir_name = [](const std::string& name) { return build_pkr2({{name, {pkr2_raw("a", "")}}}); };
  auto with_file_name = [](const std::string& name) { return build_pkr2({{"d", {pkr2_raw(name, "")}}}); };

  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  const std::string p = kPath;
  const std::vector<Case> cases = {
      {"15 bytes", good.substr(0, 15), "PKR header is not PKR2: " + p},
      {"other magic", "PKR1" + good.substr(4), "PKR header is not PKR2: " + p},
      {"directory table past the end", with_u32(8, 0x10000000), "PKR directory table is outside the archive: " + p},
      {"file table inside the directory table", with_u32(16 + 32, 40),
       "PKR directory entries are outside the archive: " + p},
      {"file table past the end", with_u32(16 + 32, static_cast<std::uint32_t>(good.size() + 1)),
       "PKR directory entries are outside the archive: " + p},
      {"too many file records", with_u32(16 + 36, 0x40000000), "PKR directory entries are outside the archive: " + p},
      {"unterminated name", with_dir_name(std::string(32, 'x')), "PKR name is empty or unterminated: " + p},
      {"empty name", with_file_name(""), "PKR name is empty or unterminated: " + p},
      {"empty component", with_dir_name("levels//park"), "PKR directory contains an empty component: " + p},
      {"backslash in a directory", with_dir_name("levels\\park"), "PKR name contains a path separator: " + p},
      {"slash in a file name", with_file_name("a/b"), "PKR name contains a path separator: " + p},
      {"backslash in a file name", with_file_name("a\\b"), "PKR name contains a path separator: " + p},
      {"marker -1", with_u32(record + 32, 0xFFFFFFFFu), "PKR entry has an unsupported marker: " + p},
      {"marker 3", with_u32(record + 32, 3), "PKR entry has an unsupported marker: " + p},
      {"raw sizes differ", with_u32(record + 44, 12), "PKR raw entry has mismatched sizes: " + p},
      {"payload offset past the end", with_u32(record + 36, static_cast<std::uint32_t>(good.size() + 1)),
       "PKR payload is outside the archive: " + p},
      {"payload runs past the end", with_u32(record + 36, static_cast<std::uint32_t>(good.size() - 9)),
       "PKR payload is outside the archive: " + p},
      {"same directory twice", build_pkr2({{"levels", {pkr2_raw("a.bin", "")}}, {"levels", {pkr2_raw("a.bin", "")}}}),
       "PKR has a duplicate archive path: levels/a.bin"},
      {"same path with a trailing slash", build_pkr2({{"levels", {pkr2_raw("a", "")}}, {"levels/", {pkr2_raw("a", "")}}}),
       "PKR has a duplicate archive path: levels/a"},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_error(c.bytes), c.message) << c.what;

  // The marker is checked before the sizes, the sizes before the payload.
  std::string both = with_u32(record + 44, 12);
  put_u32(both, record + 32, 7);
  EXPECT_EQ(parse_error(both), "PKR entry has an unsupported marker: " + p);
  // A payload ending exactly at the end of the package is inside it.
  EXPECT_EQ(parse(with_u32(record + 36, static_cast<std::uint32_t>(good.size() - 10))).files().size(), 1u);
}

TEST(PkrArchive, SameNamesInOtherLetterCaseAreDistinct) {
  const PkrArchive archive = parse(build_pkr2({
      {"Levels", {pkr2_raw("a.bin", "first")}},
      {"levels", {pkr2_raw("a.bin", "second")}},
  }));
  ASSERT_EQ(archive.files().size(), 2u);
  EXPECT_EQ(archive.find_resource("LEVELS", "A.BIN"), 0u);
  EXPECT_EQ(archive.find("levels/a.bin"), 1u);
}

TEST(PkrArchive, IndexAndLoadErrors) {
  const PkrArchive archive = parse(build_pkr2({{"d", {pkr2_raw("f", "x")}}}));
  EXPECT_THROW(
      {
        try {
          archive.entry(1);
        } catch (const PkrFormatError& e) {
          EXPECT_EQ(std::string(e.what()), std::string("PKR entry index is outside the archive: ") + kPath);
          throw;
        }
      },
      PkrFormatError);

  testing::TempDir dir;
  const std::string missing = (dir / "ALL.PKR").string();
  try {
    PkrArchive::load(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const PkrFormatError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot open PKR file: " + missing);
  }

  testing::write_file(dir / "ALL.PKR", build_pkr2({{"d", {pkr2_raw("f", "xyz")}}}));
  const PkrArchive loaded = PkrArchive::load(dir / "ALL.PKR");
  EXPECT_EQ(loaded.path(), missing);
  EXPECT_EQ(loaded.decode("d/f"), to_bytes("xyz"));
}

}  // namespace
}  // namespace plankrun::assets

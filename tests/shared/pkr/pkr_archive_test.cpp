/*
 * Builds packages in memory, parses them, and checks the tables, both kinds of lookup, the payload
 * views and the exact error texts. Two ways of loading from disk are covered as well: the
 * whole-file load, whose entries can be decoded, and the tables-only load, which must refuse
 * malformed packages with the same messages but cannot decode. The malformed packages come from
 * one shared list, which keeps the in-memory parser and the tables-only load in step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/pkr/pkr_archive.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pkr2_builder.h"
#include "tests/support/pkr2_malformed.h"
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

// The bytes come from memory, so this file need not exist; the path serves as the archive's label
// and as the end of its error messages.
constexpr const char* kPath = "/games/ALL.PKR";

PkrArchive parse(const std::string& bytes) { return PkrArchive::parse(to_bytes(bytes), kPath); }

// Gives "(parsed)" when nothing is thrown, so a package accepted by mistake shows up as a plain
// text mismatch. Exceptions of other types are not caught here.
std::string parse_error(const std::string& bytes) {
  try {
    parse(bytes);
  } catch (const PkrFormatError& e) {
    return e.what();
  }
  return "(parsed)";
}

TEST(PkrArchive, ReadsDirectoriesFilesAndLookups) {
  // The second directory's name ends in a slash. It must be kept as stored, yet joined to its
  // files with a single slash, as in levels/c.bin.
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
  // Before the second directory's records come the 16-byte header, three directory records of 40
  // bytes and the first directory's two file records of 48 bytes: 16 + 120 + 96 = 232.
  EXPECT_EQ(archive.directories()[1].file_table_offset, 16u + 120u + 96u);
  ASSERT_EQ(archive.files().size(), 5u);
  const std::vector<std::string> paths = {"levels/park/a.bin", "levels/park/B.BIN", "levels/c.bin", "levels/d.bin",
                                          "music/root.txt"};
  // Entries are numbered through the whole package, directory by directory, and find gives back
  // the same index that entry takes.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(archive.entry(i).archive_path(), paths[i]);
    EXPECT_EQ(archive.find(paths[i]), i);
  }
  EXPECT_EQ(archive.entry(1).marker, 0);
  EXPECT_EQ(archive.entry(1).decoded_size, 300u);
  EXPECT_EQ(archive.entry(1).stored_size, 4u);  // runs of 255 and 45

  EXPECT_FALSE(archive.find("levels/park/b.bin").has_value());  // letter case counts
  // Resource lookup ignores letter case and a trailing slash on either side: "LEVELS/PARK/" finds
  // the directory stored as "levels/park", and "Levels" the one stored as "levels/".
  EXPECT_EQ(archive.find_resource("LEVELS/PARK/", "b.bin"), 1u);
  EXPECT_EQ(archive.find_resource("Levels", "D.bin"), 3u);
  EXPECT_FALSE(archive.find_resource("levels", "a.bin").has_value());
  EXPECT_FALSE(archive.find_resource("sounds", "a.bin").has_value());

  // 70000 bytes are a run of 65535 and one of 4465 (0x1171).
  const auto payload = archive.stored_payload(2);
  // The literal is split after the escapes because c is a hex digit and would be read as part of
  // them. Each count is stored low byte first, so 0x1171 becomes 71 11.
  EXPECT_EQ(std::string(payload.begin(), payload.end()), std::string("\xFF\xFF" "c" "\x71\x11" "c"));
  EXPECT_EQ(payload.data(), archive.stored_payload(2).data());  // a view, not a copy
}

TEST(PkrArchive, EmptyPackage) {
  const PkrArchive archive = parse(build_pkr2({}));
  EXPECT_TRUE(archive.directories().empty());
  EXPECT_TRUE(archive.files().empty());
}

TEST(PkrArchive, NamesOfEveryLength) {
  // The name field is 32 bytes, so 31 characters and the terminator fill it.
  const std::string longest(31, 'n');
  const PkrArchive archive = parse(build_pkr2({{"d", {pkr2_raw(longest, "x")}}}));
  EXPECT_EQ(archive.entry(0).name, longest);

  // Bytes after the terminator are padding of any value.
  std::string padded = build_pkr2({{"dir", {pkr2_raw("f", "x")}}});
  // The directory table begins at byte 16, so "dir" and its terminator take bytes 16 to 19; byte
  // 21 is padding, and the name must still end at the terminator.
  padded[16 + 5] = 'Z';
  EXPECT_EQ(parse(padded).entry(0).archive_path(), "dir/f");
}

TEST(PkrArchive, MalformedPackages) {
  for (const testing::MalformedPkr2& bad : testing::malformed_pkr2_packages()) {
    EXPECT_EQ(parse_error(bad.bytes), testing::expected_message(bad, kPath)) << bad.what;
  }

  const std::vector<Pkr2Directory> one = {{"levels", {pkr2_raw("a.bin", "0123456789")}}};
  const std::string good = build_pkr2(one);
  // Offset of the only file record; the cases below patch its fields in place, each on a fresh
  // copy of the good package.
  const std::size_t record = pkr2_file_record_offset(one, 0, 0);
  // The marker is checked before the sizes.
  std::string both = good;
  put_u32(both, record + 44, 12);
  // Both the marker and a size are now wrong, so the message tells which check ran first.
  put_u32(both, record + 32, 7);
  EXPECT_EQ(parse_error(both), std::string("PKR entry has an unsupported marker: ") + kPath);
  // A payload ending exactly at the end of the package is inside it.
  std::string at_end = good;
  // Puts the ten payload bytes exactly ten before the end, so offset plus size equals the package
  // size. That is the largest sum allowed, and a bounds check that is off by one would refuse it.
  put_u32(at_end, record + 36, static_cast<std::uint32_t>(good.size() - 10));
  EXPECT_EQ(parse(at_end).files().size(), 1u);
  // Dots are refused only as a whole component.
  const PkrArchive dotted = parse(build_pkr2({{".d/x./...", {pkr2_raw(".a", ""), pkr2_raw("...", "")}}}));
  EXPECT_EQ(dotted.entry(1).archive_path(), ".d/x./.../...");
}

TEST(PkrArchive, SameNamesInOtherLetterCaseAreDistinct) {
  const PkrArchive archive = parse(build_pkr2({
      {"Levels", {pkr2_raw("a.bin", "first")}},
      {"levels", {pkr2_raw("a.bin", "second")}},
  }));
  ASSERT_EQ(archive.files().size(), 2u);
  // Both directories match when case is ignored, so the first in package order wins; the second is
  // reached by its exact path.
  EXPECT_EQ(archive.find_resource("LEVELS", "A.BIN"), 0u);
  EXPECT_EQ(archive.find("levels/a.bin"), 1u);
}

TEST(PkrArchive, ResourceLookupTakesTheFirstFileOfTheFirstDirectory) {
  const PkrArchive archive = parse(build_pkr2({
      {"levels", {pkr2_raw("B.BIN", "first"), pkr2_raw("b.bin", "second")}},
      {"LEVELS/", {pkr2_raw("c.bin", "only here"), pkr2_raw("B.bin", "third")}},
  }));
  EXPECT_EQ(archive.find_resource("Levels/", "b.BIN"), 0u);
  EXPECT_FALSE(archive.find_resource("levels", "c.bin").has_value()) << "only the first directory is searched";
  // The file that the resource lookup could not reach is still in the archive; it follows the
  // first directory's two files, hence index 2.
  EXPECT_EQ(archive.find("LEVELS/c.bin"), 2u);
}

TEST(PkrArchive, IndexAndLoadErrors) {
  const PkrArchive archive = parse(build_pkr2({{"d", {pkr2_raw("f", "x")}}}));
  // The inner block checks the message and then throws again, so that the macro can check the type
  // too. Index 1 is one past the only entry.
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
  // The same path is written further down, so this string also serves to check the path of the
  // loaded archive.
  const std::string missing = (dir / "ALL.PKR").string();
  try {
    PkrArchive::load(missing);
    ADD_FAILURE() << "loaded a missing file";
  } catch (const PkrFormatError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot open PKR file: " + missing);
  }
  try {
    PkrArchive::load(dir.path());  // a folder has no size to read
    ADD_FAILURE() << "loaded a folder";
  } catch (const PkrFormatError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot open PKR file: " + dir.path().string());
  }

  testing::write_file(dir / "ALL.PKR", build_pkr2({{"d", {pkr2_raw("f", "xyz")}}}));
  const PkrArchive loaded = PkrArchive::load(dir / "ALL.PKR");
  EXPECT_EQ(loaded.path(), missing);
  EXPECT_EQ(loaded.decode("d/f"), to_bytes("xyz"));
}

// The unpack reads only the tables: every package it accepts or refuses is
// accepted or refused the same way as by the whole-file load.
TEST(PkrArchive, TablesOnlyLoadAgreesWithTheWholeLoad) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / "ALL.PKR";
  // Takes the loader as an argument, so a static load function and a lambda that decodes share one
  // handler. An empty result means that nothing was thrown.
  const auto load_error = [](auto load, const std::filesystem::path& path) -> std::string {
    try {
      load(path);
    } catch (const PkrFormatError& e) {
      return e.what();
    }
    return "";
  };
  for (const testing::MalformedPkr2& bad : testing::malformed_pkr2_packages()) {
    testing::write_file(file, bad.bytes);
    EXPECT_EQ(load_error(&PkrArchive::load_tables, file), testing::expected_message(bad, file.string())) << bad.what;
  }
  EXPECT_EQ(load_error(&PkrArchive::load_tables, dir.path()), "cannot open PKR file: " + dir.path().string());

  const std::vector<Pkr2Directory> dirs = {
      {"levels", {pkr2_raw("a.bin", "raw bytes"), pkr2_zlib("b.bin", "zlib zlib")}},
      {"music", {pkr2_bibd("c.bin", std::string(300, 'c'))}},
  };
  const std::string bytes = build_pkr2(dirs, 7);
  testing::write_file(file, bytes);
  const PkrArchive whole = PkrArchive::load(file);
  const PkrArchive tables = PkrArchive::load_tables(file);
  // The size is that of the whole package, payloads included, although only the tables were read.
  EXPECT_EQ(tables.size(), bytes.size());
  EXPECT_EQ(tables.header_word(), 7u);
  ASSERT_EQ(tables.files().size(), whole.files().size());
  for (std::size_t i = 0; i < whole.files().size(); ++i) {
    EXPECT_EQ(tables.entry(i).archive_path(), whole.entry(i).archive_path());
    EXPECT_EQ(tables.entry(i).offset, whole.entry(i).offset);
    EXPECT_EQ(tables.entry(i).stored_size, whole.entry(i).stored_size);
  }
  EXPECT_EQ(tables.find_resource("LEVELS", "B.BIN"), 1u);
  // The lambda ignores its path and decodes from the tables loaded above. The entry itself is
  // valid, so the error must say that the payload was not read and not blame the data.
  EXPECT_EQ(load_error([&](const auto&) { tables.decode("levels/a.bin"); }, file),
            "PKR payload was not read (only the tables were): " + file.string());
}

}  // namespace
}  // namespace plankrun::assets

/*
 * Checks how the pass reads its two tab-separated tables and how it builds the stamp text that
 * tells one pack's settings from another's. Each reader test writes a file into a temporary
 * folder, reads it and looks at the rows, the error text and, for the class table, the hash. That
 * hash goes into the stamp, so the tests also follow a change of bytes through to a different
 * stamp.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/texture/upscale/inputs.h"
#include "shared/process/text_paths.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::upscale {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::TempDir;
using plankrun::testing::write_file;

constexpr const char* kIndexHeader = "# key\twidth\theight\tformat\talpha\tuse\twrap\tmod2x\tvolatile\ttag\n";

// Works out 64-bit FNV-1a apart from the code under test: xor the byte, then multiply, wrapping at
// 64 bits. The unsigned char matters, since a signed byte from 0x80 up would set the high bits as
// well.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// A tab at the end of the line adds no empty field, while two tabs in a row do.
TEST(UpscaleInputs, SplitTabsKeepsInnerEmptyFieldsOnly) {
  using Fields = std::vector<std::string_view>;
  EXPECT_EQ(split_tabs("a\tb"), (Fields{"a", "b"}));
  EXPECT_EQ(split_tabs("a\t\tb"), (Fields{"a", "", "b"}));
  EXPECT_EQ(split_tabs("a\tb\t"), (Fields{"a", "b"}));
  EXPECT_EQ(split_tabs("a"), (Fields{"a"}));
}

// Three keys survive: a row needs a key of 16 lower-case hex digits and at least 9 fields, the tag
// being optional. Numbers are read leniently: "  12px" gives 12, "+7" gives 7 and "x" gives 0.
// Words must match exactly, so "Wrap" gives wrap 0 and "01" does not mean volatile.
TEST(UpscaleInputs, IndexRowsAreTakenStrictly) {
  TempDir dir;
  const std::string text = std::string(kIndexHeader) +
                           "00000000000000a1\t32\t16\targb1555\tcutout\tworld\tclamp\tno\t1\tlevel1\n"
                           "00000000000000a2\t  12px\t-3\targb1555\tsmooth\t2d\tboth\tno\t0\r\n"  // 9 fields, CR LF
                           "00000000000000a3\tx\t8\targb1555\tCutout\t2d\twrap\tno\n"             // 8 fields
                           "00000000000000A4\t8\t8\targb1555\topaque\t2d\twrap\tno\t0\n"          // upper case
                           "00000000000000a\t8\t8\targb1555\topaque\t2d\twrap\tno\t0\n"           // 15 digits
                           "00000000000000a5\tx\t+7\targb1555\tother\t2d\tWrap\tno\t01\n"
                           "# a comment\n\n"
                           "00000000000000a1\t64\t64\targb1555\topaque\tworld\twrap\tno\t0\tlater\n";
  write_file(dir / "index.tsv", text);
  DumpIndex rows;
  // A successful read leaves the error text alone, so a caller must go by the return value.
  std::string error = "(untouched)";
  ASSERT_TRUE(read_index(dir / "index.tsv", rows, error));
  EXPECT_EQ(error, "(untouched)");
  ASSERT_EQ(rows.size(), 3u);
  const DumpRow& a1 = rows.at("00000000000000a1");
  EXPECT_EQ(a1.width, 64);  // the later row replaced the first
  EXPECT_EQ(a1.wrap, 1);
  const DumpRow& a2 = rows.at("00000000000000a2");
  EXPECT_EQ(a2.width, 12);
  EXPECT_EQ(a2.height, -3);
  EXPECT_EQ(a2.alpha, 2);
  EXPECT_EQ(a2.wrap, 3);
  EXPECT_FALSE(a2.is_volatile);
  const DumpRow& a5 = rows.at("00000000000000a5");
  EXPECT_EQ(a5.width, 0);
  EXPECT_EQ(a5.height, 7);
  EXPECT_EQ(a5.alpha, 0);
  EXPECT_EQ(a5.wrap, 0);
  EXPECT_FALSE(a5.is_volatile);

  // An index with no rows is a success, unlike a class table with none.
  write_file(dir / "header.tsv", kIndexHeader);
  DumpIndex empty;
  EXPECT_TRUE(read_index(dir / "header.tsv", empty, error));
  EXPECT_TRUE(empty.empty());
  EXPECT_FALSE(read_index(dir / "missing.tsv", empty, error));
  EXPECT_EQ(error, "cannot open " + utf8_of(dir / "missing.tsv"));
}

// A class row needs four fields, a lower-case key and exactly "world" or "2d", which leaves b1 and
// b2. The hash covers the raw bytes of the file, skipped rows and comments included.
TEST(UpscaleInputs, ClassTableRowsAndTheHashOfItsBytes) {
  TempDir dir;
  const std::string text =
      "# key\twidth\theight\tclass\tevidence\tcensus\n"
      "00000000000000b1\t8\t8\tworld\tseen\t1\n"
      "00000000000000b2\t8\t8\t2d\n"
      "00000000000000b3\t8\t8\t2D\n"
      "00000000000000b4\t8\t8\tWorld\n"
      "00000000000000b5\t8\tworld\n"
      "00000000000000B6\t8\t8\tworld\n";
  write_file(dir / "lf.tsv", text);
  ClassTable classes;
  std::uint64_t hash = 0;
  std::string error = "(untouched)";
  ASSERT_TRUE(read_classes(dir / "lf.tsv", classes, hash, error));
  EXPECT_EQ(error, "(untouched)");
  EXPECT_EQ(classes, (ClassTable{{"00000000000000b1", Class::world}, {"00000000000000b2", Class::two_d}}));
  EXPECT_EQ(hash, fnv1a(text));

  // CR LF line ends give the same rows but another hash, and so another stamp.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  write_file(dir / "crlf.tsv", crlf);
  ClassTable same;
  std::uint64_t crlf_hash = 0;
  ASSERT_TRUE(read_classes(dir / "crlf.tsv", same, crlf_hash, error));
  EXPECT_EQ(same, classes);
  EXPECT_NE(crlf_hash, hash);
  EXPECT_NE(stamp_text(Options{}, "tool 1", crlf_hash), stamp_text(Options{}, "tool 1", hash));

  write_file(dir / "comments.tsv", "# key\twidth\theight\tclass\n# nothing else\n");
  ClassTable none;
  // The hash is set even though the read fails, since the bytes were read before the lack of rows
  // was found.
  EXPECT_FALSE(read_classes(dir / "comments.tsv", none, hash, error));
  EXPECT_EQ(error, "no rows in " + utf8_of(dir / "comments.tsv"));
  EXPECT_EQ(hash, fnv1a("# key\twidth\theight\tclass\n# nothing else\n"));

  // A file that cannot be opened leaves the caller's hash as it was.
  hash = 42;
  EXPECT_FALSE(read_classes(dir / "missing.tsv", none, hash, error));
  EXPECT_EQ(error, "cannot open " + utf8_of(dir / "missing.tsv"));
  EXPECT_EQ(hash, 42u);

  write_file(dir / "empty.tsv", "");
  EXPECT_FALSE(read_classes(dir / "empty.tsv", none, hash, error));
  // This is the FNV-1a starting value, the hash of no bytes.
  EXPECT_EQ(hash, 0xCBF29CE484222325ull);
}

TEST(UpscaleInputs, ReadersSurviveArbitraryBytes) {
  TempDir dir;
  // A fixed seed gives the same noise on each run. The characters are those of real rows, so that
  // some lines come close to valid ones.
  std::string noise;
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245u + 12345u;
    // Takes the higher bits, because the low bits of such a generator repeat after short periods.
    // The -1 leaves out the string's closing zero.
    const char alphabet[] = "\t\r\n#0123456789abcdefABworldcutoutclamp2d \xff";
    noise += alphabet[(state >> 16) % (sizeof alphabet - 1)];
  }
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{999}, noise.size()}) {
    write_file(dir / "noise.tsv", noise.substr(0, size));
    DumpIndex rows;
    ClassTable classes;
    std::uint64_t hash = 0;
    std::string error;
    EXPECT_TRUE(read_index(dir / "noise.tsv", rows, error));
    // The result is not checked: noise may or may not hold a valid row, and both outcomes are
    // allowed.
    read_classes(dir / "noise.tsv", classes, hash, error);
    for (const auto& [key, row] : rows) EXPECT_EQ(key.size(), 16u);
    for (const auto& [key, cls] : classes) EXPECT_EQ(key.size(), 16u);
  }
}

TEST(UpscaleInputs, StampTextNamesEverythingThatShapesThePictures) {
  Options options;
  options.model_3d = "ultrasharp-4x";
  EXPECT_EQ(stamp_text(options, "upscayl-bin 1234", 0x00000000000abcdeull),
            "pipeline 1\ntool upscayl-bin 1234\nworld ultrasharp-4x\n2d nearest\nscale 4\nalpha model\n"
            "border 16\nmin-world 16\ntable 00000000000abcde\n");

  // Batch size and key selection do not change how a picture looks, so they stay out of the stamp
  // and a partial run can share a pack with a full one.
  Options other = options;
  other.batch = 7;
  other.keys = {"00000000000000b1"};
  EXPECT_EQ(stamp_text(other, "t", 1), stamp_text(options, "t", 1));

  // The folder itself is not named in the stamp; setting it only adds the "originals" line.
  other.true_colour_dir = "/somewhere/TrueColour";
  other.alpha_bicubic = true;
  other.scale = 2;
  EXPECT_EQ(stamp_text(other, "t", 1),
            "pipeline 1\ntool t\nworld ultrasharp-4x\n2d nearest\nscale 2\nalpha bicubic\nborder 16\nmin-world 16\n"
            "table 0000000000000001\noriginals true-colour\n");
}

// The size lets a replaced program of the same name show in the stamp. A missing file or a folder
// counts as size 0.
TEST(UpscaleInputs, ToolTextIsTheFileNameAndSize) {
  TempDir dir;
  write_file(dir / "upscayl-bin", "12345");
  EXPECT_EQ(upscaler_stamp_name(dir / "upscayl-bin"), "upscayl-bin 5");
  EXPECT_EQ(upscaler_stamp_name(dir / "missing-bin"), "missing-bin 0");
  EXPECT_EQ(upscaler_stamp_name(dir.path()), utf8_of(dir.path().filename()) + " 0");
}

}  // namespace
}  // namespace bowlside2::upscale

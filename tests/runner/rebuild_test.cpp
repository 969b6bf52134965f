/*
 * Checks how the canonical data image is rebuilt from a 2000-style executable. A small executable
 * and a small recipe are made by hand: copies move blocks of data, breakpoints shift the pointers
 * inside them, and literals are written last. expected_sections gives the result worked out
 * separately, and the first test compares the two. The other tests feed in rows that leave their
 * ranges, and check that recognise_build accepts a rebuild only with the expected digest.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runner/build_recognition.h"
#include "runner/original_2000_rebuild.h"
#include "runner/runner_failure.h"
#include "runner/sha256.h"
#include "shared/static_image/static_image_reader.h"
#include "tests/runner/test_builds.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::runner {
namespace {

using original_2000::Breakpoint;
using original_2000::Copy;
using original_2000::Literal;
using original_2000::Section;
using plankrun::testing::put_u32;
using plankrun::testing::to_bytes;

// A 2000-style executable: size of image 0x30000 (pointers lie in
// [0x400000, 0x430000)), data at 0x410000 (64 bytes) and 0x420000 (8 bytes),
// code at 0x401000.
std::string data_2000() {
  std::string first(64, '\0');
  // The filler runs from 0xA0 to 0xDF, so a byte tells its own offset. Four of them read as a word
  // lie far above 0x430000 and are not taken for a pointer.
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<char>(0xA0 + i);
  put_u32(first, 0x04, 0x410000);  // a breakpoint start
  put_u32(first, 0x08, 0x430000);  // the limit itself
  put_u32(first, 0x10, 0x3FFFFF);  // below the image
  // The last address inside the image, so it still counts as a pointer.
  put_u32(first, 0x14, 0x42FFFF);
  // Falls in the first range, whose shift is 0, and so stays the same although it is a pointer.
  put_u32(first, 0x18, 0x400010);
  // Just below the next breakpoint, so it still takes the shift of the range starting at 0x410000.
  put_u32(first, 0x1C, 0x41FFFC);
  return first;
}

std::string executable_2000() {
  std::string second(8, '\0');
  put_u32(second, 0, 0x420000);
  put_u32(second, 4, 0x12345678);

  plankrun::testing::PeFile pe;
  pe.time_stamp = 0x39000000;
  pe.size_of_image = 0x30000;
  plankrun::testing::PeSection code;
  code.virtual_address = 0x1000;
  code.virtual_size = 8;
  // Lies in the code section, which a recipe may not read from; a later case tries that.
  code.raw = "codecode";
  code.characteristics = plankrun::testing::kPeCodeSection;
  plankrun::testing::PeSection data;
  data.virtual_address = 0x10000;
  data.virtual_size = 64;
  data.raw = data_2000();
  plankrun::testing::PeSection more;
  more.virtual_address = 0x20000;
  more.virtual_size = 8;
  more.raw = second;
  pe.sections = {code, data, more};
  return plankrun::testing::build_pe(pe);
}

constexpr std::array<Section, 3> kSections = {{{0x518000, 0x40}, {0x524000, 0x20}, {0x29DC000, 0x8}}};
// A row holds destination, source and size. Words are aligned by their source address: the first
// copy starts at 0x410001, so its word from 0x410004 lands at the odd destination 0x518003.
constexpr std::array<Copy, 4> kCopies = {{
    {0x518000, 0x410001, 12},  // words at source 0x410004 and 0x410008
    {0x518010, 0x410010, 16},  // four aligned words
    {0x518020, 0x410020, 3},   // too short for a word
    {0x29DC000, 0x420000, 8},
}};
constexpr std::array<std::uint8_t, 9> kLiteralBytes = {'L', 'I', 'T', '!', 0x01, 0x00, 0x00, 0x41, 0x00};
// A row holds destination, offset into the literal bytes and size. The first one overlaps the
// three-byte copy at 0x518020, which shows that literals are written after the copies.
constexpr std::array<Literal, 3> kLiterals = {{{0x518021, 0, 2}, {0x524000, 2, 3}, {0x524004, 5, 4}}};
// A row holds the start of a range and the shift for pointers in it. A range ends where the next
// begins, and the last at the end of the image, 0x430000.
constexpr std::array<Breakpoint, 3> kBreakpoints = {{{0x400000, 0}, {0x410000, 0x108000}, {0x420000, -0x10}}};

Recipe test_recipe() { return {kSections, kCopies, kLiterals, kLiteralBytes, kBreakpoints}; }

// The three canonical sections as the recipe must fill them.
std::vector<std::string> expected_sections() {
  const std::string first = data_2000();
  // Bytes that no row covers stay zero.
  std::string s0(0x40, '\0');
  s0.replace(0, 12, first.substr(1, 12));
  // Source offset 4 lands at 3, because the copy begins at offset 1. The word behind it, 0x430000,
  // is the limit itself and stays as copied.
  put_u32(s0, 3, 0x518000);  // 0x410000 + 0x108000
  put_u32(s0, 0x10, 0x3FFFFF);
  // 0x42FFFF lies in the range from 0x420000 and moves down by 0x10.
  put_u32(s0, 0x14, 0x42FFEF);
  put_u32(s0, 0x18, 0x400010);
  // 0x41FFFC + 0x108000.
  put_u32(s0, 0x1C, 0x527FFC);
  s0.replace(0x20, 3, first.substr(0x20, 3));
  s0.replace(0x21, 2, "LI");
  std::string s1(0x20, '\0');
  s1.replace(0, 3, "T!\x01");
  // The last four literal bytes, 00 00 41 00, read as 0x410000, which would become 0x518000 if it
  // had been copied data.
  put_u32(s1, 4, 0x410000);  // literals are not shifted
  std::string s2(8, '\0');
  // 0x420000 - 0x10. The result falls in the range from 0x410000 but is not shifted a second time.
  put_u32(s2, 0, 0x41FFF0);
  put_u32(s2, 4, 0x12345678);
  return {s0, s1, s2};
}

std::string rebuild_error(const Recipe& recipe) {
  const std::vector<std::uint8_t> file = to_bytes(executable_2000());
  try {
    rebuild_original_2000(file, *static_image::read_nt_headers(file), recipe);
  } catch (const RunnerFailure& failure) {
    return std::to_string(failure.exit_code()) + ": " + failure.what();
  }
  // Tells success apart from the error texts, so one table can hold rows of both kinds.
  return "(rebuilt)";
}

TEST(Original2000Rebuild, CopiesShiftsPointersAndWritesLiterals) {
  const std::vector<std::uint8_t> file = to_bytes(executable_2000());
  const std::vector<std::uint8_t> image = rebuild_original_2000(file, *static_image::read_nt_headers(file), test_recipe());

  const auto header = static_image::read_static_image_header(image);
  ASSERT_TRUE(header.has_value());
  EXPECT_TRUE(static_image::is_retail_layout(*header));
  const auto blocks = static_image::read_static_image_blocks(image, *header);
  ASSERT_EQ(blocks.status, static_image::BlockStatus::kOk);
  ASSERT_EQ(blocks.blocks.size(), 3u);
  const std::vector<std::string> expected = expected_sections();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(blocks.blocks[i].address, kSections[i].address);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks.blocks[i].data), blocks.blocks[i].size), expected[i])
        << "section " << i;
  }
}

TEST(Original2000Rebuild, RowsOutsideTheirRanges) {
  const std::string writes_outside = "2: the original 2000 recipe writes outside the canonical sections";
  const std::string reads_outside = "2: the original 2000 recipe reads outside Zalbo2.exe's data";
  struct Case {
    const char* what;
    Copy copy;
    std::string error;
  };
  // The straddling rows go past an end by two bytes: 0x51803E + 4 is 0x518042, while the section
  // ends at 0x518040. In the wrapping rows 0xFFFFFFFE + 4 becomes 2 in 32 bits, which a plain
  // comparison of end addresses would let through. The last row fills its section exactly and is
  // allowed.
  const std::vector<Case> cases = {
      {"destination straddles a section end", {0x518000 + 0x3E, 0x410000, 4}, writes_outside},
      {"destination in no section", {0x600000, 0x410000, 4}, writes_outside},
      {"destination wraps in 32 bits", {0xFFFFFFFEu, 0x410000, 4}, writes_outside},
      {"source in the code", {0x518000, 0x401000, 4}, reads_outside},
      {"source straddles a block end", {0x518000, 0x410000 + 62, 4}, reads_outside},
      {"source wraps in 32 bits", {0x518000, 0xFFFFFFFEu, 4}, reads_outside},
      {"whole sections", {0x518000, 0x410000, 0x40}, "(rebuilt)"},
  };
  for (const Case& c : cases) {
    const std::array<Copy, 1> copies = {c.copy};
    EXPECT_EQ(rebuild_error({kSections, copies, {}, {}, kBreakpoints}), c.error) << c.what;
  }
  // 0x52401F + 2 is 0x524021, one byte past the end of the second section.
  const std::array<Literal, 1> straddling = {{{0x524000 + 0x1F, 0, 2}}};
  EXPECT_EQ(rebuild_error({kSections, {}, straddling, kLiteralBytes, {}}), writes_outside);
  // The destination is fine, but offset 8 plus 2 bytes needs ten literal bytes and there are nine.
  const std::array<Literal, 1> past_bytes = {{{0x524000, 8, 2}}};
  EXPECT_EQ(rebuild_error({kSections, {}, past_bytes, kLiteralBytes, {}}),
            "2: the original 2000 recipe's literal bytes are too short");
}

TEST(Original2000Rebuild, RecognitionChecksTheRebuiltDigest) {
  const std::vector<std::uint8_t> file = to_bytes(executable_2000());
  const std::vector<std::uint8_t> image = rebuild_original_2000(file, *static_image::read_nt_headers(file), test_recipe());

  // The re-release digest belongs to another file, so the executable can be recognised only by the
  // 2000 digest set next.
  KnownBuilds builds = testing::builds_with_rerelease("not this one");
  builds.original_2000_digest = sha256_hex(file);
  builds.recipe = test_recipe();
  builds.rebuilt_image_digest = sha256_hex(image);
  EXPECT_EQ(recognise_build("Zalbo2.exe", file, builds), image);

  // File and recipe are unchanged, so the rebuild itself succeeds and the comparison of the
  // digests must refuse it.
  builds.rebuilt_image_digest = "another-digest";
  try {
    recognise_build("Zalbo2.exe", file, builds);
    // Without this line the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "accepted a rebuild with another digest";
  } catch (const RunnerFailure& failure) {
    EXPECT_EQ(failure.exit_code(), 2);
    EXPECT_EQ(std::string(failure.what()),
              "the data rebuilt from the original 2000 release's Zalbo2.exe is not the expected image (sha256 " +
                  sha256_hex(image) + ")");
  }
}

}  // namespace
}  // namespace plankrun::runner

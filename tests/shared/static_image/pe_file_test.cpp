/*
 * Checks how the headers of a Windows PE file are read from a byte vector. Each test builds a
 * small image with build_pe, changes or cuts it where needed, and passes the bytes to
 * read_nt_headers or section_headers. NT headers that do not fit give an empty optional, while a
 * section table that runs out gives fewer entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/static_image/pe_file.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::static_image {
namespace {

using testing::build_pe;
using testing::PeFile;
using testing::PeSection;
using testing::put_u32;
using testing::to_bytes;

TEST(PeFile, ReadsTheNtHeaderFields) {
  PeFile pe;
  pe.header_offset = 0x90;
  pe.time_stamp = 0x11223344;
  pe.image_base = 0x400000;
  pe.size_of_image = 0x25DE000;
  pe.sections = {PeSection{}, PeSection{}};
  const std::vector<std::uint8_t> file = to_bytes(build_pe(pe));

  const auto nt = read_nt_headers(file);
  ASSERT_TRUE(nt.has_value());
  EXPECT_EQ(nt->offset, 0x90u);
  EXPECT_TRUE(nt->has_signature);
  EXPECT_EQ(nt->section_count, 2);
  EXPECT_EQ(nt->time_stamp, 0x11223344u);
  EXPECT_EQ(nt->optional_header_size, 224);
  EXPECT_EQ(nt->image_base, 0x400000u);
  EXPECT_EQ(nt->size_of_image, 0x25DE000u);
  EXPECT_EQ(section_table_offset(*nt), 0x90u + 248u);
}

TEST(PeFile, RefusesWhatIsNoPeFile) {
  const std::string good = build_pe(PeFile{});
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string no_mz = good;
  no_mz[0] = 'Z';
  std::string zero_offset = good;
  // Bytes 60 to 63 hold the offset of the NT headers, so the writes at 60 move the place where the
  // reader looks. 0xFFFFFF80 is -128 when taken as a signed number.
  put_u32(zero_offset, 60, 0);
  std::string negative_offset = good;
  put_u32(negative_offset, 60, 0xFFFFFF80u);
  std::string huge_offset = good;
  put_u32(huge_offset, 60, 0x7FFFFFFFu);
  const std::vector<Case> cases = {
      {"63 bytes", good.substr(0, 63)},
      {"no MZ", no_mz},
      {"header offset 0", zero_offset},
      {"negative header offset", negative_offset},
      {"header offset past the end", huge_offset},
      {"one byte short of the NT headers", good.substr(0, 0x80 + 247)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(read_nt_headers(to_bytes(c.bytes)).has_value()) << c.what;
  }
  // The 248 bytes are the signature (4), the file header (20) and the optional header (224).
  // Exactly that many are enough; 247 are refused above.
  EXPECT_TRUE(read_nt_headers(to_bytes(good.substr(0, 0x80 + 248))).has_value());
}

TEST(PeFile, ReportsAMissingSignature) {
  std::string bytes = build_pe(PeFile{});
  // A wrong signature byte does not make the read fail. It only clears has_signature, so a caller
  // has to test that flag itself.
  bytes[0x80 + 2] = 'X';
  const auto nt = read_nt_headers(to_bytes(bytes));
  ASSERT_TRUE(nt.has_value());
  EXPECT_FALSE(nt->has_signature);
}

TEST(PeFile, SectionHeadersStopAtTheEndOfTheFile) {
  PeFile pe;
  PeSection first;
  first.virtual_address = 0x1000;
  first.virtual_size = 0x10;
  first.characteristics = 0x40;
  first.raw = std::string(0x10, 'a');
  PeSection second = first;
  second.virtual_address = 0x2000;
  pe.sections = {first, second};
  const std::string bytes = build_pe(pe);
  const std::uint64_t table = 0x80 + 248;

  const auto both = section_headers(to_bytes(bytes), table, 2);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].virtual_address, 0x2000u);
  EXPECT_EQ(both[1].virtual_size, 0x10u);
  EXPECT_EQ(both[1].size_of_raw_data, 0x10u);
  // Raw data starts after two 40-byte headers, and the first section's 0x10 bytes come before the
  // second's.
  EXPECT_EQ(both[1].pointer_to_raw_data, table + 80 + 0x10);
  EXPECT_EQ(both[1].characteristics, 0x40u);

  // The second header is one byte short: only the first is taken.
  EXPECT_EQ(section_headers(to_bytes(bytes.substr(0, table + 79)), table, 2).size(), 1u);
  // A count far beyond the file, or a table offset beyond it, reads nothing outside.
  EXPECT_EQ(section_headers(to_bytes(bytes), table, 0xFFFF).size(), 2u);
  // Adding one 40-byte header to this offset wraps in 64 bits to 24, which would look like a place
  // inside the file.
  EXPECT_TRUE(section_headers(to_bytes(bytes), 0xFFFFFFFFFFFFFFF0ull, 3).empty());
}

}  // namespace
}  // namespace plankrun::static_image

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/static_image/data_sections.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::static_image {
namespace {

using testing::build_pe;
using testing::PeFile;
using testing::PeSection;
using testing::to_bytes;

PeSection section(std::uint32_t address, std::uint32_t virtual_size, std::string raw,
                  std::uint32_t characteristics = 0xC0000040) {
  PeSection s;
  s.virtual_address = address;
  s.virtual_size = virtual_size;
  s.raw = std::move(raw);
  s.characteristics = characteristics;
  return s;
}

std::vector<Part> sections_of(const std::vector<std::uint8_t>& file) {
  const auto nt = read_nt_headers(file);
  EXPECT_TRUE(nt.has_value());
  return nt ? data_sections(file, *nt) : std::vector<Part>{};
}

TEST(DataSections, TakesEveryNonCodeSectionAtItsGuestAddress) {
  PeFile pe;
  pe.image_base = 0x10000000;  // the blocks use the retail base, not this field
  pe.sections = {
      section(0x1000, 0x4, "code", testing::kPeCodeSection),
      section(0x2000, 0x100, std::string(0x200, 'd')),  // virtual size is the smaller
      section(0x3000, 0x300, std::string(0x200, 'r')),  // raw size is the smaller
      section(0x4000, 0x80, ""),                        // uninitialised data only
      section(0xFFD00000, 0x2, "zz"),                   // the 32-bit sum wraps
  };
  const std::vector<std::uint8_t> file = to_bytes(build_pe(pe));
  const std::vector<Part> parts = sections_of(file);

  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].address, 0x402000u);
  EXPECT_EQ(parts[0].size, 0x100u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(parts[0].data), 3), "ddd");
  EXPECT_EQ(parts[1].address, 0x403000u);
  EXPECT_EQ(parts[1].size, 0x200u);
  EXPECT_EQ(parts[1].data[0x1FF], 'r');
  EXPECT_EQ(parts[2].address, 0x404000u);
  EXPECT_EQ(parts[2].size, 0u);
  EXPECT_EQ(parts[3].address, 0x00100000u);
  EXPECT_EQ(parts[3].size, 2u);
}

TEST(DataSections, LeavesOutSectionsWhoseBytesRunPastTheFile) {
  PeFile pe;
  PeSection past_end = section(0x2000, 0x40, std::string(0x10, 'p'));
  past_end.raw_size = 0x40;  // more raw bytes than the rest of the file holds
  PeSection hostile = section(0x3000, 0x10, "");
  hostile.raw_size = 0x10;
  hostile.raw_pointer = 0xFFFFFFF8u;  // pointer + length wraps in 32 bits
  pe.sections = {section(0x1000, 0x4, "abcd"), past_end, hostile, section(0x5000, 0x8, "12345678")};
  const std::vector<std::uint8_t> file = to_bytes(build_pe(pe));

  const std::vector<Part> parts = sections_of(file);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].address, 0x401000u);
  EXPECT_EQ(parts[1].address, 0x405000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(parts[1].data), parts[1].size), "12345678");

  // Cut the file inside the last section: it is left out as well.
  const std::vector<std::uint8_t> cut(file.begin(), file.end() - 1);
  const std::vector<Part> cut_parts = sections_of(cut);
  ASSERT_EQ(cut_parts.size(), 1u);
  EXPECT_EQ(cut_parts[0].address, 0x401000u);
}

TEST(DataSections, SectionTableCutShortYieldsTheWholeHeadersOnly) {
  PeFile pe;
  PeSection first = section(0x1000, 0x4, "");
  first.raw_pointer = 0x10;  // inside the part of the file that is kept
  pe.sections = {first, section(0x2000, 0x4, "")};
  const std::string bytes = build_pe(pe);
  // Keep the NT headers and one and a half section headers.
  const std::vector<std::uint8_t> file = to_bytes(bytes.substr(0, 0x80 + 248 + 60));
  const auto parts = sections_of(file);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].address, 0x401000u);
  EXPECT_EQ(parts[0].size, 0u);
}

}  // namespace
}  // namespace plankrun::static_image

/*
 * Checks the static image format in both directions: static_image_of turns a list of parts into
 * bytes, and the reader functions take them apart again. An image is a 24-byte header, a table
 * with an address and a length for each block, then the block data without gaps. Reading goes in
 * steps: the magic, the header, then the blocks, for which the parsed header is needed. Whether
 * the layout is the retail one and whether a block lies inside the retail image are separate
 * questions that the header and block reads do not answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/retail_build/retail_build.h"
#include "shared/static_image/static_image_reader.h"
#include "shared/static_image/static_image_writer.h"
#include "tests/support/byte_fields.h"

namespace plankrun::static_image {
namespace {

using testing::put_u32;
using testing::to_bytes;
using testing::to_string;

// Builds the expected header by hand, independently of the writer: the magic at 0, then 32-bit
// fields at 4, 8, 12, 16 and 20, the last being the block count. Tests below patch fields by these
// offsets.
std::string header_bytes(std::uint32_t block_count) {
  std::string out = "PNSD";
  testing::append_u32(out, 1);
  testing::append_u32(out, 0x400000);
  testing::append_u32(out, retail_build::kTimeStamp);
  testing::append_u32(out, 0x25DE000);
  testing::append_u32(out, block_count);
  return out;
}

TEST(StaticImageWriter, HeaderTableThenDataInBlockOrder) {
  const std::string first = "abc";
  const std::string second = "12345";
  const std::vector<Part> parts = {
      {0x518000, reinterpret_cast<const std::uint8_t*>(first.data()), 3},
      {0x524000, reinterpret_cast<const std::uint8_t*>(second.data()), 5},
  };
  std::string expected = header_bytes(2);
  testing::append_u32(expected, 0x518000);
  testing::append_u32(expected, 3);
  testing::append_u32(expected, 0x524000);
  testing::append_u32(expected, 5);
  expected += "abc12345";

  const std::string image = to_string(static_image_of(parts));
  // 24 header bytes, two table entries of 8 and 3 + 5 data bytes make 48. The second block's data
  // therefore starts at 24 + 16 + 3 = 43.
  EXPECT_EQ(image.size(), 48u);
  EXPECT_EQ(image, expected);
  EXPECT_EQ(image.substr(43), "12345");
}

TEST(StaticImageWriter, NoBlocksGiveTheBareHeader) {
  EXPECT_EQ(to_string(static_image_of({})), header_bytes(0));
}

TEST(StaticImageReader, ReadsBackWhatTheWriterWrote) {
  const std::string a = "xyz";
  const std::vector<Part> parts = {
      {0x400000, reinterpret_cast<const std::uint8_t*>(a.data()), 3},
      {0x401000, nullptr, 0},
      {0x402000, reinterpret_cast<const std::uint8_t*>(a.data()) + 1, 2},
  };
  const std::vector<std::uint8_t> image = static_image_of(parts);

  ASSERT_TRUE(has_static_image_magic(image));
  const auto header = read_static_image_header(image);
  ASSERT_TRUE(header.has_value());
  EXPECT_TRUE(is_retail_layout(*header));
  EXPECT_EQ(header->block_count, 3u);
  const StaticImageBlocks blocks = read_static_image_blocks(image, *header);
  ASSERT_EQ(blocks.status, BlockStatus::kOk);
  ASSERT_EQ(blocks.blocks.size(), 3u);
  EXPECT_EQ(blocks.blocks[0].address, 0x400000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks.blocks[0].data), 3), "xyz");
  EXPECT_EQ(blocks.blocks[1].size, 0u);
  EXPECT_EQ(blocks.blocks[2].address, 0x402000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks.blocks[2].data), 2), "yz");
  // The block points into the image and is no copy, so the image must outlive the blocks. Its
  // offset is 24 for the header, 24 for three table entries and 3 for the first block.
  EXPECT_EQ(blocks.blocks[2].data, image.data() + 24 + 24 + 3);
}

TEST(StaticImageReader, MalformedFiles) {
  std::string one_block = header_bytes(1);
  testing::append_u32(one_block, 0x400000);
  testing::append_u32(one_block, 4);
  one_block += "data";

  std::string huge_count = header_bytes(0xFFFFFFFFu);
  std::string huge_length = one_block;
  // Offset 28 is the length field of the first table entry, 4 bytes after its address at 24.
  put_u32(huge_length, 28, 0xFFFFFFFFu);

  struct Case {
    const char* what;
    std::string bytes;
    BlockStatus status;
  };
  // With one block the table ends at 32 and the data at 36, so cuts to 31 and 35 bytes each miss
  // by one. The huge count and length must not wrap when they are turned into sizes.
  const std::vector<Case> cases = {
      {"table one byte short", one_block.substr(0, 31), BlockStatus::kTableTruncated},
      {"block count beyond the file", huge_count, BlockStatus::kTableTruncated},
      {"data one byte short", one_block.substr(0, 35), BlockStatus::kDataTruncated},
      {"block length beyond the file", huge_length, BlockStatus::kDataTruncated},
      {"whole", one_block, BlockStatus::kOk},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> file = to_bytes(c.bytes);
    const auto header = read_static_image_header(file);
    ASSERT_TRUE(header.has_value()) << c.what;
    const StaticImageBlocks blocks = read_static_image_blocks(file, *header);
    EXPECT_EQ(blocks.status, c.status) << c.what;
    // A truncated file gives no blocks at all, not the ones read before the fault.
    EXPECT_EQ(blocks.blocks.size(), c.status == BlockStatus::kOk ? 1u : 0u) << c.what;
  }
}

TEST(StaticImageReader, HeaderChecks) {
  EXPECT_FALSE(has_static_image_magic(to_bytes("PNS")));
  EXPECT_FALSE(has_static_image_magic(to_bytes("MZ\x90\x00")));
  EXPECT_TRUE(has_static_image_magic(to_bytes("PNSD")));
  EXPECT_FALSE(read_static_image_header(to_bytes(header_bytes(0).substr(0, 23))).has_value());
  EXPECT_FALSE(read_static_image_header(to_bytes("XNSD" + header_bytes(0).substr(4))).has_value());

  struct Case {
    std::size_t offset;
    std::uint32_t value;
  };
  // Changing any one of these four fields still leaves a readable header, but one that
  // is_retail_layout refuses.
  const std::vector<Case> changed = {{4, 2}, {8, 0x10000000}, {12, retail_build::kTimeStamp + 1}, {16, 0x25DF000}};
  for (const Case& c : changed) {
    std::string bytes = header_bytes(0);
    put_u32(bytes, c.offset, c.value);
    const auto header = read_static_image_header(to_bytes(bytes));
    ASSERT_TRUE(header.has_value());
    EXPECT_FALSE(is_retail_layout(*header)) << "field at " << c.offset;
  }
}

TEST(StaticImageReader, BlocksMustLieInsideTheRetailImage) {
  const std::uint32_t end = 0x400000 + 0x25DE000;
  EXPECT_TRUE(inside_retail_image({0x400000, nullptr, 0x10}));
  EXPECT_TRUE(inside_retail_image({end - 0x10, nullptr, 0x10}));
  // The end address 0x29DE000 is itself outside the image, yet an empty block may sit there
  // because it covers no byte.
  EXPECT_TRUE(inside_retail_image({end, nullptr, 0}));
  EXPECT_FALSE(inside_retail_image({0x3FFFFF, nullptr, 1}));
  EXPECT_FALSE(inside_retail_image({end - 0x10, nullptr, 0x11}));
  // In 32 bits this block's end wraps to 0x10, which is below the image end, so comparing the
  // wrapped end alone would let it through.
  EXPECT_FALSE(inside_retail_image({0xFFFFFFF0u, nullptr, 0x20}));
}

}  // namespace
}  // namespace plankrun::static_image

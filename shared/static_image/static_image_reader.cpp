/*
 * Takes a static image file apart in stages: magic, fixed header, block table, then the data the
 * table describes. Blocks are views into the caller's buffer, so that buffer must outlive them.
 * Layout and address range are separate predicates that the block reader does not call.
 */
#include "shared/static_image/static_image_reader.h"

#include <algorithm>
#include <utility>

#include "shared/retail_build/retail_build.h"
#include "shared/static_image/static_image_format.h"

namespace plankrun::static_image {

bool has_static_image_magic(ByteView file) {
  return file.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), file.begin());
}

std::optional<StaticImageHeader> read_static_image_header(ByteView file) {
  if (!has_static_image_magic(file) || file.size() < kHeaderSize) return std::nullopt;
  StaticImageHeader header;
  header.version = *read_u32(file, 4);
  header.image_base = *read_u32(file, 8);
  header.time_stamp = *read_u32(file, 12);
  header.size_of_image = *read_u32(file, 16);
  header.block_count = *read_u32(file, 20);
  return header;
}

bool is_retail_layout(const StaticImageHeader& header) {
  return header.version == kVersion && header.image_base == retail_build::kImageBase &&
         header.time_stamp == retail_build::kTimeStamp && header.size_of_image == retail_build::kSizeOfImage;
}

StaticImageBlocks read_static_image_blocks(ByteView file, const StaticImageHeader& header) {
  StaticImageBlocks result;
  const std::uint64_t table_size = kBlockRecordSize * header.block_count;
  // Checked before the reserve below, so a corrupt count cannot ask for more entries than the file
  // has table bytes for.
  if (!fits(file, kHeaderSize, table_size)) {
    result.status = BlockStatus::kTableTruncated;
    return result;
  }
  // Data offsets are not stored but summed from the sizes: two blocks of 100 and 50 bytes have
  // their table at 24 to 39 and data at 40 and 140.
  std::uint64_t data_offset = kHeaderSize + table_size;
  std::vector<Part> blocks;
  blocks.reserve(header.block_count);
  for (std::uint64_t i = 0; i < header.block_count; ++i) {
    Part block;
    block.address = *read_u32(file, kHeaderSize + kBlockRecordSize * i);
    block.size = *read_u32(file, kHeaderSize + kBlockRecordSize * i + 4);
    if (!fits(file, data_offset, block.size)) {
      result.status = BlockStatus::kDataTruncated;
      // The blocks gathered so far stay in the local vector, so the caller gets none.
      return result;
    }
    block.data = file.data() + data_offset;
    data_offset += block.size;
    blocks.push_back(block);
  }
  result.blocks = std::move(blocks);
  return result;
}

bool inside_retail_image(const Part& block) {
  // In 64 bits, address 0xFFFFFFF0 plus size 0x20 stays above the image end instead of wrapping to
  // 0x10.
  const std::uint64_t end = static_cast<std::uint64_t>(block.address) + block.size;
  return block.address >= retail_build::kImageBase &&
         end <= static_cast<std::uint64_t>(retail_build::kImageBase) + retail_build::kSizeOfImage;
}

}  // namespace plankrun::static_image

#pragma once
// The reader of the static image file. It only takes the file apart; what a
// program accepts (the header values, where blocks may lie) is checked with
// the predicates below, in the order each program reports its errors.

#include <cstdint>
#include <optional>
#include <vector>

#include "shared/static_image/little_endian.h"
#include "shared/static_image/part.h"

namespace plankrun::static_image {

struct StaticImageHeader {
  std::uint32_t version = 0;
  std::uint32_t image_base = 0;
  std::uint32_t time_stamp = 0;
  std::uint32_t size_of_image = 0;
  std::uint32_t block_count = 0;
};

// True when the file begins with "PNSD" (it is then no executable).
bool has_static_image_magic(ByteView file);

// The header, or none when the file lacks the magic or is shorter than the
// 24-byte header.
std::optional<StaticImageHeader> read_static_image_header(ByteView file);

// True when the header carries version 1 and the targeted retail build's
// image base, time stamp and size of image.
bool is_retail_layout(const StaticImageHeader& header);

enum class BlockStatus {
  kOk,
  kTableTruncated,  // the block table runs past the end of the file
  kDataTruncated,   // a block's bytes run past the end of the file
};

struct StaticImageBlocks {
  BlockStatus status = BlockStatus::kOk;
  std::vector<Part> blocks;  // every block when the status is kOk, else none
};

// The blocks of the table that follows `header`, pointing into `file`.
StaticImageBlocks read_static_image_blocks(ByteView file, const StaticImageHeader& header);

// True when the block lies inside the targeted retail image: it starts at or
// above the image base and ends at or below the image base plus the size of
// image.
bool inside_retail_image(const Part& block);

}  // namespace plankrun::static_image

// The static image reader and writer: what was read, written and read again
// is the same, and a file in the writer's own form is written back byte for
// byte.

#include <algorithm>

#include "fuzz/fuzz_check.h"
#include "shared/static_image/static_image_reader.h"
#include "shared/static_image/static_image_writer.h"

namespace image = plankrun::static_image;

namespace {

bool same_blocks(const std::vector<image::Part>& a, const std::vector<image::Part>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const image::Part& x, const image::Part& y) {
    return x.address == y.address && x.size == y.size && std::equal(x.data, x.data + x.size, y.data);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const image::ByteView file(data, size);
  const auto header = image::read_static_image_header(file);
  if (!header) return 0;
  const image::StaticImageBlocks blocks = image::read_static_image_blocks(file, *header);
  if (blocks.status != image::BlockStatus::kOk) return 0;
  for (const image::Part& block : blocks.blocks) image::inside_retail_image(block);

  const std::vector<std::uint8_t> written = image::static_image_of(blocks.blocks);
  const auto again = image::read_static_image_header(written);
  FUZZ_REQUIRE(again && image::is_retail_layout(*again) && again->block_count == header->block_count);
  const image::StaticImageBlocks reread = image::read_static_image_blocks(written, *again);
  FUZZ_REQUIRE(reread.status == image::BlockStatus::kOk);
  FUZZ_REQUIRE(same_blocks(blocks.blocks, reread.blocks));
  if (image::is_retail_layout(*header) && written.size() <= size) {
    FUZZ_REQUIRE(std::equal(written.begin(), written.end(), data));
  }
  return 0;
}

/*
 * Serialises blocks into one buffer: header, table, then data. The reader derives data positions
 * from the table's order, so both loops over the parts must run in the same order.
 */
#include "shared/static_image/static_image_writer.h"

#include "shared/retail_build/retail_build.h"
#include "shared/static_image/little_endian.h"
#include "shared/static_image/static_image_format.h"

namespace plankrun::static_image {

std::vector<std::uint8_t> static_image_of(std::span<const Part> parts) {
  std::uint64_t data_size = 0;
  for (const Part& part : parts) data_size += part.size;

  std::vector<std::uint8_t> image;
  // Reserving the exact final size avoids regrowth while appending.
  image.reserve(kHeaderSize + kBlockRecordSize * parts.size() + data_size);
  for (const char c : kMagic) image.push_back(static_cast<std::uint8_t>(c));
  append_u32(image, kVersion);
  append_u32(image, retail_build::kImageBase);
  append_u32(image, retail_build::kTimeStamp);
  append_u32(image, retail_build::kSizeOfImage);
  append_u32(image, static_cast<std::uint32_t>(parts.size()));
  for (const Part& part : parts) {
    append_u32(image, part.address);
    append_u32(image, part.size);
  }
  for (const Part& part : parts) {
    // An empty part may carry a null data pointer; its table entry is still written.
    if (part.size != 0) image.insert(image.end(), part.data, part.data + part.size);
  }
  return image;
}

}  // namespace plankrun::static_image

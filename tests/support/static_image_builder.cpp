/*
 * Puts the same blocks into two forms, a static image file and the sections of a PE file, both
 * tied to the retail image base. Blocks keep the order given and are neither sorted nor checked
 * for overlap.
 */
#include "tests/support/static_image_builder.h"

#include "shared/retail_build/retail_build.h"
#include "tests/support/byte_fields.h"
#include "tests/support/pe_builder.h"

namespace plankrun::testing {

namespace {

constexpr std::uint32_t kImageBase = retail_build::kImageBase;

}  // namespace

std::string build_static_image(const std::vector<ImageBlock>& blocks) {
  std::string out = "PNSD";
  append_u32(out, 1);           // version
  append_u32(out, kImageBase);  // image base
  append_u32(out, retail_build::kTimeStamp);
  append_u32(out, retail_build::kSizeOfImage);
  append_u32(out, static_cast<std::uint32_t>(blocks.size()));
  for (const ImageBlock& block : blocks) {
    append_u32(out, block.address);
    append_u32(out, static_cast<std::uint32_t>(block.bytes.size()));
  }
  // The bytes follow the whole table, for two blocks from offset 24 + 2 * 8 = 40. No offsets are
  // stored, so a block's place follows from the sizes before it.
  for (const ImageBlock& block : blocks) out += block.bytes;
  return out;
}

void add_blocks_as_sections(PeFile& file, const std::vector<ImageBlock>& blocks) {
  for (const ImageBlock& block : blocks) {
    PeSection section;
    // The address must not lie below the image base, or the unsigned difference wraps.
    section.virtual_address = block.address - kImageBase;
    section.virtual_size = static_cast<std::uint32_t>(block.bytes.size());
    section.raw = block.bytes;
    file.sections.push_back(section);
  }
}

}  // namespace plankrun::testing

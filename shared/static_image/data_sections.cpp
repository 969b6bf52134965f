/*
 * Turns the non-code sections of a PE file into address-tagged views of the file's bytes, without
 * copying.
 */
#include "shared/static_image/data_sections.h"

#include <algorithm>

#include "shared/retail_build/retail_build.h"

namespace plankrun::static_image {

std::vector<Part> data_sections(ByteView file, const NtHeaders& nt) {
  std::vector<Part> parts;
  for (const SectionHeader& section : section_headers(file, nt)) {
    if ((section.characteristics & kCodeSectionFlag) != 0) continue;
    // Virtual 0x5000 with raw 0x200 gives 0x200, as the file holds no more; virtual 0x1234 with
    // raw 0x1400 drops the padding.
    const std::uint32_t length = std::min(section.virtual_size, section.size_of_raw_data);
    if (!fits(file, section.pointer_to_raw_data, length)) continue;
    Part part;
    part.address = retail_build::kImageBase + section.virtual_address;
    part.data = file.data() + section.pointer_to_raw_data;
    part.size = length;
    parts.push_back(part);
  }
  return parts;
}

}  // namespace plankrun::static_image

#pragma once
// The static data of a PE file: its sections other than code, as blocks at
// their guest addresses.

#include <vector>

#include "shared/static_image/little_endian.h"
#include "shared/static_image/part.h"
#include "shared/static_image/pe_file.h"

namespace plankrun::static_image {

// Over the section headers in table order: a code section (flag 0x20) is
// skipped; a block takes the smaller of the virtual size and the raw size,
// starts at the raw data and lies at the retail image base plus the virtual
// address (32-bit sum); a section whose bytes run past the end of the file is
// skipped silently. The blocks point into `file`.
std::vector<Part> data_sections(ByteView file, const NtHeaders& nt);

}  // namespace plankrun::static_image

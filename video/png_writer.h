#pragma once
// Writes 8-bit RGB or RGBA pixel rows as a PNG file; the screenshot writer
// uses it with 3 channels, the texture dump with 4.

#include <cstdint>

#include "shared/whole_file/whole_file.h"

namespace plankrun::video {

// `pixels`: `height` rows of width * channels bytes, top row first, without
// padding. Refused (false, nothing written) unless channels is 3 or 4 and both
// sizes are at least 1. The file is written beside the target as
// "<path>.tmp" and then put in its place, so an existing file is replaced only
// by a complete new one and no temporary file is left behind; `flush` says
// whether that waits for the disk (files::replace_with). True when the file
// stands complete under `path`.
bool standalone_write_png(const char* path, std::int32_t width, std::int32_t height, std::int32_t channels,
                          const std::uint8_t* pixels, files::Flush flush = files::Flush::kToDisk);

}  // namespace plankrun::video

#pragma once
// Recognises the retail executable the user supplied and turns it into the
// static image, or refuses it.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/known_builds.h"
#include "shared/static_image/little_endian.h"

namespace plankrun::runner {

// The static image for the executable `file` (read whole from `path`): the
// re-release's own data sections, or the 2000 release's data rebuilt by the
// recipe and checked against its digest. Anything else throws RunnerFailure
// with exit code 2 (1 when SHA-256 is not available). Nothing is written.
std::vector<std::uint8_t> recognise_build(const std::string& path, static_image::ByteView file,
                                          const KnownBuilds& builds);

}  // namespace plankrun::runner

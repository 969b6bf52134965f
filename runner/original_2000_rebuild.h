#pragma once
// Rebuilds the original 2000 release's static data in the targeted
// re-release's layout, by the recipe.

#include <cstdint>
#include <vector>

#include "runner/known_builds.h"
#include "shared/static_image/little_endian.h"
#include "shared/static_image/pe_file.h"

namespace plankrun::runner {

// The static image of the canonical sections filled by the recipe from the
// 2000 executable's data sections: copies (with their pointers shifted), then
// literals; untouched bytes stay zero. Throws RunnerFailure (exit code 2)
// when a recipe row writes outside the canonical sections or reads outside
// the executable's data. The digest of the result is checked by the caller.
std::vector<std::uint8_t> rebuild_original_2000(static_image::ByteView file, const static_image::NtHeaders& nt,
                                                const Recipe& recipe);

}  // namespace plankrun::runner

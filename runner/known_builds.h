#pragma once
// The retail builds the runner recognises, by digest, and the recipe that
// rebuilds the original 2000 release's data in the targeted layout. The
// program uses the built-in values; tests hand their own to the stages.

#include <cstdint>
#include <span>
#include <string>

#include "shared/retail_build/original_2000.h"

namespace plankrun::runner {

struct Recipe {
  std::span<const original_2000::Section> sections;
  std::span<const original_2000::Copy> copies;
  std::span<const original_2000::Literal> literals;
  std::span<const std::uint8_t> literal_bytes;
  std::span<const original_2000::Breakpoint> breakpoints;  // sorted by start
};

struct KnownBuilds {
  std::string rerelease_digest;      // the targeted re-release, used as it is
  std::string original_2000_digest;  // the unprotected 2000 release, rebuilt
  std::string protected_2000_digest;  // the copy-protected 2000 disc, refused
  std::string rebuilt_image_digest;  // what the rebuild must produce
  Recipe recipe;
};

// The values of shared/retail_build.
KnownBuilds built_in_builds();

}  // namespace plankrun::runner

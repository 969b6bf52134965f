#pragma once
// Where the upscaled texture pack stands, read from the disk in one call:
// upscaler and models, the census, the dumped and the upscaled pictures and
// the pack's stamp.

#include <cstdint>
#include <filesystem>

#include "launcher/texture/upscale/inputs.h"

namespace bowlside2::upscale_setup {

struct SetupState {
  bool tool = false;                // the upscaler program is there
  bool models = false;              // every model file the options need is there
  bool census_done = false;         // the census stamp matches the census table
  std::int32_t dumped = 0;          // PNG files in the dump folder
  std::int32_t upscaled = 0;        // PNG files in the pack folder
  std::uint64_t upscaled_bytes = 0; // their total size
  bool stamped = false;             // the pack folder holds "stamp.txt"
};

// The census stamp's file name in the dump folder.
inline constexpr const char* kCensusStamp = "census.done";

SetupState state(const std::filesystem::path& upscaler, const std::filesystem::path& dump,
                 const std::filesystem::path& upscaled, const upscale::Options& options);

// The entries directly in `folder` whose extension is exactly ".png"; their
// sizes are added to `bytes` when it is given. A missing folder gives 0.
std::int32_t count_pngs(const std::filesystem::path& folder, std::uint64_t* bytes = nullptr);

}  // namespace bowlside2::upscale_setup

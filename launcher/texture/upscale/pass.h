#pragma once
// The upscale pass: makes or completes the upscaled texture pack from the
// dumped textures, world textures first, then 2D textures, in batches. A
// picture already in the pack under the same stamp counts as done, so a pass
// that stopped half-way continues where it stopped. Pictures are removed only
// from a folder an upscale stamped: any other folder holding key-named
// pictures or a stamp of its own is refused and left as it is.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "launcher/texture/upscale/inputs.h"
#include "launcher/texture/upscale/model_runner.h"

namespace bowlside2::upscale {

// The failure texts a report keeps; later failures are only counted.
inline constexpr std::size_t kKeptErrors = 20;

struct Report {
  std::int32_t in_table = 0;     // class table rows considered (after the key filter)
  std::int32_t to_upscale = 0;   // textures handed to batches
  std::int32_t done_before = 0;  // textures whose pack picture existed already
  std::int32_t world_under = 0;  // world textures under `min_world`
  std::int32_t not_dumped = 0;   // textures without an index row or a dumped picture
  std::int32_t left_out = 0;     // textures whose class's model is "none"
  std::int32_t written = 0;      // pack pictures written
  std::int32_t failed = 0;       // textures not made, and failures that stopped the pass
  std::uint64_t bytes = 0;       // the written pictures' file sizes
  bool cancelled = false;
  bool stopped = false;             // a failure stopped the pass before any texture; its text is the first error
  std::vector<std::string> errors;  // the first `kKeptErrors` failure texts

  // Counts one failure, keeping its text while there is room.
  void fail(std::string text);
  // Counts the failure that stops the pass before any texture is made.
  void stop(std::string text);
};

using Log = std::function<void(const std::string& line)>;
using PassProgress = std::function<void(std::int32_t done, std::int32_t total)>;

// Runs the pass over the dump folder `dump` (its "index.tsv" and one picture
// per key) and the class table `table` into the pack folder `out`. `log` must
// be set; `cancel` and `progress` may be empty.
Report run(const std::filesystem::path& dump, const std::filesystem::path& table, const std::filesystem::path& out,
           const Options& options, const std::string& tool_text, const ModelRunner& runner, const Log& log,
           const std::atomic<bool>* cancel, const PassProgress& progress);

}  // namespace bowlside2::upscale

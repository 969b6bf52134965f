#pragma once
// The upscale job: from a prepared game installation to an upscaled texture
// pack in up to three steps, in this order: download (the upscaler and the
// chosen models), census (scripted runs of the game that dump every texture
// they meet) and upscale (the true-colour pack, then the upscale pass). Each
// step skips what is done already, so a job that stopped continues where it
// stopped when started again.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "launcher/texture/upscale/inputs.h"
#include "shared/layout/layout.h"

namespace bowlside2 {

// Shared with the thread that watches the job; each field on its own.
struct UpscaleProgress {
  std::atomic<std::int32_t> step{0};  // 1 download, 2 census, 3 upscale
  std::atomic<std::int64_t> done{0};  // bytes, census runs or textures of this step
  std::atomic<std::int64_t> total{0};
  std::atomic<bool> cancel{false};    // set by the watcher; the job only reads it
};

struct UpscaleSteps {
  bool download = true;
  bool census = true;
  bool upscale = true;
};

using JobLog = std::function<void(const std::string& line)>;

// Runs the chosen steps; true when each ended well, else false with `error`
// saying why. Every log line also goes, time-stamped, to the logs folder's
// "upscale.txt". Blocks until the job ends.
bool run_upscale_task(const plankrun::layout::Layout& layout, const std::filesystem::path& game,
                      const upscale::Options& options, int census_workers, const JobLog& log,
                      UpscaleProgress& progress, std::string& error, const UpscaleSteps& steps);

// Half the machine's hardware threads, at most 6, at least 1.
int census_workers_for_machine();

}  // namespace bowlside2

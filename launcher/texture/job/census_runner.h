#pragma once
// The census step: the census table's runs as separate game processes
// without a window, several at a time, each into a folder of its own; then
// their dumps merged into the texture dump folder and the census stamped as
// done. A run that finished well leaves "done.txt" and is not run again.

#include <filesystem>
#include <string>

#include "launcher/texture/job/upscale_task.h"
#include "shared/layout/layout.h"

namespace bowlside2 {

// The game process and library the census runs, in the build folder.
inline constexpr const char* kCensusProgram = "plankrun_spike";
inline constexpr const char* kCensusLibrary = "plankrun_standalone.so";

// True when the census is done (now or already); runs that failed still
// give true, unstamped. False with one sentence in `error` when the census
// cannot run, was cancelled or its dumps could not be merged.
bool run_census(const plankrun::layout::Layout& layout, const std::filesystem::path& game,
                const upscale::Options& options, int workers, const JobLog& log, UpscaleProgress& progress,
                std::string& error);

}  // namespace bowlside2

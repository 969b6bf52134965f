/*
 * Runs the chosen steps one after another on the calling thread and turns their ends into one bool
 * and one error sentence. run_upscale_task puts a JobLogFile in front of the caller's log, then
 * calls download_all, run_census and upscale_step, and stops at the first that fails. upscale_step
 * makes sure of the class table, lets prefer_true_colour adjust its copy of the options and starts
 * the pass. UpscaleProgress links the job to its watcher: counts go out through it, the cancel
 * flag comes in.
 */
#include "launcher/texture/job/upscale_task.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "launcher/texture/job/census_runner.h"
#include "launcher/texture/job/download_step.h"
#include "launcher/texture/job/job_log.h"
#include "launcher/texture/setup/class_table.h"
#include "launcher/texture/setup/downloads.h"
#include "launcher/texture/true_colour/true_colour.h"
#include "launcher/texture/upscale/pass.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {
namespace {

using Clock = std::chrono::steady_clock;

std::uint64_t mebibytes(std::uint64_t bytes) { return (bytes + 524288) >> 20; }

// The true-colour pack, brought up to date when the game has 24-bit
// bitmaps; the options then prefer its pictures. Never fails the job.
void prefer_true_colour(const plankrun::layout::Layout& layout, upscale::Options& options, const JobLog& log) {
  std::error_code ignored;
  // A directory already chosen is respected, and a game without a "newtex" folder has no pack to
  // build.
  if (!options.true_colour_dir.empty() || !std::filesystem::is_directory(layout.package_data() / "newtex", ignored)) {
    return;
  }
  if (!true_colour::is_current(layout.package_data(), layout.true_colour())) {
    log("true colour: reading the 24-bit bitmaps of " + utf8_of(layout.package_data()));
    const true_colour::Result result = true_colour::build(layout.package_data(), layout.true_colour());
    log("true colour: " + std::to_string(result.written) + " written, " + std::to_string(result.kept) +
        " there already, " + std::to_string(result.failed) + " failed");
  }
  // Asked again because a build may not have made the pack current; the directory then stays empty
  // and the job goes on without it.
  if (true_colour::is_current(layout.package_data(), layout.true_colour())) {
    options.true_colour_dir = layout.true_colour();
  }
}

// `failed` leaves the closing "stopped" line to run_upscale_task; `failed_and_logged` has written
// its own, so a second one must not follow.
enum class StepEnd { ok, failed, failed_and_logged };

// The upscale step; with `error` set when it did not end well.
StepEnd upscale_step(const plankrun::layout::Layout& layout, const upscale::Options& chosen, const JobLog& log,
                  UpscaleProgress& progress, Clock::time_point start, std::string& error) {
  // Clears the counts of the step before; the total stays 0 until the pass first reports, so a
  // watcher must cope with 0.
  progress.step = 3;
  progress.done = 0;
  progress.total = 0;
  const std::filesystem::path table = layout.upscaler() / upscale_setup::kClassTableFile;
  // A table already there is the user's (or an earlier run's) and is kept:
  // the built-in one replaces only a missing table.
  if (!upscale_setup::write_class_table_if_missing(table, error)) return StepEnd::failed;
  upscale::Options options = chosen;
  prefer_true_colour(layout, options, log);
  log("upscale: world " + options.model_3d + ", 2d " + options.model_2d + ", scale " +
      std::to_string(options.scale) + " into " + utf8_of(layout.upscaled()));
  const std::filesystem::path program = layout.upscaler() / upscale_setup::kProgramFile;
  const upscale::Report report = upscale::run(
      layout.texture_dump(), table, layout.upscaled(), options, upscaler_stamp_name(program),
      upscaler_model_runner(program, layout.upscaler() / "models", &progress.cancel), log, &progress.cancel,
      [&progress](std::int32_t done, std::int32_t total) {
        // The total goes first, so a count is not published before the total it belongs to.
        progress.total = total;
        progress.done = done;
      });
  // A pass that stopped before any texture (an empty class table, a folder
  // it refuses) failed as a whole, not texture by texture.
  if (report.stopped && !report.errors.empty()) {
    error = report.errors.front();
    return StepEnd::failed;
  }
  for (const std::string& text : report.errors) log("error: " + text);
  // Comes before the count of failures: a cancelled pass is reported as cancelled even if some
  // textures had failed.
  if (report.cancelled) {
    error = "Cancelled. The textures upscaled so far are kept; Start continues where it stopped.";
    return StepEnd::failed;
  }
  // Measured from the start of the job, so download and census are included; 125 seconds read "2
  // min 5 s".
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
  if (report.failed == 0) {
    log("finished in " + std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) +
        " s: " + std::to_string(report.written) + " written, " + std::to_string(report.done_before) +
        " there already, " + std::to_string(mebibytes(report.bytes)) + " MB new");
    return StepEnd::ok;
  }
  error = std::to_string(report.failed) + " textures could not be upscaled" +
          (report.errors.empty() ? "" : ": " + report.errors.front());
  log("finished with errors after " + std::to_string(seconds) + " s: " + error);
  return StepEnd::failed_and_logged;
}

}  // namespace

int census_workers_for_machine() {
  // May be 0 when the number is unknown, which gives 1 worker like a single thread does; 8 threads
  // give 4 and 16 give 6.
  const unsigned threads = std::thread::hardware_concurrency();
  if (threads < 2) return 1;
  return static_cast<int>(std::min(threads / 2, 6u));
}

bool run_upscale_task(const plankrun::layout::Layout& layout, const std::filesystem::path& game,
                      const upscale::Options& options, int census_workers, const JobLog& log,
                      UpscaleProgress& progress, std::string& error, const UpscaleSteps& steps) {
  // Must stay declared before `write`, which refers to it.
  JobLogFile job_log(layout.logs(), log);
  const JobLog write = job_log.function();
  const Clock::time_point start = Clock::now();
  // Reads `error` when it is called, so the failing step must have set it by then.
  const auto stopped = [&] {
    write("stopped: " + error);
    return false;
  };
  if (steps.download && !download_all(layout.upscaler(), options, write, progress, error)) return stopped();
  if (steps.census &&
      !run_census(layout, game, options, std::max(1, census_workers), write, progress, error)) {
    return stopped();
  }
  if (!steps.upscale) return true;
  switch (upscale_step(layout, options, write, progress, start, error)) {
    case StepEnd::ok:
      return true;
    case StepEnd::failed:
      return stopped();
    case StepEnd::failed_and_logged:
      return false;
  }
  return false;
}

}  // namespace bowlside2

/*
 * Runs the census program once per entry of a table, several at a time, and merges the textures
 * the runs dumped into one folder. run_census checks what is needed, lists the runs without a
 * done.txt and hands them to Census, whose worker threads take jobs one by one until none are left
 * or the user cancels. Each run has its own folder, and the files left there let a later call
 * continue. The job list's position, the failure count and the log are shared under one mutex.
 */
#include "launcher/texture/job/census_runner.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "launcher/texture/setup/census.h"
#include "launcher/texture/setup/dump_merge.h"
#include "launcher/texture/setup/readiness.h"
#include "platform/threads.h"
#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {
namespace {

using Clock = std::chrono::steady_clock;
using upscale_setup::CensusRun;

// How long a run may go on after its session.done appears before it is ended, and the limit for a
// run as a whole (20 minutes).
constexpr auto kLingerAfterDone = std::chrono::seconds(15);
constexpr auto kLongestRun = std::chrono::seconds(1200);

struct CensusJob {
  const CensusRun* run = nullptr;
  bool ok = false;
  double seconds = 0;
};

// Looks at the entry itself without following links, so a link whose target is gone still counts.
// An error other than "not found" yields another type, which is why the error is tested as well.
bool exists_as_anything(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

// The census of one `run_census` call: what every run is given and the
// state its workers share.
class Census {
 public:
  Census(const plankrun::layout::Layout& layout, const std::filesystem::path& game, const JobLog& log,
         UpscaleProgress& progress)
      : layout_(layout), game_(game), log_(log), progress_(progress) {
    std::error_code error;
    package_ = std::filesystem::is_regular_file(game / "ALL.PKR", error) ? game / "ALL.PKR" : game / "all.pkr";
  }

  std::filesystem::path run_folder(const CensusRun& run) const {
    return layout_.texture_dump() / "runs" / run.name;
  }

  // The job list is set before the first thread starts and must not be resized while they run,
  // since workers hold pointers into it. All threads are joined here, so failed() can be read
  // afterwards without the lock.
  void run_workers(std::vector<CensusJob>& jobs, int workers) {
    jobs_ = &jobs;
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) threads.push_back(plankrun::platform::start_thread([this] { work(); }));
    for (std::thread& thread : threads) thread.join();
  }

  int failed() const { return failed_; }

 private:
  CensusJob* take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cancelling stops new jobs from being handed out; a run already going is stopped by its own
    // keep_going.
    if (next_ >= jobs_->size() || progress_.cancel) return nullptr;
    return &(*jobs_)[next_++];
  }

  void work() {
    while (CensusJob* job = take()) run_one(*job);
  }

  void run_one(CensusJob& job) {
    const CensusRun& run = *job.run;
    const std::filesystem::path folder = run_folder(run);
    std::error_code ignored;
    // Clears what an earlier attempt left. An old session.done would otherwise make this run look
    // finished from the start.
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder / "saves", ignored);
    std::filesystem::create_directories(folder / "config", ignored);
    if (run.level >= 0) {
      std::ofstream(folder / "scenario.txt", std::ios::binary) << upscale_setup::scenario_text(run);
    }

    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> done_seen;
    bool ended_after_done = false;
    // Says whether the run may go on. It ends on cancel, 15 seconds after session.done was first
    // seen, or at the overall limit. A run seen done at 100 s is let go until just past 115 s,
    // which gives it time to exit by itself.
    const KeepRunning keep_going = [&] {
      if (progress_.cancel) return false;
      if (!done_seen && exists_as_anything(folder / "session.done")) done_seen = Clock::now();
      if (done_seen && Clock::now() - *done_seen > kLingerAfterDone) {
        ended_after_done = true;
        return false;
      }
      return Clock::now() - start < kLongestRun;
    };
    const upscale_setup::CensusPaths paths{game_, layout_.package_data(), package_, folder};
    std::string start_error;
    const int code = run_isolated(
        layout_.build() / kCensusProgram,
        {utf8_of(layout_.static_image()), utf8_of(layout_.build() / kCensusLibrary), "-",
         utf8_of(layout_.unpacked() / "empty.tsv")},
        game_, upscale_setup::census_environment(run, paths), folder / "run.txt", keep_going, start_error);
    job.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::remove(folder / "census.pncap", ignored);
    // Success is judged by the files, not the exit code, so a run ended after its session.done
    // still counts when index.tsv is there.
    job.ok = exists_as_anything(folder / "session.done") &&
             std::filesystem::is_regular_file(folder / "index.tsv", ignored);
    // Written last and only on success, because run_census skips a run whose folder holds this
    // file.
    if (job.ok) std::ofstream(folder / "done.txt") << job.seconds << "\n";

    // Held to the end of the function, so counts stay right and log lines from different workers
    // do not overlap.
    std::lock_guard<std::mutex> lock(mutex_);
    ++progress_.done;
    // A run cut short by cancelling is neither counted as failed nor logged.
    if (progress_.cancel) return;
    if (!job.ok) ++failed_;
    std::string line = "census: " + run.name + (job.ok ? " done" : " FAILED") + " in " +
                       std::to_string(static_cast<long long>(job.seconds)) + " s";
    if (ended_after_done) line += " (ended after session.done)";
    if (!job.ok) {
      line += " (exit " + std::to_string(code) + (start_error.empty() ? "" : ", " + start_error) +
              "; its log: " + utf8_of(folder / "run.txt") + ")";
    }
    log_(line);
  }

  // The layout, log and progress are references, so the caller's objects must outlive the census.
  const plankrun::layout::Layout& layout_;
  std::filesystem::path game_;
  std::filesystem::path package_;
  const JobLog& log_;
  UpscaleProgress& progress_;
  std::mutex mutex_;
  std::vector<CensusJob>* jobs_ = nullptr;
  std::size_t next_ = 0;
  int failed_ = 0;
};

}  // namespace

bool run_census(const plankrun::layout::Layout& layout, const std::filesystem::path& game,
                const upscale::Options& options, int workers, const JobLog& log, UpscaleProgress& progress,
                std::string& error) {
  const std::filesystem::path dump = layout.texture_dump();
  if (upscale_setup::state(layout.upscaler(), dump, layout.upscaled(), options).census_done) {
    log("census: done already (" + std::to_string(upscale_setup::count_pngs(dump)) + " textures in " +
        utf8_of(dump) + ")");
    return true;
  }
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(layout.build() / kCensusProgram, ignored) ||
      !std::filesystem::is_regular_file(layout.build() / kCensusLibrary, ignored)) {
    error = std::string(kCensusProgram) + " or " + kCensusLibrary + " is missing from " + utf8_of(layout.build());
    return false;
  }
  if (!std::filesystem::is_regular_file(layout.static_image(), ignored) ||
      !std::filesystem::is_directory(layout.package_data(), ignored)) {
    error = "the game's files are not prepared yet: start the game once with PLAY, then come back";
    return false;
  }
  const std::filesystem::path expected = layout.unpacked() / "empty.tsv";
  // The path is passed to each run as its last argument, so an empty file is made here when there
  // is none.
  if (!std::filesystem::is_regular_file(expected, ignored)) std::ofstream(expected, std::ios::binary);

  Census census(layout, game, log, progress);
  const std::vector<CensusRun>& table = upscale_setup::census();
  std::vector<std::filesystem::path> folders;
  std::vector<CensusJob> jobs;
  for (const CensusRun& run : table) {
    // Every run's folder is listed, since the merge needs the finished ones too; only those
    // without done.txt become jobs.
    folders.push_back(census.run_folder(run));
    if (!std::filesystem::is_regular_file(folders.back() / "done.txt", ignored)) jobs.push_back({&run});
  }
  const auto runs = static_cast<std::int64_t>(table.size());
  progress.step = 2;
  progress.total = runs;
  // Starts at the runs already finished: with 12 in the table and 7 to do it begins at 5, and each
  // worker adds one per run up to 12.
  progress.done = runs - static_cast<std::int64_t>(jobs.size());
  log("census: " + std::to_string(runs) + " runs, " + std::to_string(runs - std::ssize(jobs)) + " done already, " +
      std::to_string(jobs.size()) + " to run, " + std::to_string(workers) + " at a time, no window");

  census.run_workers(jobs, workers);
  // Returns before the merge, with the finished run folders and their done.txt still in place for
  // the next start.
  if (progress.cancel) {
    error = "Cancelled. The textures found so far are kept; Start continues where it stopped.";
    return false;
  }

  std::string merge_error;
  const std::int32_t merged = upscale_setup::merge_dumps(folders, dump, merge_error);
  // A negative count means the merge failed, and merge_error says why.
  if (merged < 0) {
    error = "census: " + merge_error;
    return false;
  }
  std::string line = "census: " + std::to_string(merged) + " textures in " + utf8_of(dump);
  if (census.failed() > 0) line += ", " + std::to_string(census.failed()) + " runs failed";
  log(line);
  // With failures there is no stamp and the run folders stay, so the next call repeats only the
  // failed runs, though this one still returns true. The stamp is written before the folders go:
  // in the other order, stopping in between would lose both records of the finished work.
  if (census.failed() == 0) {
    std::ofstream(dump / upscale_setup::kCensusStamp) << upscale_setup::census_hash() << "\n";
    std::filesystem::remove_all(dump / "runs", ignored);
  }
  return true;
}

}  // namespace bowlside2

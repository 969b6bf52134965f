// The upscale pass: inputs, the stamp and its pruning, the classification of
// the textures and the two sweeps of batches.

#include "launcher/texture/upscale/pass.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "launcher/texture/upscale/batch.h"
#include "shared/hal/texture_key_text.h"
#include "shared/process/text_paths.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2::upscale {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStampName = "stamp.txt";
// Every upscale stamp begins so; a stamp.txt that does not was not written
// by an upscale.
constexpr std::string_view kStampStart = "pipeline ";

// What the pack folder's stamp says about the folder.
enum class Stamp { same, other_upscale, none, foreign, unreadable };

Stamp check_stamp(const fs::path& path, const std::string& stamp) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() == fs::file_type::not_found) return Stamp::none;
  const plankrun::files::WholeRead read = plankrun::files::read_whole_file(path);
  if (read.fault != plankrun::files::ReadFault::kNone) return Stamp::unreadable;
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  if (text == stamp) return Stamp::same;
  return text.starts_with(kStampStart) ? Stamp::other_upscale : Stamp::foreign;
}

// The pack pictures (a key text and ".png") directly in `out`.
std::vector<fs::path> key_pictures(const fs::path& out) {
  std::vector<fs::path> pictures;
  std::error_code error;
  fs::directory_iterator entries(out, error);
  for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    const fs::path& path = entries->path();
    if (path.extension() == ".png" && plankrun::hal::is_texture_key_text(path.stem().string())) pictures.push_back(path);
  }
  return pictures;
}

// Removes `pictures` in order up to the first that cannot be removed, and
// logs how many went; the one that stayed, or an empty path when all went.
fs::path remove_pictures(const std::vector<fs::path>& pictures, const Log& log) {
  std::size_t removed = 0;
  fs::path stayed;
  for (const fs::path& path : pictures) {
    std::error_code error;
    fs::remove(path, error);
    if (error) {
      stayed = path;
      break;
    }
    ++removed;
  }
  if (removed != 0) log("removed " + std::to_string(removed) + " textures of another stamp");
  return stayed;
}

// Why the pass leaves `out` alone, or empty when the folder is an upscale's
// own (or a new one) and its pictures of another stamp may go.
std::string refusal(Stamp found, const fs::path& out, bool has_pictures) {
  const std::string folder = utf8_of(out);
  switch (found) {
    case Stamp::unreadable:
      return "the upscale stamp " + utf8_of(out / kStampName) + " cannot be read, so it is not known what made " +
             folder + ": nothing in it was changed; make the stamp readable or upscale into an empty folder";
    case Stamp::foreign:
      return "the folder " + folder + " holds a stamp.txt that is not an upscale stamp, so no upscale made it: " +
             "nothing in it was changed; upscale into an empty folder";
    case Stamp::none:
      if (!has_pictures) return {};
      return "the folder " + folder + " holds texture pictures but no upscale stamp, so no upscale made them: " +
             "nothing in it was changed; move them away or upscale into an empty folder";
    case Stamp::same:
    case Stamp::other_upscale:
      break;
  }
  return {};
}

bool same_folder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

// Decides for every class table row (in key order) whether it is upscaled
// now, counting it; the jobs, in key order.
std::vector<Job> classify(const ClassTable& classes, const DumpIndex& index, const fs::path& dump, const fs::path& out,
                          const Options& options, Report& report) {
  const std::set<std::string> filter(options.keys.begin(), options.keys.end());
  std::vector<Job> jobs;
  std::error_code ignored;
  for (const auto& [key, cls] : classes) {
    if (!filter.empty() && filter.count(key) == 0) continue;
    ++report.in_table;
    if ((cls == Class::world ? options.model_3d : options.model_2d) == "none") {
      ++report.left_out;
      continue;
    }
    const auto row = index.find(key);
    if (row == index.end() || !fs::is_regular_file(dump / (key + ".png"), ignored)) {
      ++report.not_dumped;
    } else if (cls == Class::world && std::min(row->second.width, row->second.height) < options.min_world) {
      ++report.world_under;
    } else if (fs::is_regular_file(out / (key + ".png"), ignored)) {
      ++report.done_before;
    } else {
      jobs.push_back(Job{key, row->second, cls});
      ++report.to_upscale;
    }
  }
  return jobs;
}

// One sweep: the jobs of one class through one model.
struct Sweep {
  Class cls;
  const std::string& model;
  const char* label;
};

// What the sweeps of one pass share: where the pictures are and go, the
// callbacks, the report and the running total of textures done.
struct Sweeps {
  const fs::path& dump;
  const fs::path& out;
  const Options& options;
  const ModelRunner& runner;
  const Log& log;
  const std::atomic<bool>* cancel;
  const PassProgress& progress;
  Report& report;
  std::int32_t done = 0;

  // Runs the sweep's jobs in batches of `options.batch` (at least one
  // texture a batch, so that the sweep always ends).
  void run(const Sweep& sweep, const std::vector<Job>& jobs) {
    std::vector<const Job*> of_class;
    for (const Job& job : jobs)
      if (job.cls == sweep.cls) of_class.push_back(&job);
    const std::size_t n = of_class.size();
    const std::size_t size = static_cast<std::size_t>(std::max(options.batch, 1));
    for (std::size_t start = 0; start < n && !report.cancelled; start += size) {
      if (cancel != nullptr && cancel->load()) {
        report.cancelled = true;
        return;
      }
      const std::size_t end = std::min(start + size, n);
      const std::vector<const Job*> batch(of_class.begin() + static_cast<std::ptrdiff_t>(start),
                                          of_class.begin() + static_cast<std::ptrdiff_t>(end));
      run_batch(batch, sweep.model, dump, out, options, runner, report, cancel);
      done += static_cast<std::int32_t>(batch.size());
      if (progress) progress(done, report.to_upscale);
      log(std::string(sweep.label) + " (" + sweep.model + "): " + std::to_string(end) + " of " + std::to_string(n) +
          ", " + std::to_string(report.failed) + " failed so far");
    }
  }
};

}  // namespace

void Report::fail(std::string text) {
  ++failed;
  if (errors.size() < kKeptErrors) errors.push_back(std::move(text));
}

void Report::stop(std::string text) {
  fail(std::move(text));
  stopped = true;
}

Report run(const fs::path& dump, const fs::path& table, const fs::path& out, const Options& options,
           const std::string& tool_text, const ModelRunner& runner, const Log& log, const std::atomic<bool>* cancel,
           const PassProgress& progress) {
  Report report;
  if (options.scale != 2 && options.scale != 4) {
    report.stop("scale must be 2 or 4");
    return report;
  }
  DumpIndex index;
  ClassTable classes;
  std::uint64_t table_hash = 0;
  std::string error;
  if (!read_index(dump / "index.tsv", index, error) || !read_classes(table, classes, table_hash, error)) {
    report.stop(error);
    return report;
  }
  // The pruning below would delete the dumped originals.
  if (same_folder(out, dump)) {
    report.stop("the upscaled pack cannot be made in the texture dump folder itself (" + utf8_of(out) + ")");
    return report;
  }

  std::error_code ignored;
  fs::create_directories(out, ignored);
  const std::string stamp = stamp_text(options, tool_text, table_hash);
  const Stamp found = check_stamp(out / kStampName, stamp);
  if (found != Stamp::same) {
    const std::vector<fs::path> pictures = key_pictures(out);
    if (std::string refused = refusal(found, out, !pictures.empty()); !refused.empty()) {
      report.stop(std::move(refused));
      return report;
    }
    // A picture that stays would pass as made under the new stamp, so one
    // that cannot be removed stops the pass before the stamp changes.
    if (const fs::path stayed = remove_pictures(pictures, log); !stayed.empty()) {
      report.stop("cannot remove " + utf8_of(stayed));
      return report;
    }
    // Put in place whole: a torn stamp would make the next pass remove every
    // picture made from now on. When it cannot be written the pass stops:
    // the old stamp left in place must not vouch for new pictures.
    if (!plankrun::files::write_atomically(out / kStampName, stamp)) {
      report.stop("cannot write " + utf8_of(out / kStampName));
      return report;
    }
  }

  const std::vector<Job> jobs = classify(classes, index, dump, out, options, report);
  log(std::to_string(report.in_table) + " in the table: " + std::to_string(report.to_upscale) + " to upscale, " +
      std::to_string(report.done_before) + " done before, " + std::to_string(report.world_under) + " world under " +
      std::to_string(options.min_world) + " px, " + std::to_string(report.not_dumped) + " not dumped, " +
      std::to_string(report.left_out) + " left out");

  if (progress) progress(0, report.to_upscale);
  Sweeps sweeps{dump, out, options, runner, log, cancel, progress, report};
  sweeps.run(Sweep{Class::world, options.model_3d, "world"}, jobs);
  sweeps.run(Sweep{Class::two_d, options.model_2d, "2d"}, jobs);

  fs::remove_all(out / kWorkFolder, ignored);
  log("written " + std::to_string(report.written) + " (" + std::to_string(report.bytes / 1048576) + " MB), failed " +
      std::to_string(report.failed) + (report.cancelled ? ", cancelled" : ""));
  return report;
}

}  // namespace bowlside2::upscale

/*
 * Runs the planned downloads one after another through the system's curl and unpacks the zipped
 * ones with bsdtar. download_all asks for the plan, then takes an entry through fetch_one and, if
 * it is marked as a zip, through unpack. Between them an empty string means success, and the first
 * text that is not empty ends the run as its error. The files on disk are the state that a later
 * run builds on: it asks for a new plan, and an empty one means nothing is left to do.
 */
#include "launcher/texture/job/download_step.h"

#include <system_error>
#include <vector>

#include "launcher/texture/setup/downloads.h"
#include "shared/process/program_paths.h"
#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {
namespace {

using upscale_setup::Fetch;

constexpr const char* kLicenceCopy = "LICENSE-upscayl-bin.txt";

// Nearest whole mebibyte: 524288 is half of one, so 1572864 bytes (1.5) give 2 and 500000 bytes
// give 0.
std::uint64_t mebibytes(std::uint64_t bytes) { return (bytes + 524288) >> 20; }

struct Programs {
  std::filesystem::path curl;
  std::filesystem::path tar;
  std::filesystem::path folder;  // the upscaler folder, the working folder of both
};

// A text from run_process wins over the exit code; without one the result reads like "curl exit
// 22".
std::string failure(const std::string& error, const char* program, int code) {
  return error.empty() ? std::string(program) + " exit " + std::to_string(code) : error;
}

std::string fetch_one(const Programs& programs, const Fetch& fetch) {
  if (fetch.url.empty()) return fetch.what + ": no download address is known in this build";
  std::vector<std::string> lines;
  std::string error;
  // "--fail" turns an HTTP error into an exit code; without it the server's error page would be
  // stored as the file. "--silent" with "--show-error" drops the progress meter but keeps the
  // error text, whose last line ends the message below.
  const int code = run_process(
      programs.curl,
      {"--location", "--fail", "--silent", "--show-error", "--retry", "2", "--output", utf8_of(fetch.file), fetch.url},
      programs.folder, {}, [&](const std::string& line) { lines.push_back(line); }, {}, error);
  // curl can leave part of a file behind, so it is removed before the message is built.
  if (code != 0) {
    std::error_code ignored;
    std::filesystem::remove(fetch.file, ignored);
    return fetch.what + ": the download failed (" + failure(error, "curl", code) + ")" +
           (lines.empty() ? "" : ": " + lines.back()) + ". Is the PC online?";
  }
  std::string problem;
  if (!upscale_setup::check_download(fetch, problem)) return problem;
  return {};
}

// Unpacks the zip with bsdtar's defaults, which refuse absolute paths and
// ".." in entry names; the wanted file must be a regular file of its own
// (not a link), and becomes executable once in place: zip entries carry no
// execute bit here.
std::string unpack(const Programs& programs, const Fetch& fetch) {
  const std::filesystem::path unpack = programs.folder / "unpack";
  std::error_code ignored;
  // A file left by an earlier unpack would otherwise pass the check below even if this zip does
  // not hold it.
  std::filesystem::remove_all(unpack, ignored);
  std::filesystem::create_directories(unpack, ignored);
  std::string error;
  const int code = run_process(programs.tar, {"-xf", utf8_of(fetch.file), "-C", utf8_of(unpack)}, programs.folder,
                               {}, [](const std::string&) {}, {}, error);
  const std::filesystem::path unpacked = unpack / path_from_utf8(fetch.inner);
  // symlink_status looks at the entry itself, where status would follow a link and report its
  // target.
  if (code != 0 || !std::filesystem::is_regular_file(std::filesystem::symlink_status(unpacked, ignored))) {
    std::filesystem::remove_all(unpack, ignored);
    return fetch.what + ": the zip could not be unpacked (" + failure(error, "bsdtar", code) + ")";
  }
  // The rename's own error is not looked at; the check of the target after the cleanup decides.
  std::filesystem::rename(unpacked, fetch.target, ignored);
  // The licence is looked for beside the program inside the zip; a zip without one is no failure.
  const std::filesystem::path licence = unpacked.parent_path() / "LICENSE";
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(licence, ignored))) {
    std::filesystem::copy_file(licence, programs.folder / kLicenceCopy,
                               std::filesystem::copy_options::overwrite_existing, ignored);
  }
  std::filesystem::remove_all(unpack, ignored);
  std::filesystem::remove(fetch.file, ignored);
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(fetch.target, ignored))) {
    return fetch.what + ": " + utf8_of(fetch.target) + " could not be written";
  }
  using std::filesystem::perms;
  std::filesystem::permissions(fetch.target, perms::owner_exec | perms::group_exec | perms::others_exec,
                               std::filesystem::perm_options::add, ignored);
  return {};
}

}  // namespace

bool download_all(const std::filesystem::path& upscaler, const upscale::Options& options, const JobLog& log,
                  UpscaleProgress& progress, std::string& error) {
  const std::vector<Fetch> plan = upscale_setup::download_plan(upscaler, options);
  if (plan.empty()) {
    log("download: the upscaler and the model are there already");
    return true;
  }
  progress.step = 1;
  progress.done = 0;
  progress.total = static_cast<std::int64_t>(upscale_setup::download_bytes(plan));
  std::error_code ignored;
  std::filesystem::create_directories(upscaler / "models", ignored);

  const Programs programs{system_program("curl"), system_program("bsdtar"), upscaler};
  // Looked up before the first fetch, so a missing bsdtar does not show only after a long
  // download.
  if (!std::filesystem::is_regular_file(programs.curl, ignored) ||
      !std::filesystem::is_regular_file(programs.tar, ignored)) {
    error =
        "curl or bsdtar is missing from this system (they come with the curl and libarchive-tools packages).";
    return false;
  }
  for (const Fetch& fetch : plan) {
    // Read between entries: a cancel set while curl or bsdtar runs takes effect before the next
    // entry.
    if (progress.cancel) {
      error = "Cancelled. Start continues where it stopped.";
      return false;
    }
    log("download: " + fetch.what + ", " + std::to_string(mebibytes(fetch.size)) + " MB from " + fetch.url);
    error = fetch_one(programs, fetch);
    if (error.empty() && fetch.unzip) error = unpack(programs, fetch);
    if (!error.empty()) return false;
    // Counted after fetch and unpack, so progress moves by whole files and a failed entry adds
    // nothing.
    progress.done += static_cast<std::int64_t>(fetch.size);
  }
  log("download: done");
  return true;
}

}  // namespace bowlside2

/*
 * Fetches, verifies and unpacks a release on a worker thread, then leaves a script for apply to
 * start. The steps in run hand results on through files in the staging folder: the checksum file
 * yields the digest, the package is checked against it, and only then does bsdtar read the
 * package. Each step answers an empty text for success, and the first failure text ends the run
 * through fail. State and message share a mutex, while progress, total and the cancel request are
 * atomics that the interface can use at any time.
 */
#include "launcher/update/update_install.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "launcher/update/apply_script.h"
#include "platform/threads.h"
#include "shared/layout/layout.h"
#include "shared/process/program_paths.h"
#include "shared/process/run_process.h"
#include "shared/process/shell.h"
#include "shared/process/text_paths.h"
#include "shared/sha256/sha256.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2 {

namespace {

constexpr std::string_view kUnpackFolder = "unpack";
// The top folder inside the package. An archive laid out differently fails the completeness check
// in unpack.
constexpr std::string_view kReleaseFolder = "bowlside2-win64";
constexpr std::string_view kCurlLog = "curl.txt";

// What a release must hold, relative to its top folder.
constexpr const char* kReleaseFiles[] = {"Bowlside2", "Build/plankrun", "Build/plankrun_standalone.so"};

std::uint64_t size_or_zero(const std::filesystem::path& file) {
  // The error code form does not throw, so the progress callback may ask before curl has created
  // the file and gets 0.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

std::string read_text(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty text; callers then find no digest in it, or no
  // curl message.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string last_nonempty_line(const std::string& text) {
  std::string last;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Strips the carriage return first, so a line holding nothing else counts as empty:
    // "a\r\n\r\n" answers "a".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) last = line;
  }
  return last;
}

// A regular file itself, not a link to one.
bool plain_file(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status looks at the link and not its target, so a link to a regular file answers
  // false, as does a missing path.
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

}  // namespace

UpdateInstall::UpdateInstall(std::string tag, std::filesystem::path root, std::uint64_t total_size)
    : tag_(std::move(tag)), root_(std::move(root)) {
  total = total_size;
}

std::shared_ptr<UpdateInstall> UpdateInstall::start(const update::ReleaseService& service,
                                                    const update::Release& release, const std::filesystem::path& root) {
  auto install = std::make_shared<UpdateInstall>(release.tag, root, release.size);
  // The captured pointer keeps the object, and with it the mutex and paths, alive until run
  // returns, even if the interface lets go of its own.
  plankrun::platform::start_thread([install, service] { install->run(service); }).detach();
  return install;
}

UpdateInstall::State UpdateInstall::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string UpdateInstall::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void UpdateInstall::finish(State state, const std::string& message) {
  // Both fields change under one lock. The worker sets failed or ready as its last act, so a
  // message read after seeing failed belongs to that failure.
  std::lock_guard lock(mutex_);
  state_ = state;
  error_ = message;
}

std::filesystem::path UpdateInstall::staging(const std::filesystem::path& root) {
  return plankrun::layout::Layout(root).data() / "Update";
}

void UpdateInstall::discard(const std::filesystem::path& root) {
  const std::filesystem::path folder = staging(root);
  std::error_code ignored;
  std::filesystem::remove_all(folder / kUnpackFolder, ignored);
  for (std::string_view name : {update::kPackageName, update::kChecksumName, update::kScriptName, kCurlLog}) {
    std::filesystem::remove(folder / name, ignored);
  }
  std::filesystem::remove(folder, ignored);  // only when nothing else is left
}

bool UpdateInstall::apply(std::string& error) {
  // The worker sets ready only after the script is written, so this test also keeps a
  // half-prepared staging folder from being applied.
  if (state() != ready) {
    error = "The update is not ready.";
    return false;
  }
  return start_batch(staging(root_) / update::kScriptName, std::to_string(current_process_id()), error);
}

// Whatever failed, no package, checksum file or unpacked files are left; a
// failure once cancel was asked for is reported as the cancel.
void UpdateInstall::fail(const std::string& message) {
  // Read before the cleanup, so a cancel that arrives while files are being removed does not hide
  // the real reason.
  const bool cancelled = cancel;
  const std::filesystem::path folder = staging(root_);
  std::error_code ignored;
  std::filesystem::remove(folder / update::kPackageName, ignored);
  std::filesystem::remove(folder / update::kChecksumName, ignored);
  std::filesystem::remove_all(folder / kUnpackFolder, ignored);
  // Published last: whoever sees failed finds the downloaded files already removed. The curl log
  // stays until the next discard.
  finish(failed, cancelled ? "Cancelled." : message);
}

// What the worker downloads with: curl, its common arguments and where the
// release's assets are.
struct UpdateInstall::Downloads {
  std::filesystem::path curl;
  std::vector<std::string> common;
  std::string repository;
  std::filesystem::path folder;

  std::vector<std::string> arguments(const std::string& max_time, const std::filesystem::path& output,
                                     const std::string& tag, std::string_view asset) const {
    // Works on a copy, so the checksum and package downloads start from the same common arguments
    // and add only their own time limit, output file and address.
    std::vector<std::string> all = common;
    all.insert(all.end(),
               {"--max-time", max_time, "--output", utf8_of(output), update::asset_url(repository, tag, asset)});
    return all;
  }
};

void UpdateInstall::run(const update::ReleaseService& service) {
  const std::filesystem::path folder = staging(root_);
  // Must come before the folder is created, because discard removes the folder too once it is
  // empty. It also keeps leftovers of an earlier install from being counted as progress.
  discard(root_);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);

  const std::filesystem::path curl = system_program("curl");
  const std::filesystem::path tar = system_program("bsdtar");
  if (!std::filesystem::is_regular_file(curl, ignored) || !std::filesystem::is_regular_file(tar, ignored)) {
    finish(failed,
           "curl or bsdtar is missing from this system (they come with the curl and libarchive-tools "
           "packages).");
    return;
  }
  // The error of create_directories was ignored; what counts is whether the folder is there now.
  if (!std::filesystem::is_directory(folder, ignored)) {
    finish(failed, "Cannot write in " + utf8_of(folder) + ". Is the folder read-only?");
    return;
  }

  // --fail turns an HTTP error into a nonzero exit code instead of saving the error page as the
  // asset. --location follows redirects and --proto-redir holds them to https. --show-error makes
  // curl still print its errors under --silent, and the failure messages quote them.
  const Downloads downloads{
      curl,
      {"--location", "--fail", "--silent", "--show-error", "--ssl-no-revoke", "--proto", "=https", "--proto-redir",
       "=https", "--connect-timeout", "10", "--retry", "2", "--user-agent", "Bowlside2/" + tag_},
      service.repository,
      folder};
  // The checksum file first: a release without one is never downloaded.
  std::string digest;
  std::string problem = fetch_checksum(downloads, digest);
  if (problem.empty()) problem = fetch_package(downloads, digest);
  if (!problem.empty()) return fail(problem);
  // Reached only with a verified package, so the interface never sees unpacking for one that
  // failed its checksum.
  finish(unpacking, {});
  problem = unpack(tar, folder);
  if (!problem.empty()) return fail(problem);
  finish(ready, {});
}

std::string UpdateInstall::fetch_checksum(const Downloads& downloads, std::string& digest) {
  const std::filesystem::path checksum = downloads.folder / update::kChecksumName;
  std::string last_line;
  std::string error;
  // Each output line replaces the one before, so the message quotes curl's final one. That line is
  // what tells a missing file from a network failure.
  const int code = run_process(
      downloads.curl, downloads.arguments("30", checksum, tag_, update::kChecksumName), downloads.folder, {},
      [&last_line](const std::string& line) { last_line = line; }, {}, error);
  if (code != 0) {
    return "This release has no checksum file to check the download against" +
           (last_line.empty() ? std::string() : " (" + last_line + ")") + ".";
  }
  const std::optional<std::string> expected = update::checksum_from_file(read_text(checksum), update::kPackageName);
  if (!expected) return "The release's bowlside2-win64.zip.sha256 is not a checksum of bowlside2-win64.zip.";
  digest = *expected;
  return {};
}

// Downloads the package, showing its size on disk as it grows, and checks
// it against the listed size and the checksum.
std::string UpdateInstall::fetch_package(const Downloads& downloads, const std::string& digest) {
  const std::filesystem::path package = downloads.folder / update::kPackageName;
  std::string error;
  // The callback has two jobs: it publishes the size on disk as progress and answers whether to go
  // on, which turns false once cancel is set.
  const int code = run_isolated(
      downloads.curl, downloads.arguments("1800", package, tag_, update::kPackageName), downloads.folder, {},
      downloads.folder / kCurlLog,
      [this, &package] {
        downloaded = size_or_zero(package);
        return !cancel;
      },
      error);
  // Here curl's output goes to a log file and not to a line callback, so its last message is read
  // back from there.
  const std::string curl_line = last_nonempty_line(read_text(downloads.folder / kCurlLog));
  if (code != 0) {
    return "The download failed (" + (error.empty() ? "curl exit " + std::to_string(code) : error) +
           (curl_line.empty() ? std::string() : ": " + curl_line) + "). Is the PC online?";
  }
  const std::uint64_t size = size_or_zero(package);
  const std::uint64_t listed = total;
  // An empty file always fails. A listed size of 0 means unknown and skips the comparison: 5000
  // bytes pass with 0 or 5000 listed and fail with 4000.
  if (size == 0 || (listed != 0 && size != listed)) {
    return "The download is " + std::to_string(size) + " bytes, the release lists " + std::to_string(listed) + ".";
  }
  // The last progress call may have come before the final bytes, so the count is brought up to the
  // full size.
  downloaded = size;
  // Catches a cancel that came as curl was finishing, before time is spent on hashing the package.
  if (cancel) return "Cancelled.";
  if (plankrun::sha256::sha256_file(package, {}) != digest) {
    return "The download does not match the release's checksum, so it was thrown away. Try again, or download it "
           "from the release page.";
  }
  return {};
}

// Unpacks with bsdtar's defaults, which refuse absolute paths, ".." and
// writes through links, and writes the update script once the release holds
// what it must.
std::string UpdateInstall::unpack(const std::filesystem::path& tar, const std::filesystem::path& folder) {
  const std::filesystem::path into = folder / kUnpackFolder;
  std::error_code ignored;
  std::filesystem::create_directories(into, ignored);
  std::string error;
  const int code =
      run_process(tar, {"-xf", utf8_of(folder / update::kPackageName), "-C", utf8_of(into)}, folder, {}, {}, {}, error);
  // Exit code 0 alone is not enough: each required file must also be there as a plain file. An
  // archive that unpacks well but lacks one is reported with "bsdtar exit 0", which is why the
  // message also names the other cause.
  bool complete = code == 0;
  for (const char* name : kReleaseFiles) complete = complete && plain_file(into / kReleaseFolder / name);
  if (!complete) {
    return "The download could not be unpacked (" + (error.empty() ? "bsdtar exit " + std::to_string(code) : error) +
           "), or it is not a Bowlside2 release.";
  }
  // Written last, so no script exists for a release that did not unpack completely.
  const std::optional<std::string> script = update::apply_script(tag_);
  if (!script) return "The release's tag " + tag_ + " is not a version, so no updater script is written.";
  if (!plankrun::files::write_whole_file(folder / update::kScriptName, *script)) {
    return "Cannot write the updater script in " + utf8_of(folder) + ".";
  }
  return {};
}

}  // namespace bowlside2

/*
 * Packs one folder by running the external archiver in the folder's parent. Both paths are made
 * absolute first, because the archiver gets a different working directory from the caller's.
 * Failures while preparing the target are not reported on the spot; they show up when the
 * archiver's exit code and the finished file are checked.
 */
#include "shared/process/zip_folder.h"

#include "shared/process/program_paths.h"
#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

// The absolute form, without "." and ".." parts or a trailing separator, so
// that the folder has a name of its own and a parent to work in.
std::filesystem::path clean_absolute(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path clean = std::filesystem::absolute(path, ignored).lexically_normal();
  // A trailing separator leaves an empty file name: "/data/run/" becomes "/data/run" here. The
  // root itself has no relative part and stays as it is.
  if (!clean.has_filename() && clean.has_relative_path()) clean = clean.parent_path();
  return clean;
}

}  // namespace

bool zip_folder(const std::filesystem::path& folder, const std::filesystem::path& zip_file, std::string& error) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) {
    error = "the folder is gone: " + utf8_of(folder);
    return false;
  }
  const std::filesystem::path source = clean_absolute(folder);
  const std::filesystem::path target = clean_absolute(zip_file);
  std::filesystem::create_directories(target.parent_path(), ignored);
  // With the old zip removed, a file found at the target afterwards comes from this run.
  std::filesystem::remove(target, ignored);

  const std::filesystem::path archiver = system_program("bsdtar");
  if (!std::filesystem::is_regular_file(archiver, ignored)) {
    error = "bsdtar was not found, so the folder cannot be zipped; it is at " + utf8_of(folder);
    return false;
  }

  std::string output;
  const std::filesystem::path parent = source.parent_path();
  // Naming the folder relative to its parent makes the entries start with "run/" for "/data/run";
  // "-a" picks the archive format from the target's suffix.
  const int code = run_process(archiver,
                               {"-a", "-c", "-f", utf8_of(target), "-C", utf8_of(parent), utf8_of(source.filename())},
                               parent, {}, [&output](const std::string& line) { output += line + "\n"; }, {}, error);
  if (code == 0 && std::filesystem::is_regular_file(target, ignored)) return true;
  if (error.empty()) error = "bsdtar failed (exit code " + std::to_string(code) + "): " + output;
  return false;
}

}  // namespace bowlside2

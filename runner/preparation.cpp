/*
 * Gets the game data ready and returns where it lies. Paths are resolved first, then the
 * installation folders are made and the two retail files looked up. Each step compares a fresh
 * stamp of its retail file with the saved one and works only on a difference, a missing output or
 * a forced run. The static step goes first, so a missing executable that is needed is reported
 * before a long unpacking starts.
 */
#include "runner/preparation.h"

#include <cstdio>
#include <string>

#include "runner/find_in.h"
#include "runner/runner_failure.h"
#include "runner/stamp.h"
#include "runner/static_step.h"
#include "runner/unpack.h"
#include "runner/write_all.h"

namespace plankrun::runner {

namespace {

namespace fs = std::filesystem;

// Falls back to the path as given when no absolute form can be had.
fs::path made_absolute(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute;
}

bool is_existing_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

void static_step(const CommandLine& line, const PreparedPaths& paths, const KnownBuilds& builds) {
  const fs::path stamp_file = paths.unpacked / "static.stamp";
  const std::string fresh = paths.executable.empty() ? std::string() : stamp_of(paths.executable);
  // An existing static image is enough when there is no executable, so later runs can do without
  // Zalbo2.exe; when it is present, its stamp must match. A forced run without it ends in the
  // error below.
  if (!line.force && is_existing_file(paths.static_image) &&
      (paths.executable.empty() || stamp_matches(read_stamp(stamp_file), fresh))) {
    return;
  }
  if (paths.executable.empty()) {
    throw RunnerFailure("Zalbo2.exe not found in " + paths.game_folder.string() +
                            " (the first run reads the game's static data from it; --game-dir DIR names the install)",
                        kExitBadInput);
  }
  std::printf("plankrun: reading the static data of %s ...\n", paths.executable.string().c_str());
  make_static_image(paths.executable, fresh, paths.static_image, stamp_file, builds);
}

void package_step(const CommandLine& line, const PreparedPaths& paths) {
  if (paths.package.empty()) {
    throw RunnerFailure("ALL.PKR not found in " + paths.game_folder.string() + " (--game-dir DIR names the install)",
                        kExitBadInput);
  }
  const fs::path stamp_file = paths.unpacked / "data.stamp";
  const std::string fresh = stamp_of(paths.package);
  if (!line.force && is_folder(paths.data_folder) && stamp_matches(read_stamp(stamp_file), fresh)) return;
  std::printf("plankrun: unpacking %s (once; a few hundred megabytes) ...\n", paths.package.string().c_str());
  // Flushed so that the line shows before the long unpacking, even when the output is buffered.
  std::fflush(stdout);
  unpack_package(paths.package, paths.data_folder);
  // Written only after the unpacking has returned, so a failed attempt does not record the new
  // package as done.
  write_all(stamp_file, fresh.data(), fresh.size());
}

}  // namespace

PreparedPaths resolve_paths(const CommandLine& line, const fs::path& program_folder) {
  PreparedPaths paths;
  paths.layout = line.root.empty() ? layout::from_program_directory(program_folder)
                                   : layout::Layout(made_absolute(line.root));
  paths.install_root = paths.layout.root();
  // With --root and no --game-dir, the game folder is the one in that root's layout.
  paths.game_folder = made_absolute(line.game_dir.empty() ? paths.layout.game() : fs::path(line.game_dir));
  paths.unpacked = paths.layout.unpacked();
  paths.static_image = paths.layout.static_image();
  paths.data_folder = paths.layout.package_data();
  return paths;
}

PreparedPaths prepare(const CommandLine& line, const fs::path& program_folder, const KnownBuilds& builds) {
  PreparedPaths paths = resolve_paths(line, program_folder);
  for (const fs::path& folder : {paths.layout.config(), paths.layout.saves(), paths.layout.mods(), paths.layout.logs()}) {
    // A folder that cannot be made does not stop the preparation here.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
  }
  paths.package = find_in(paths.game_folder, "ALL.PKR");
  paths.executable = find_in(paths.game_folder, "Zalbo2.exe");

  static_step(line, paths, builds);
  package_step(line, paths);
  write_all(paths.unpacked / "empty.tsv", nullptr, 0);
  return paths;
}

}  // namespace plankrun::runner

/*
 * Lays out an installation on disk from the built programs and synthetic data, then finds the
 * newest folder that runs leave in it.
 */
#include "tests/launcher/play/synthetic_play_install.h"

#include "runner/stamp.h"
#include "tests/support/synthetic_install.h"

namespace plankrun::testing {

namespace fs = std::filesystem;

SyntheticPlayInstall::SyntheticPlayInstall(const fs::path& launcher_program, const fs::path& stage_build) {
  const fs::path build = root() / "Build";
  // Makes the root on the way, which the launcher's copy below needs.
  fs::create_directories(build);
  fs::copy_file(launcher_program, launcher());
  fs::copy_file(stage_build / "plankrun", build / "plankrun");
  for (const char* name : {"plankrun_spike", "plankrun_standalone.so", "plankrun_spike_video.so"}) {
    // A relative target would be resolved from Build, so stage_build has to be absolute.
    fs::create_symlink(stage_build / name, build / name);
  }
  const fs::path package = root() / "Data" / "Game" / "ALL.PKR";
  const fs::path unpacked = root() / "Data" / "Unpacked";
  write_file(package, synthetic_package());
  write_file(unpacked / "zalbo2_static.img", synthetic_static_image());
  write_synthetic_data_folder(unpacked / "data");
  // The package step's stamp, as the runner writes it after an unpack.
  write_file(unpacked / "data.stamp", runner::stamp_of(package));
}

fs::path SyntheticPlayInstall::last_run() const {
  fs::path newest;
  std::error_code error;
  // With the error code, a missing runs folder yields no entries instead of throwing, and the
  // result stays empty.
  for (const auto& entry : fs::directory_iterator(runs(), error)) {
    // Directory order is unspecified, so names are compared, as text.
    if (newest.empty() || entry.path().filename() > newest.filename()) newest = entry.path();
  }
  return newest;
}

}  // namespace plankrun::testing

#include "tests/launcher/texture_job/census_install.h"

#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

using plankrun::testing::read_file;
using plankrun::testing::write_file;

CensusInstall::CensusInstall(bool lower_case_package) {
  const plankrun::layout::Layout install = layout();
  // The folders come before the copies, because copy_file does not create them.
  std::filesystem::create_directories(install.build());
  std::filesystem::copy_file(BOWLSIDE2_PATH, launcher());
  std::filesystem::copy_file(STAND_IN_SPIKE_PATH, install.build() / "plankrun_spike");
  write_file(install.build() / "plankrun_standalone.so", "library");
  std::filesystem::create_directories(install.package_data());
  write_file(install.static_image(), "image");
  std::filesystem::create_directories(game());
  std::filesystem::create_directories(side());
  package_ = game() / (lower_case_package ? "all.pkr" : "ALL.PKR");
  write_file(package_, "package");
}

void CensusInstall::set_modes(const std::string& lines) const { write_file(side() / "modes.txt", lines); }

std::string CensusInstall::recorded(const std::string& run) const { return read_file(side() / (run + ".txt")); }

}  // namespace bowlside2::testing

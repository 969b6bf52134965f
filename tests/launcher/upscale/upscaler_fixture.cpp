/*
 * Builds a fake upscaler installation on disk and steers it through plain files. The modes go in
 * through one text file, one per line, while the run's record and its waiting marker are read back
 * from two others.
 */
#include "tests/launcher/upscale/upscaler_fixture.h"

#include "tests/support/wait_until.h"

namespace bowlside2::upscale::testing {

namespace fs = std::filesystem;

StandInUpscaler::StandInUpscaler() {
  fs::create_directories(models());
  fs::copy_file(FAKE_UPSCALER_PATH, program());
  plankrun::testing::write_file(models() / (std::string(kModel) + ".param"), "param");
  plankrun::testing::write_file(models() / (std::string(kModel) + ".bin"), "bin");
}

void StandInUpscaler::set_modes(const std::vector<std::string>& modes) const {
  std::string text;
  for (const std::string& mode : modes) text += mode + "\n";
  plankrun::testing::write_file(folder() / "mode.txt", text);
  // Drops the marker of an earlier run, or wait_until_waiting would return at once for the next
  // one.
  fs::remove(folder() / "waiting.txt");
}

std::string StandInUpscaler::record() const {
  return fs::exists(folder() / "record.txt") ? plankrun::testing::read_file(folder() / "record.txt") : "";
}

void StandInUpscaler::wait_until_waiting() const {
  plankrun::testing::wait_until([this] { return fs::exists(folder() / "waiting.txt"); });
}

}  // namespace bowlside2::upscale::testing

#include "tests/launcher/upscale/upscaler_fixture.h"

#include <chrono>
#include <thread>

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
  fs::remove(folder() / "waiting.txt");
}

std::string StandInUpscaler::record() const {
  return fs::exists(folder() / "record.txt") ? plankrun::testing::read_file(folder() / "record.txt") : "";
}

void StandInUpscaler::wait_until_waiting() const {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!fs::exists(folder() / "waiting.txt") && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace bowlside2::upscale::testing

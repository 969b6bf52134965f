#pragma once
// A copy of the stand-in upscaler in a fresh folder, as "upscayl-bin" beside
// a "models" folder that holds the model "ultrasharp-4x", with the modes of
// fake_upscaler.cpp chosen per test.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace bowlside2::upscale::testing {

inline constexpr const char* kModel = "ultrasharp-4x";

class StandInUpscaler {
 public:
  StandInUpscaler();

  std::filesystem::path folder() const { return dir_ / "Upscaler"; }
  std::filesystem::path program() const { return folder() / "upscayl-bin"; }
  std::filesystem::path models() const { return folder() / "models"; }
  std::filesystem::path root() const { return dir_.path(); }

  void set_modes(const std::vector<std::string>& modes) const;
  // "record.txt" of the last run, empty when there was none.
  std::string record() const;
  // Waits until a stand-in that never ends (hang, stubborn) says it waits,
  // for two minutes at most.
  void wait_until_waiting() const;

 private:
  plankrun::testing::TempDir dir_;
};

}  // namespace bowlside2::upscale::testing

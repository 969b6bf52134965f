#pragma once
// The synthetic installation laid out as the launcher and the runner find a
// user's: the launcher at the root, the runner, the game process and its two
// libraries in Build, the package in Data/Game, and Data/Unpacked prepared
// (the static image, the unpacked package and the package's stamp), so that
// the runner's preparation has nothing to redo. No Zalbo2.exe: the static
// step keeps an image it finds when there is no executable to make it from.

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace plankrun::testing {

class SyntheticPlayInstall {
 public:
  // `launcher` is the built launcher program, copied to the root; the
  // programs and libraries of `stage_build` are linked into Build (the
  // runner copied, since it finds the installation from its own folder).
  SyntheticPlayInstall(const std::filesystem::path& launcher, const std::filesystem::path& stage_build);

  std::filesystem::path root() const { return dir.path() / "inst"; }
  std::filesystem::path launcher() const { return root() / "Bowlside2"; }
  std::filesystem::path ini() const { return root() / "Config" / "Bowlside2.ini"; }
  std::filesystem::path saves() const { return root() / "Saves"; }
  std::filesystem::path runs() const { return root() / "Logs" / "runs"; }

  // The newest run folder in Logs/runs (names start with the start time);
  // empty when there is none.
  std::filesystem::path last_run() const;

  TempDir dir;
};

}  // namespace plankrun::testing

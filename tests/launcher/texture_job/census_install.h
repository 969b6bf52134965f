#pragma once
// An installation for the census: the launcher program at its root, the
// stand-in game process and a library file in its build folder, prepared
// game data, a game folder with its package, and the stand-in's side folder.

#include <filesystem>
#include <string>

#include "shared/layout/layout.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

class CensusInstall {
 public:
  // The package is named "ALL.PKR", or "all.pkr" when `lower_case_package`.
  explicit CensusInstall(bool lower_case_package = false);

  plankrun::layout::Layout layout() const { return plankrun::layout::Layout(root()); }
  std::filesystem::path root() const { return dir_ / "install"; }
  std::filesystem::path launcher() const { return root() / "Bowlside2"; }
  std::filesystem::path game() const { return dir_ / "game"; }
  std::filesystem::path side() const { return dir_ / "side"; }
  std::filesystem::path package() const { return package_; }
  std::filesystem::path run_folder(const std::string& name) const {
    return layout().texture_dump() / "runs" / name;
  }

  // Lines "<run> <mode>" for the stand-in ("*" for every run); empty: none.
  void set_modes(const std::string& lines) const;
  // What the stand-in recorded of the run: "cwd", "arg" and "env" lines.
  std::string recorded(const std::string& run) const;

 private:
  plankrun::testing::TempDir dir_;
  std::filesystem::path package_;
};

}  // namespace bowlside2::testing

#pragma once
// An installation as the launcher leaves it when it quits to update: an older
// release in place, the new one unpacked in the staging folder and the update
// script beside it. Its folder's name has spaces. The script can be run with
// stand-ins for cp, mv, rm and chmod that fail, or kill the script, on a
// chosen call.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

// What a stand-in does on its chosen call.
enum class StandIn { kFail, kKillTheScript };

class StagedInstall {
 public:
  StagedInstall();

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path staging() const { return root_ / "Data/Update"; }
  std::filesystem::path stage() const { return staging() / "unpack/bowlside2-win64"; }

  // Runs the script for a launcher that has already closed and waits for it;
  // its exit code. With a command named, that command's call number `call`
  // fails or kills the script instead of running.
  int run_script(const std::string& command = "", int call = 0, StandIn how = StandIn::kFail);
  // How often the last run called each stand-in.
  std::map<std::string, int> calls() const;

  // What the restarted launcher wrote: "old\n" or "new\n", once its line
  // is whole; what there is (empty when no launcher started) if no whole
  // line came within 5 minutes.
  std::string restarted();

  // Every entry below the root but the logs, the staging folder and the
  // restarted launcher's mark: "dir", "link <target>" or "<permissions> <content>".
  std::map<std::string, std::string> tree() const;
  // The tree as it was staged, before any run.
  const std::map<std::string, std::string>& old_tree() const { return old_tree_; }
  // The tree once the release, as it was staged, has replaced the program
  // files of that one.
  std::map<std::string, std::string> updated_tree() const;

 private:
  plankrun::testing::TempDir dir_;
  std::filesystem::path root_;
  std::filesystem::path bin_;
  std::filesystem::path counts_;
  std::map<std::string, std::string> old_tree_;
  std::map<std::string, std::string> release_tree_;
};

// The tree of any folder, in the form of `StagedInstall::tree`, with `skip`
// left out (paths relative to the folder).
std::map<std::string, std::string> folder_tree(const std::filesystem::path& folder,
                                               const std::vector<std::string>& skip = {});

}  // namespace bowlside2::testing

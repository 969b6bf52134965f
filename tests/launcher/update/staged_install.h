#pragma once
// An installation as the launcher leaves it when it quits to update: an older
// release in place, the new one unpacked in the staging folder and the update
// script beside it. Its folder's name has spaces. The script can be run with
// stand-ins for flock, cp, mv, rm and chmod that fail, kill the script, or
// wait, on a chosen call, on a file system with other locks, with no flock
// program, or with a lock file the user cannot open for writing. Nothing it
// starts outlives the test program: a paused stand-in goes on and a launcher
// held open ends once the program has ended, however it ends. Its folder goes
// only once nothing it started is at work there.

#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/launcher/update/lock_file_systems.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

// What a stand-in does on its chosen call: fails, kills the script and
// fails, or waits there until the test lets it go on and then runs the
// command.
enum class StandIn { kFail, kKillTheScript, kPause };

class StagedInstall {
 public:
  StagedInstall();
  // Lets a paused stand-in go on, waits for the script, lets a launcher held
  // open end and waits for everything at work in the folder to end.
  ~StagedInstall();
  StagedInstall(const StagedInstall&) = delete;
  StagedInstall& operator=(const StagedInstall&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path staging() const { return root_ / "Data/Update"; }
  std::filesystem::path stage() const { return staging() / "unpack/bowlside2-win64"; }

  // From now on the script runs with the locks of that file system.
  void on_file_system(Locks locks) { locks_ = locks; }
  // From now on the script runs where no flock program is found.
  void without_the_flock_program();
  // The lock file is there with mode 0444, as an earlier start with sudo or a
  // copy can leave it, and from now on the script runs held to the
  // permission bits (for root too), so it cannot open the file for writing.
  void with_a_lock_file_the_user_cannot_write();
  // Whether the script runs held to the permission bits; a launcher the test
  // starts there should too.
  bool held_to_permission_bits() const { return held_to_permission_bits_; }

  // Runs the script for a launcher that has already closed and waits for it;
  // its exit code. With a command named, that command's call number `call`
  // fails or kills the script instead of running.
  int run_script(const std::string& command = "", int call = 0, StandIn how = StandIn::kFail);
  // The same on a thread of its own: `finish_script` waits for its end and
  // gives its exit code.
  void start_script(const std::string& command = "", int call = 0, StandIn how = StandIn::kFail);
  int finish_script();
  // Waits for the stand-in of StandIn::kPause to reach its call: false when
  // the script ended first (or the hang limit passed).
  bool paused();
  // Lets the paused stand-in run its command.
  void go_on();
  // How often the last run called each stand-in.
  std::map<std::string, int> calls() const;

  // What the restarted launcher wrote: "old\n" or "new\n", once its line
  // is whole; what there is (empty when no launcher started) if no whole
  // line came within 5 minutes.
  std::string restarted();
  // From now on the launcher the script starts, the release's or the old
  // one, stays open after its line until the installation goes, as a
  // user's window does, holding what the script gave it.
  void hold_the_restarted_launcher();

  // A copy of the program in the installation's folder, as a launcher the
  // user starts by hand there; `tree` leaves it out.
  std::filesystem::path by_hand(const std::filesystem::path& program);

  // Every entry below the root but the logs, the staging folder, the lock
  // file and the restarted launcher's mark: "dir", "link <target>" or
  // "<permissions> <content>".
  std::map<std::string, std::string> tree() const;
  // The tree as it was staged, before any run.
  const std::map<std::string, std::string>& old_tree() const { return old_tree_; }
  // The tree once the release, as it was staged, has replaced the program
  // files of that one.
  std::map<std::string, std::string> updated_tree() const;

 private:
  std::filesystem::path without_flock_bin() const;

  plankrun::testing::TempDir dir_;
  std::filesystem::path root_;
  std::filesystem::path bin_;
  std::filesystem::path counts_;
  std::filesystem::path hold_;  // while it is there, a held launcher stays
  bool flock_program_ = true;  // whether the script finds one on its path
  bool held_to_permission_bits_ = false;
  Locks locks_ = Locks::kLocal;
  std::thread script_;
  std::atomic<bool> script_ended_{false};
  int script_exit_ = -1;
  bool let_go_ = false;
  std::map<std::string, std::string> old_tree_;
  std::map<std::string, std::string> release_tree_;
};

// The tree of any folder, in the form of `StagedInstall::tree`, with `skip`
// left out (paths relative to the folder).
std::map<std::string, std::string> folder_tree(const std::filesystem::path& folder,
                                               const std::vector<std::string>& skip = {});

}  // namespace bowlside2::testing

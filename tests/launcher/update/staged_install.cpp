#include "tests/launcher/update/staged_install.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "launcher/update/apply_script.h"
#include "shared/process/run_process.h"
#include "tests/launcher/update/update_fixture.h"

namespace bowlside2::testing {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::write_file;

namespace {

constexpr const char* kStandIns[] = {"cp", "mv", "rm", "chmod"};

fs::path real_program(const std::string& name) {
  const fs::path usr = fs::path("/usr/bin") / name;
  return fs::exists(usr) ? usr : fs::path("/bin") / name;
}

// Counts its calls in $COUNTS/<name>; on call $CALL of the command $FAIL it
// fails without doing anything, after killing the script when $HOW says so.
std::string stand_in(const std::string& name) {
  const std::string count = "\"$COUNTS/" + name + "\"";
  return "#!/bin/sh\n"
         "n=$(($(cat " + count + " 2>/dev/null || echo 0) + 1))\n"
         "echo \"$n\" >" + count + "\n"
         "if [ \"$FAIL\" = " + name + " ] && [ \"$n\" = \"$CALL\" ]; then\n"
         "  if [ \"$HOW\" = kill ]; then kill -9 \"$PPID\"; fi\n"
         "  exit 1\n"
         "fi\n"
         "exec '" + real_program(name).string() + "' \"$@\"\n";
}

void make_executable(const fs::path& path) { fs::permissions(path, fs::perms::owner_all); }

bool is_program_file(const std::string& path) {
  for (const char* folder : {"Build", "Licenses"}) {
    if (path == folder || path.rfind(std::string(folder) + "/", 0) == 0) return true;
  }
  return path == "Bowlside2" || path == "README.md";
}

}  // namespace

StagedInstall::StagedInstall()
    : root_(dir_.path() / "My Games/Bowlside 2"), bin_(dir_.path() / "bin"), counts_(dir_.path() / "counts") {
  write_file(root_ / "Bowlside2", "#!/bin/sh\necho old >\"$(dirname \"$0\")/restarted.txt\"\n");
  make_executable(root_ / "Bowlside2");
  write_file(root_ / "Build/plankrun", "old runner");
  write_file(root_ / "Build/only_in_the_old_release", "old");
  write_file(root_ / "Build/Shaders/old.glsl", "old shader");
  write_file(root_ / "Licenses/LICENSE.txt", "old licence");
  write_file(root_ / "README.md", "old readme");
  write_file(root_ / "Config/Bowlside2.ini", "[Window]\n");
  write_file(root_ / "Saves/highscores.tsv", "scores");
  for (const auto& [name, content] : complete_release()) write_file(stage() / name, content);
  make_executable(stage() / "Bowlside2");
  write_file(staging() / "bowlside2-win64.zip", "package");
  write_file(staging() / "apply.sh", *update::apply_script("v1.2.3"));
  for (const char* name : kStandIns) {
    write_file(bin_ / name, stand_in(name));
    make_executable(bin_ / name);
  }
  old_tree_ = tree();
  release_tree_ = folder_tree(stage());
}

int StagedInstall::run_script(const std::string& command, int call, StandIn how) {
  fs::remove_all(counts_);
  fs::create_directories(counts_);
  // The id of a process that has ended.
  std::string pid, error;
  run_process(
      "/bin/sh", {"-c", "echo $$"}, root_, {}, [&pid](const std::string& line) { pid = line; }, {}, error);
  const char* path = std::getenv("PATH");
  return run_process("/usr/bin/env",
                     {"PATH=" + bin_.string() + ":" + (path ? path : "/usr/bin:/bin"), "COUNTS=" + counts_.string(),
                      "FAIL=" + command, "CALL=" + std::to_string(call),
                      std::string("HOW=") + (how == StandIn::kKillTheScript ? "kill" : "fail"), "/bin/sh",
                      (staging() / "apply.sh").string(), pid},
                     staging(), {}, {}, {}, error);
}

std::map<std::string, int> StagedInstall::calls() const {
  std::map<std::string, int> calls;
  for (const char* name : kStandIns) {
    calls[name] = fs::exists(counts_ / name) ? std::atoi(read_file(counts_ / name).c_str()) : 0;
  }
  return calls;
}

std::string StagedInstall::restarted() {
  const fs::path mark = root_ / "restarted.txt";
  // The launcher's shell creates the file before it writes the line: what
  // it wrote is read once the line is whole. Every caller expects a launcher
  // to start, so the limit only stops a hang.
  std::string line;
  wait_until(
      [&] {
        line = fs::exists(mark) ? read_file(mark) : "";
        return line.ends_with('\n');
      },
      std::chrono::minutes(5));
  return line;
}

std::map<std::string, std::string> StagedInstall::tree() const {
  return folder_tree(root_, {"Logs", "Data/Update", "restarted.txt"});
}

std::map<std::string, std::string> StagedInstall::updated_tree() const {
  std::map<std::string, std::string> updated;
  for (const auto& [path, entry] : old_tree_) {
    if (!is_program_file(path)) updated.emplace(path, entry);
  }
  for (const auto& [path, entry] : release_tree_) updated.emplace(path, entry);
  return updated;
}

std::map<std::string, std::string> folder_tree(const fs::path& folder, const std::vector<std::string>& skip) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const std::string path = fs::relative(it->path(), folder).generic_string();
    if (std::find(skip.begin(), skip.end(), path) != skip.end()) {
      it.disable_recursion_pending();
      continue;
    }
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      tree[path] = "link " + fs::read_symlink(it->path()).string();
    } else if (fs::is_directory(status)) {
      tree[path] = "dir";
    } else {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.permissions() & fs::perms::mask));
      tree[path] = std::string(mode) + " " + read_file(it->path());
    }
  }
  return tree;
}

}  // namespace bowlside2::testing

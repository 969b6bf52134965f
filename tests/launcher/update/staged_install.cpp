#include "tests/launcher/update/staged_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "launcher/update/apply_script.h"
#include "launcher/update/update_lock.h"
#include "shared/process/run_process.h"
#include "tests/launcher/update/update_fixture.h"
#include "tests/support/permission_bits.h"
#include "tests/support/process_tree.h"

namespace bowlside2::testing {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::write_file;

namespace {

constexpr const char* kStandIns[] = {"flock", "cp", "mv", "rm", "chmod"};
// The name of a launcher the user starts by hand in the installation.
constexpr const char* kByHand = "Bowlside2 by hand";

fs::path real_program(const std::string& name) {
  const fs::path usr = fs::path("/usr/bin") / name;
  return fs::exists(usr) ? usr : fs::path("/bin") / name;
}

// Counts its calls in $COUNTS/<name>; on call $CALL of the command $FAIL it
// fails without doing anything, after killing the script when $HOW says so,
// or says so in $COUNTS/paused.txt and waits for a line in the pipe
// $COUNTS/go before it runs the command. The test program $TEST_PID writes
// that line; once that program has ended, a watcher writes it, so that the
// script goes on to its end. The watcher lets go of the script's lock.
std::string stand_in(const std::string& name) {
  const std::string count = "\"$COUNTS/" + name + "\"";
  return "#!/bin/sh\n"
         "n=$(($(cat " + count + " 2>/dev/null || echo 0) + 1))\n"
         "echo \"$n\" >" + count + "\n"
         "if [ \"$FAIL\" = " + name + " ] && [ \"$n\" = \"$CALL\" ]; then\n"
         "  case \"$HOW\" in\n"
         "    pause)\n"
         "      echo paused >\"$COUNTS/paused.txt\"\n"
         "      (exec 9>&-; while kill -0 \"$TEST_PID\" 2>/dev/null; do sleep 1; done; echo >\"$COUNTS/go\") \\\n"
         "        </dev/null >/dev/null 2>&1 &\n"
         "      watcher=$!\n"
         "      read go <\"$COUNTS/go\"\n"
         "      kill \"$watcher\" 2>/dev/null ;;\n"
         "    kill) kill -9 \"$PPID\"; exit 1 ;;\n"
         "    *) exit 1 ;;\n"
         "  esac\n"
         "fi\n"
         "exec '" + real_program(name).string() + "' \"$@\"\n";
}

// A launcher that writes its line, "old" or "new", and stays open while the
// mark `hold` is there and the test program `owner` runs.
std::string held_launcher(const std::string& line, const fs::path& hold, pid_t owner) {
  return "#!/bin/sh\necho " + line + " >\"$(dirname \"$0\")/restarted.txt\"\n"
         "while [ -e '" + hold.string() + "' ] && kill -0 " + std::to_string(owner) +
         " 2>/dev/null; do sleep 1; done\n";
}

// The programs the script, the stand-ins and the launchers find on the path
// besides the stand-ins.
constexpr const char* kOtherPrograms[] = {"cat", "date", "dirname", "mkdir", "nohup", "sleep"};

const char* how_name(StandIn how) {
  switch (how) {
    case StandIn::kKillTheScript: return "kill";
    case StandIn::kPause: return "pause";
    case StandIn::kFail: break;
  }
  return "fail";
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
    : root_(dir_.path() / "My Games/Bowlside 2"),
      bin_(dir_.path() / "bin"),
      counts_(dir_.path() / "counts"),
      hold_(dir_.path() / "hold") {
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

StagedInstall::~StagedInstall() {
  if (fs::exists(counts_ / "paused.txt")) go_on();
  finish_script();
  fs::remove(hold_);
  // The launcher the script started, a held one at its next look at the
  // mark, and a stand-in's watcher may still be at work here: the folder
  // goes once they have ended, since a file still open may not be removed
  // (on FUSE) and one written meanwhile would stay.
  plankrun::testing::wait_until([this] { return plankrun::testing::processes_working_in(dir_.path()).empty(); });
}

// The only folder on the script's path without the flock program.
fs::path StagedInstall::without_flock_bin() const { return dir_.path() / "bin without flock"; }

void StagedInstall::without_the_flock_program() {
  const fs::path bin = without_flock_bin();
  fs::create_directories(bin);
  for (const char* name : kStandIns) {
    if (std::string(name) != "flock") fs::create_symlink(bin_ / name, bin / name);
  }
  for (const char* name : kOtherPrograms) fs::create_symlink(real_program(name), bin / name);
  flock_program_ = false;
}

void StagedInstall::with_a_lock_file_the_user_cannot_write() {
  const fs::path lock = root_ / update::kLockFile;
  write_file(lock, "");
  fs::permissions(lock, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  held_to_permission_bits_ = true;
}

int StagedInstall::run_script(const std::string& command, int call, StandIn how) {
  start_script(command, call, how);
  return finish_script();
}

void StagedInstall::start_script(const std::string& command, int call, StandIn how) {
  finish_script();
  fs::remove_all(counts_);
  fs::create_directories(counts_);
  ::mkfifo((counts_ / "go").c_str(), 0600);
  let_go_ = false;
  script_ended_ = false;
  // The id of a process that has ended.
  std::string pid, error;
  run_process(
      "/bin/sh", {"-c", "echo $$"}, root_, {}, [&pid](const std::string& line) { pid = line; }, {}, error);
  const char* system_path = std::getenv("PATH");
  const std::string path =
      flock_program_ ? bin_.string() + ":" + (system_path ? system_path : "/usr/bin:/bin") : without_flock_bin().string();
  std::vector<std::string> arguments = {
      "PATH=" + path,
      "COUNTS=" + counts_.string(),
      "FAIL=" + command,
      "CALL=" + std::to_string(call),
      std::string("HOW=") + how_name(how),
      "TEST_PID=" + std::to_string(::getpid())};
  for (const auto& [name, value] : lock_environment(locks_)) arguments.push_back(name + "=" + value);
  arguments.insert(arguments.end(), {"/bin/sh", (staging() / "apply.sh").string(), pid});
  std::vector<std::string> run = {"/usr/bin/env"};
  run.insert(run.end(), arguments.begin(), arguments.end());
  if (held_to_permission_bits_) run = plankrun::testing::held_to_permission_bits("/usr/bin/env", arguments);
  script_ = std::thread([this, run] {
    std::string error;
    script_exit_ = run_process(run.front(), {run.begin() + 1, run.end()}, staging(), {}, {}, {}, error);
    script_ended_ = true;
  });
}

int StagedInstall::finish_script() {
  if (script_.joinable()) script_.join();
  return script_exit_;
}

bool StagedInstall::paused() {
  const fs::path mark = counts_ / "paused.txt";
  const auto said = [&] { return fs::exists(mark) && read_file(mark) == "paused\n"; };
  wait_until([&] { return said() || script_ended_; });
  return said();
}

void StagedInstall::go_on() {
  if (let_go_) return;
  let_go_ = true;
  // The stand-in opens the pipe right after its mark; an open for writing
  // succeeds once it has.
  int pipe = -1;
  wait_until([&] {
    pipe = ::open((counts_ / "go").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    return pipe >= 0 || script_ended_;
  });
  if (pipe < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(pipe, "\n", 1);
  ::close(pipe);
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

void StagedInstall::hold_the_restarted_launcher() {
  // It stays while the mark is there, also when a failed test never gets
  // to end it: the mark goes with the installation, and with a test program
  // that was killed the launcher ends too.
  write_file(hold_, "");
  write_file(root_ / "Bowlside2", held_launcher("old", hold_, ::getpid()));
  write_file(stage() / "Bowlside2", held_launcher("new", hold_, ::getpid()));
  make_executable(root_ / "Bowlside2");
  make_executable(stage() / "Bowlside2");
  old_tree_ = tree();
  release_tree_ = folder_tree(stage());
}

fs::path StagedInstall::by_hand(const fs::path& program) {
  const fs::path copy = root_ / kByHand;
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  make_executable(copy);
  return copy;
}

std::map<std::string, std::string> StagedInstall::tree() const {
  return folder_tree(root_, {"Logs", "Data/Update", std::string(update::kLockFile), "restarted.txt", kByHand});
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

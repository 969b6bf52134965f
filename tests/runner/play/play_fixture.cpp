/*
 * Builds the installation on disk and runs the runner's play function on it inside the test
 * process. The constructor lays out the files and a script that ends at once; script replaces it
 * before a run, and play joins request and environment into one call and collects the error text.
 * Afterwards the tests find the results through run_names and only_run_folder.
 */
#include "tests/runner/play/play_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace plankrun::runner::testing {

using plankrun::testing::write_file;

// Each member is built from the ones before it, so their order in the class has to stay: the
// temporary folder, the layout, then the two folders taken from the layout.
Installation::Installation()
    : layout_(dir_.path() / "install"), own_folder_(layout_.build()), game_folder_(layout_.game()) {
  std::filesystem::create_directories(own_folder_);
  std::filesystem::create_symlink(FAKE_GAME_PATH, own_folder_ / "plankrun_spike");
  write_file(own_folder_ / "plankrun_standalone.so", "library");
  write_file(own_folder_ / "plankrun", "runner");
  write_file(game_folder_ / "ALL.PKR", "package");
  script("exit 0\n");
}

void Installation::script(const std::string& commands) { write_file(dir_ / "script.txt", commands); }

RunEnvironment Installation::environment(const Pairs& extra) const {
  Pairs pairs{{"FAKE_GAME_SCRIPT", (dir_ / "script.txt").string()}, {"PATH", "/usr/bin:/bin"}, {"HOME", "/home/player"}};
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  return RunEnvironment(pairs);
}

PlayRequest Installation::request(bool movies) const {
  return PlayRequest{GamePaths{layout_, own_folder_, game_folder_, game_folder_ / "ALL.PKR"}, movies};
}

PlayResult Installation::play(const Pairs& extra, WatchTiming timing, bool movies) const {
  std::ostringstream errors;
  PlaySetting setting{environment(extra), system_tick_ms, timing, &errors};
  PlayResult result;
  // The qualifier is needed, since plain play would find this member function. The setting points
  // to errors, which therefore has to outlive the call.
  result.exit_code = runner::play(request(movies), setting);
  result.errors = errors.str();
  return result;
}

std::vector<std::string> Installation::run_names() const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a missing runs folder gives an empty list instead of an exception, so
  // this works before the first run.
  for (std::filesystem::directory_iterator it(layout_.runs(), error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::filesystem::path Installation::only_run_folder() const {
  const std::vector<std::string> names = run_names();
  // A non-fatal check, because a function that returns a value cannot use ASSERT. The next line
  // therefore guards front() against an empty list.
  EXPECT_EQ(names.size(), 1u);
  return names.empty() ? std::filesystem::path() : layout_.runs() / names.front();
}

std::string start_time_of(const std::string& folder_name) {
  // 2025-03-07_21-04-55... -> 2025-03-07 21:04:55
  std::string text = folder_name.substr(0, 19);
  // Only the two dashes of the time change, those of the date stay. A name shorter than 19
  // characters comes back as it is.
  if (text.size() == 19) text[10] = ' ', text[13] = ':', text[16] = ':';
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // An empty line in the middle is kept: "a\n\nb" gives a, an empty string and b.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace plankrun::runner::testing

#pragma once
// An installation in a temporary folder for the play tests: the stand-in game
// process and a game library beside a runner, a game folder with ALL.PKR, and
// a script that tells the stand-in what to do.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runner/play.h"
#include "tests/support/temp_dir.h"

namespace plankrun::runner::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A timing that makes a hang out of 300 ms without a pump, looked at every 50 ms:
// for the tests of the hang report, whose stand-in stands still far longer.
inline constexpr WatchTiming kQuickWatch{50, 300};
// A timing no loaded machine reaches (ten minutes without a pump): the tests
// that expect no hang, whose stand-in may take a while to start.
inline constexpr WatchTiming kPatientWatch{50, 600000};

struct PlayResult {
  std::uint32_t exit_code = 0;
  std::string errors;  // what the runner wrote to standard error
};

class Installation {
 public:
  Installation();

  const layout::Layout& layout() const { return layout_; }
  const std::filesystem::path& own_folder() const { return own_folder_; }
  const std::filesystem::path& game_folder() const { return game_folder_; }

  // The stand-in's script for the next run.
  void script(const std::string& commands);

  // The environment a run starts with: the script, a PATH and a HOME, then `extra`.
  RunEnvironment environment(const Pairs& extra = {}) const;
  PlayRequest request(bool movies = false) const;

  PlayResult play(const Pairs& extra = {}, WatchTiming timing = kPatientWatch, bool movies = false) const;

  // The names of the entries of Logs/runs, sorted.
  std::vector<std::string> run_names() const;
  // The one run folder there (fails the test when there is not exactly one).
  std::filesystem::path only_run_folder() const;

 private:
  plankrun::testing::TempDir dir_;
  layout::Layout layout_;
  std::filesystem::path own_folder_;
  std::filesystem::path game_folder_;
};

// The start time text that belongs to a run folder's name.
std::string start_time_of(const std::string& folder_name);

// The lines of a text, split at line feeds (no last empty piece).
std::vector<std::string> lines_of(const std::string& text);

}  // namespace plankrun::runner::testing

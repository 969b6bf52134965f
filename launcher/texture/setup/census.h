#pragma once
// The texture census: a fixed set of scripted runs of the game process, each
// without a window and steered to one place of the game (a level, a skater, a
// look, a trick session or a tour through a menu), in which the video library
// dumps every texture it is given. Here: the table of runs, its hash (which
// tells whether a finished census still matches the table) and what a single
// run is given besides its command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bowlside2::upscale_setup {

struct CensusRun {
  std::string name;          // names the run's folder; the texture dump tag
  bool psx = false;          // the game's PSX textures in place of the PC ones
  std::int32_t level = -1;   // 0 to 12; -1 for a menu run
  std::int32_t skater = -1;  // -1: the game's default
  std::int32_t look = -1;    // -1: none chosen
  std::int32_t frames = 600;
  std::string actions;      // pad actions: "mask first count" lines joined by "\n"
  std::string key_events;   // menu runs: "poll:code:held" events joined by ","
  std::int32_t deliveries = 0;  // menu runs: how many frame deliveries the run lasts
  std::optional<std::string> unlock;  // none: the default "levels,skaters"
};

// The folders and files a run is given.
struct CensusPaths {
  std::filesystem::path game;     // the retail game folder
  std::filesystem::path data;     // the unpacked package data
  std::filesystem::path package;  // the game folder's package file
  std::filesystem::path run;      // the run's own folder
};

using EnvironmentList = std::vector<std::pair<std::string, std::string>>;

// The 168 runs, in order.
const std::vector<CensusRun>& census();

// "levels,skaters"
const char* census_unlock();

// An FNV-1a variant over every field of every run.
std::uint64_t census_hash();

// How many frame deliveries the run's session trace lasts: a menu run's own
// count, else frames x 8 + 4000 (a backstop; the scenario ends level runs).
std::int32_t census_deliveries(const CensusRun& run);

// The scenario file of a run with a level.
std::string scenario_text(const CensusRun& run);

// The run's environment, in a fixed order: 15 pairs for a menu run, 16 for a
// level run, 17 when it records more than 1200 frames.
EnvironmentList census_environment(const CensusRun& run, const CensusPaths& paths);

// The path's text as the game takes it. Paths keep their "/" on this
// platform, so the text is the path's own, unchanged.
std::string native(const std::filesystem::path& path);

}  // namespace bowlside2::upscale_setup

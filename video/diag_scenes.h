#pragma once
// The scenes of the timing diagnostic: what the game is showing (menu,
// loading, a level with its mode), classified from the ten scene words of the
// game library, and the statistics of a scene's frame times.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::kitdll::diag {

// The ten scene words (pn_standalone_scene_words): 0 front-end state (0 in a
// level, 7 while loading), 1 nonzero in a level, 2 level number (13 a custom
// park), 3 game mode (1 career, 2 free skate, 3 single), 4 players, 5 nonzero
// in a demo, 6 replay state (2 in a replay), 7..9 pause words (all 0 while
// the level is played).
struct SceneWords {
  std::uint32_t words[10] = {};
};

enum SceneKind : int { kMenu = 1, kLoading = 2, kLevel = 3 };

struct Scene {
  int kind = kMenu;
  std::string name;
};

Scene scene_of(const SceneWords& words);

// Whether a frame of a level scene is played: all three pause words are 0.
bool level_played(const SceneWords& words);

inline constexpr double kOver8_8 = 53.0 / 6.0;
inline constexpr double kOver16_7 = 1000.0 / 60.0;
inline constexpr double kOver33 = 1000.0 / 30.0;
inline constexpr std::size_t kMaxStoredTimes = 1048576;

// The frames of a scene, its first frame excluded.
struct SceneFrames {
  std::uint64_t frames = 0;
  std::uint64_t played = 0;
  double seconds = 0.0;
  double paused_seconds = 0.0;
  std::vector<double> played_times;  // at most kMaxStoredTimes, in milliseconds
  std::uint64_t over_8_8 = 0, over_16_7 = 0, over_33 = 0;
  double longest = 0.0;

  void add(double ms, bool played);
};

// The value at quantile `q` of ascending `sorted` values: rank =
// trunc(n q + 0.999999), index rank - 1 (0 for rank 0), at most n - 1; 0
// without values.
double percentile(const std::vector<double>& sorted, double q);

// "frames %llu in %.1f s (played ..., paused ...) | played frames: median,
// p95, p99, longest; over 8.8 ms, over 16.7 ms, over 33 ms".
std::string frames_text(const SceneFrames& frames);

}  // namespace plankrun::kitdll::diag

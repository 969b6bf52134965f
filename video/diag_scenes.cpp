/*
 * Names what the game is showing from its scene words and gathers frame-time statistics for it.
 * scene_of and level_played classify the words, SceneFrames::add collects one frame at a time, and
 * frames_text sorts the stored times and has percentile pick from them.
 */
#include "video/diag_scenes.h"

#include <algorithm>
#include <cstdio>

namespace plankrun::kitdll::diag {

namespace {

// The display names of the levels are the game's own content, which this
// library does not carry: levels 0 to 12 are named by their number.
std::string level_name(std::uint32_t level) {
  if (level <= 12) return "level " + std::to_string(level);
  if (level == 13) return "Custom park";
  return "Unknown level";
}

// A demo takes precedence over a replay, and a replay over the game mode.
std::string mode_text(const SceneWords& s) {
  if (s.words[5] != 0) return " demo";
  if (s.words[6] == 2) return " replay";
  switch (s.words[3]) {
    case 1: return " career";
    case 2: return " free skate";
    case 3: return " single";
    default: return " mode " + std::to_string(s.words[3]);
  }
}

}  // namespace

Scene scene_of(const SceneWords& s) {
  // The front-end state decides first, whatever the level words hold. Words 0, 1, 13, 2, 2 with
  // the rest 0 give "Custom park free skate (2 players)".
  if (s.words[0] != 0) return s.words[0] == 7 ? Scene{kLoading, "loading"} : Scene{kMenu, "menu"};
  if (s.words[1] == 0) return Scene{kMenu, "menu"};
  std::string name = level_name(s.words[2]) + mode_text(s);
  if (s.words[4] > 1) name += " (" + std::to_string(s.words[4]) + " players)";
  return Scene{kLevel, name};
}

bool level_played(const SceneWords& s) { return s.words[7] == 0 && s.words[8] == 0 && s.words[9] == 0; }

void SceneFrames::add(double ms, bool is_played) {
  ++frames;
  seconds += ms / 1000.0;
  // A paused frame counts in the frames and both time sums, but not in the played statistics.
  if (!is_played) {
    paused_seconds += ms / 1000.0;
    return;
  }
  ++played;
  // Past the cap the counters and the longest time go on, while the percentiles cover only the
  // stored times.
  if (played_times.size() < kMaxStoredTimes) played_times.push_back(ms);
  // The limits are nested: a 20 ms frame counts as over 8.8 and over 16.7.
  if (ms > kOver8_8) ++over_8_8;
  if (ms > kOver16_7) ++over_16_7;
  if (ms > kOver33) ++over_33;
  longest = std::max(longest, ms);
}

double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0.0;
  // Rounds up to a rank, with slightly less than 1 added so that a whole product keeps its own: 4
  // values at 0.5 give 2.999999, rank 2, index 1.
  const auto rank = static_cast<std::uint64_t>(static_cast<double>(sorted.size()) * q + 0.999999);
  const std::uint64_t index = rank == 0 ? 0 : rank - 1;
  return sorted[std::min<std::uint64_t>(index, sorted.size() - 1)];
}

std::string frames_text(const SceneFrames& f) {
  std::vector<double> sorted = f.played_times;
  std::sort(sorted.begin(), sorted.end());
  char text[384];
  std::snprintf(text, sizeof text,
                "frames %llu in %.1f s (played %.1f s, paused %.1f s) | played frames: median %.2f, p95 %.2f, p99 "
                "%.2f, longest %.2f ms; over 8.8 ms %llu, over 16.7 ms %llu, over 33 ms %llu",
                static_cast<unsigned long long>(f.frames), f.seconds, f.seconds - f.paused_seconds,
                f.paused_seconds, percentile(sorted, 0.5), percentile(sorted, 0.95), percentile(sorted, 0.99),
                f.longest, static_cast<unsigned long long>(f.over_8_8), static_cast<unsigned long long>(f.over_16_7),
                static_cast<unsigned long long>(f.over_33));
  return text;
}

}  // namespace plankrun::kitdll::diag

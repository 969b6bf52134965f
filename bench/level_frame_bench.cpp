// One frame of play on the synthetic level, beside the frame budget at 60
// frames a second. The game process plays the quick start into the level
// twice, to two frame limits, under the same scripted push; what the longer
// run takes more, over the frames it plays more, is one frame of play (the
// process's start, the boot, the front end and the level load are the same
// in both runs and drop out). Without a display the game draws into its own
// surfaces only; with one (DISPLAY set, as under xvfb-run) a second benchmark
// adds the video library's window and its presents.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/spike/synthetic_road.h"
#include "tests/support/synthetic_level_image.h"

namespace {

using plankrun::testing::ProgramResult;
using plankrun::testing::SyntheticRun;

// Game_FrameTick frames of the two runs; the level is loaded and played by
// the shorter run's limit (its load takes some 40 frames).
constexpr std::uint32_t kShortFrames = 300;
constexpr std::uint32_t kLongFrames = 2300;
// The Up key (the play set's forward) held for most of the play.
const char* const kPush = "100 key down c8\n2000 key up c8\n";
constexpr double kBudgetSeconds = 1.0 / 60;

SyntheticRun& installation() {
  static SyntheticRun spike;
  return spike;
}

// The run's wall time in seconds, or a negative number (and the error set on
// the state) when it did not reach its frame limit.
double timed_run(benchmark::State& state, std::uint32_t frames, bool video) {
  SyntheticRun& spike = installation();
  spike.env["PN_SPIKE_FRAMES"] = std::to_string(frames);
  spike.env["PN_QUICK_START"] = std::to_string(plankrun::testing::kSyntheticLevelIndex) + ",0";
  if (video) {
    spike.env["PN_VIDEO_SDL"] = "";
    spike.env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  } else {
    spike.env["PN_VIDEO_SDL"] = std::nullopt;
  }
  const auto start = std::chrono::steady_clock::now();
  const ProgramResult result = spike.boot(kPush);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const std::string limit = "frame limit: " + std::to_string(frames) + " frames of Game_FrameTick";
  if (result.exit_code != 0 || !plankrun::testing::contains(result.out, limit)) {
    state.SkipWithError(("the level run did not reach its frame limit (exit " + std::to_string(result.exit_code) +
                         "): " + plankrun::testing::tail(result.out + result.err, 400))
                            .c_str());
    return -1;
  }
  return took.count();
}

void level_frame(benchmark::State& state, bool video) {
  for (auto _ : state) {
    const double short_run = timed_run(state, kShortFrames, video);
    const double long_run = short_run < 0 ? -1 : timed_run(state, kLongFrames, video);
    if (long_run < 0) break;
    state.SetIterationTime((long_run - short_run) / (kLongFrames - kShortFrames));
  }
  state.counters["budget_ms"] = kBudgetSeconds * 1000;
}

void frame_budget(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kBudgetSeconds);
}

void level_frame_surfaces(benchmark::State& state) { level_frame(state, false); }
void level_frame_window(benchmark::State& state) { level_frame(state, true); }

BENCHMARK(frame_budget)
    ->Name("level frame/baseline: the frame budget at 60 frames a second")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(level_frame_surfaces)
    ->Name("level frame/one frame of play on the synthetic level, the game's surfaces")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The video library needs a display; without one the benchmark is not made.
[[maybe_unused]] const bool window_registered = [] {
  if (std::getenv("DISPLAY") == nullptr) return false;
  benchmark::RegisterBenchmark("level frame/one frame of play on the synthetic level, with the video window",
                               level_frame_window)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

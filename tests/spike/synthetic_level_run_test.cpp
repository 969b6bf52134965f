// The real game process and game library on the synthetic installation,
// from the boot through the quick start into the synthetic level: the main
// menu, the quick start's launch, the level's loading screen, its files and
// skater, the skater object of play and 1200 frames under the virtual clock
// with the level loop running to the frame limit. Each step's mark in the
// output names where the road stops; the case asserts the furthest step
// exactly, so a road that falls back shows here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/spike/synthetic_road.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

// Guest words the run watches (PN_WATCH_WORDS logs each change at the poll
// it is seen): the first player's skater object and the level's exit word.
constexpr const char* kWatches = "56a858,56a8d0";

// The steps after the boot's, in order.
const std::vector<Step> kLevelSteps = [] {
  std::vector<Step> steps = kBootSteps;
  steps.push_back({"the quick start's launch of the synthetic level",
                   "options: quick start: free skate, level 0, skater 0, look -1\n"});
  steps.push_back({"the level's loading screen", "game: load: free skate\n"});
  steps.push_back({"the level load's start", "game: level: load\n"});
  steps.push_back({"the skater's model and animations", "game: level: skater loaded\n"});
  steps.push_back({"the environment, the trigger file, the HUD and the skater object of play",
                   ": 0056a858 00000000 -> "});
  steps.push_back({"the level loop's frames up to the frame limit", "frame limit: 1200 frames of Game_FrameTick"});
  return steps;
}();

TEST(SyntheticLevelRun, TheQuickStartLoadsTheLevelAndItsLoopRunsToTheFrameLimit) {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = "1200";
  spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
  spike.env["PN_WATCH_WORDS"] = kWatches;
  const ProgramResult r = spike.boot();
  const std::string all = r.out + r.err;
  ASSERT_EQ(furthest_step(all, kLevelSteps), kLevelSteps.back().name) << "the road stops after that step:\n"
                                                                       << tail(all);
  EXPECT_EQ(r.exit_code, 0) << tail(all);
  // The front end ran its main menu and the quick start's two screens, and
  // was not entered again: the frames after the load are the level's.
  EXPECT_EQ(count(all, "game: front end: next screen\n"), 3u) << tail(all);
  // The level's exit word, raised by the front end's launch, is cleared by
  // the level and stays so: the level loop never left.
  const std::size_t last_exit = all.rfind(": 0056a8d0 ");
  ASSERT_NE(last_exit, std::string::npos) << tail(all);
  EXPECT_EQ(all.substr(last_exit, 32), ": 0056a8d0 00000007 -> 00000000\n") << tail(all);
  for (const char* bad : {"FATAL", "CRASH", "unresolved"}) EXPECT_FALSE(contains(all, bad)) << bad << "\n" << tail(all);
}

}  // namespace
}  // namespace plankrun::testing

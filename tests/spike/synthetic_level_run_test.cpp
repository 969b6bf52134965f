// The real game process and game library on the synthetic installation,
// from the boot through the quick start into the synthetic level: the main
// menu, the quick start's launch, the level's loading screen, its files and
// skater, the objects of play and frames of play under the virtual clock.
// Each step's mark in the output names where the road stops; the case
// asserts the furthest step the road reaches today and the stop after it,
// so a road that gets further (or falls back) shows here.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/spike/synthetic_road.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

// The steps after the boot's, in order.
const std::vector<Step> kLevelSteps = [] {
  std::vector<Step> steps = kBootSteps;
  steps.push_back({"the quick start's launch of the synthetic level",
                   "options: quick start: free skate, level 0, skater 0, look -1\n"});
  steps.push_back({"the level's loading screen", "game: load: free skate\n"});
  steps.push_back({"the level load's start", "game: level: load\n"});
  steps.push_back({"the skater's model and animations", "game: level: skater loaded\n"});
  steps.push_back({"the environment, the trigger file, the HUD and the skater objects: the level loop starts",
                   "kit: kits: FATAL in native Ob_AI: "});
  steps.push_back({"frames of play", "frame limit: 1200 frames of Game_FrameTick"});
  return steps;
}();

// Where the road stops today: the level loop's first object pass calls a
// class slot the installation's data leaves empty.
constexpr const char* kFurthestStep =
    "the environment, the trigger file, the HUD and the skater objects: the level loop starts";
constexpr const char* kStop =
    "kit: kits: FATAL in native Ob_AI: service 'vcall_00000000': 0x00000000 is neither a native nor a seam";

TEST(SyntheticLevelRun, TheQuickStartLoadsTheLevelAndReachesTheLevelLoop) {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = "1200";
  spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
  const ProgramResult r = spike.boot();
  const std::string all = r.out + r.err;
  ASSERT_EQ(furthest_step(all, kLevelSteps), kFurthestStep) << "the road stops after that step:\n" << tail(all);
  EXPECT_TRUE(contains(all, kStop)) << tail(all);
  for (const char* bad : {"CRASH", "unresolved"}) EXPECT_FALSE(contains(all, bad)) << bad << "\n" << tail(all);
}

}  // namespace
}  // namespace plankrun::testing

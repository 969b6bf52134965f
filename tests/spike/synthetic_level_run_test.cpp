// The real game process and game library on the synthetic installation,
// from the boot through the quick start into the synthetic level: the main
// menu, the quick start's launch, the level's loading screen, its files and
// skater, the skater object of play and 1200 frames under the virtual clock
// with the level loop running to the frame limit; and a scripted push that
// changes the skater's path (its position words, watched poll by poll). Each step's mark in the
// output names where the road stops; the case asserts the furthest step
// exactly, so a road that falls back shows here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/spike/synthetic_road.h"
#include "tests/spike/watch_lines.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

// Guest words the run watches (PN_WATCH_WORDS logs each change at the poll
// it is seen): the first player's skater object and the level's exit word.
constexpr const char* kWatches = "56a858,56a8d0";

// Calls the run logs (PN_RESOLVER_WATCH), in one stream in call order: the
// retail check every retail assertion reaches (M3dUtils_InBetween, with the
// condition 0 and the assertion's text), and the level load's set-up of the
// skater objects (SkaterObjects_Create) and the skaters' restart after it
// (Trig_ExecuteRestart).
constexpr const char* kCallWatches = "4011e0,4691e0,4c4e30";
constexpr const char* kAssertionCall = "kit: watch: 004011e0(";
constexpr const char* kSkaterObjectsCall = "kit: watch: 004691e0(";
constexpr const char* kRestartCall = "kit: watch: 004c4e30(";

// No retail check fails anywhere in the run: not in the front end's
// passes, not in the level load (the skater objects' set-up included:
// every part it looks up is in the model, and the head's texture gives the
// skater's material), not in the level loop's frames. The watch logs each
// retail check with its text, and the skater objects' set-up and the
// skaters' restart are both in the stream.
void expect_no_retail_assertion(const ProgramResult& r) {
  const std::size_t skaters = r.out.find(kSkaterObjectsCall), restart = r.out.find(kRestartCall);
  ASSERT_NE(skaters, std::string::npos) << tail(r.out);
  ASSERT_NE(restart, std::string::npos) << tail(r.out);
  EXPECT_FALSE(contains(r.out, kAssertionCall)) << tail(r.out);
  expect_no_failure_lines(r.out + r.err);
}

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
  spike.env["PN_RESOLVER_WATCH"] = kCallWatches;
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
  expect_no_retail_assertion(r);
}

// The quick start's level run with the watched words and the input script
// (none when empty).
ProgramResult level_run(const std::string& watches, const std::string& input_log = "") {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = "1200";
  spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
  spike.env["PN_WATCH_WORDS"] = watches;
  spike.env["PN_RESOLVER_WATCH"] = kCallWatches;
  spike.env["PN_AUTOKICK"] = "0";  // the scripted pushes are the only ones
  return spike.boot(input_log);
}

// The pushes: the KICK key (F, the play set's push button) held from poll
// 100 to 700.
constexpr std::uint32_t kPushFrom = 100;
const char* const kPush = "100 key down 21\n700 key up 21\n";

TEST(SyntheticLevelRun, AScriptedPushChangesTheSkatersPath) {
  // The first player's skater object (the run is the same up to the first
  // input, so the object lies at the same address in every run).
  const ProgramResult first = level_run("56a858");
  const std::map<std::uint32_t, std::uint32_t> skaters = watched(first.out + first.err, 0x56A858);
  ASSERT_FALSE(skaters.empty()) << tail(first.out + first.err);
  const std::uint32_t skater = skaters.rbegin()->second;
  ASSERT_NE(skater, 0u);
  char words[32];
  std::snprintf(words, sizeof words, "%x,%x", skater + 8, skater + 16);  // the position's x and z

  const ProgramResult still = level_run(words);
  const ProgramResult pushed = level_run(words, kPush);
  ASSERT_EQ(still.exit_code, 0) << tail(still.out + still.err);
  ASSERT_EQ(pushed.exit_code, 0) << tail(pushed.out + pushed.err);
  for (const std::uint32_t axis : {skater + 8, skater + 16}) {
    const auto a = watched(still.out + still.err, axis), b = watched(pushed.out + pushed.err, axis);
    // Word for word the same path up to the first push.
    for (std::uint32_t poll = 0; poll <= kPushFrom; ++poll) {
      EXPECT_EQ(value_at(a, poll), value_at(b, poll)) << std::hex << axis << std::dec << " at poll " << poll;
    }
  }
  // Without autokick and pushes the skater stands where the level's start
  // placed it (the word's first value, then its placement); the pushes roll
  // it along z, changing its path within the push animation's frames after
  // the key goes down.
  const auto z_still = watched(still.out + still.err, skater + 16), z_pushed = watched(pushed.out + pushed.err, skater + 16);
  EXPECT_LE(z_still.size(), 2u);
  EXPECT_GT(z_pushed.size(), 100u);
  std::uint32_t apart = kPushFrom + 1;
  while (apart <= kPushFrom + kSkaterFrames && value_at(z_still, apart) == value_at(z_pushed, apart)) ++apart;
  EXPECT_LE(apart, kPushFrom + kSkaterFrames) << "the push changed the path within the push animation";
  ASSERT_FALSE(z_still.empty());
  ASSERT_FALSE(z_pushed.empty());
  EXPECT_NE(z_still.rbegin()->second, z_pushed.rbegin()->second) << "the runs end apart";
  for (const ProgramResult* r : {&still, &pushed}) {
    expect_no_retail_assertion(*r);
  }
}

}  // namespace
}  // namespace plankrun::testing

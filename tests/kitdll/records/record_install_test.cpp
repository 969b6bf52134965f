// The score recorder and the stats collector as the game process makes them:
// from the launcher's environment pairs, through the options poll's calls,
// the front end's hooks and the shut-down, into the files the launcher
// reads. One process installs once, so the whole path is one case.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "kitdll/options/game_options.h"
#include "kitdll/records/standalone_scores.h"
#include "kitdll/records/standalone_stats.h"
#include "launcher/core/game_environment.h"
#include "runtime/options/score_hooks.h"
#include "shared/kit_abi/kit_abi.h"
#include "shared/scores/reader.h"
#include "shared/scores/writer.h"
#include "shared/stats/reader.h"
#include "tests/kitdll/retail_globals_fixture.h"
#include "tests/support/temp_dir.h"

extern "C" std::uint32_t pn_standalone_scene_words(std::uint32_t* words);

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

std::map<std::string, std::string> pairs(const std::string& scores_file, const std::string& stats_file) {
  std::map<std::string, std::string> values;
  for (const auto& [name, value] : bowlside2::launch_environment(bowlside2::Settings{}, "/r/Screenshots", 1080, "",
                                                                 scores_file, "", "", "", stats_file)) {
    values[name] = value;
  }
  return values;
}

// Sets the pairs as the launcher does: an empty value unsets the variable.
void apply(const std::map<std::string, std::string>& values) {
  for (const auto& [name, value] : values) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
}

TEST(RecordEnvironment, AnEmptyScoresFileLeavesBothScoreVariablesUnset) {
  const auto values = pairs("", "/r/Saves/stats.tsv");
  EXPECT_EQ(values.at("PN_SCORES_FILE"), "");
  EXPECT_EQ(values.at("PN_SCORES_IN_GAME"), "");
  EXPECT_EQ(values.at("PN_STATS_FILE"), "/r/Saves/stats.tsv");
}

class RecordInstallTest : public RetailGlobalsTest {};

TEST_F(RecordInstallTest, RunsAndVisitsReachTheFilesTheLauncherReads) {
  setenv("TZ", "UTC", 1);
  tzset();
  TempDir dir;
  const auto scores_file = dir / "highscores.tsv";
  const auto stats_file = dir / "stats.tsv";
  const auto values = pairs(scores_file.string(), stats_file.string());
  EXPECT_EQ(values.at("PN_SCORES_IN_GAME"), "1");
  apply(values);
  ASSERT_TRUE(scores::append(scores_file, scores::make_record(scores::Mode::career, 2, 1, "AAA", 5000, 0)));
  EXPECT_FALSE(kitdll::scores_recording());  // not installed before the first poll

  constexpr std::uint32_t kTable2 = 0x569EBC + 64 * 2;
  for (std::uint32_t r = 0; r < 8; ++r) poke_word(kTable2 + 8 * r + 4, 9000 - 1000 * r);
  poke_word(0x52BF34, 0xFFFFFFFF);  // no initials entry open
  poke_word(0x561BFC, 3);
  CaptureStdout();
  kitdll::game_options();  // read once, with its own lines
  GetCapturedStdout();
  CaptureStdout();
  kitdll::scores_each_poll();
  EXPECT_EQ(GetCapturedStdout(),
            "scores: recording finished runs (PN_SCORES_FILE)\n"
            "scores: the game's tables show the file's runs (1 read, 0 lines left out)\n"
            "scores: 3 rows of the game's tables filled from the score file\n");
  ASSERT_NE(kitdll::score_recorder(), nullptr);
  EXPECT_EQ(kitdll::score_recorder()->path(), scores_file);
  EXPECT_EQ(peek_word(kTable2 + 8 * 5 + 4), 5000u);  // after the game's own 5000: a tie keeps the game's row first
  EXPECT_EQ(std::string(peek_text(kTable2 + 8 * 5), 3), "AAA");
  EXPECT_EQ(peek_byte(kTable2 + 8 * 5 + 3), 1);
  EXPECT_EQ(peek_word(kTable2 + 8 * 7 + 4), 3000u);

  // A placed career run, held until the entry is accepted.
  const auto& hooks = runtime::scorehooks::hooks();
  ASSERT_NE(hooks.run_end, nullptr);
  ASSERT_NE(hooks.entry_accepted, nullptr);
  poke_word(0x561BFC, 0);
  poke_word(0x533F3C, 1);
  poke(0x56A408, "DEF", 3);
  kitdll::scores_each_poll();  // played
  CaptureStdout();
  hooks.run_end({1, 2, 2, 1, 8500, 4});
  poke_word(0x52BF34, 1);
  poke(kTable2 + 8, "GHI", 3);
  kitdll::scores_each_poll();
  hooks.entry_accepted(2, 1);
  EXPECT_EQ(GetCapturedStdout(),
            "scores: run held for the initials entry (place 2)\n"
            "scores: recorded career Riverside Plaza 8500 'GHI'\n");

  // A visit with a trick and a best combo: written at shut-down, its combo recorded.
  poke_word(0x52BF34, 0xFFFFFFFF);
  poke_word(0x533F38, 2);
  poke_word(0x56A898, 2);
  poke_word(0x56A858, kSkater);
  poke_word(kSkater + 0x2CC0, 4);
  CaptureStdout();
  kitdll::stats_each_poll();
  EXPECT_EQ(GetCapturedStdout(), "options: stats: " + stats_file.string() + " (visits to a level are appended)\n");
  poke_u16(kSkater + 0x172, 1);
  poke_word(kSkater + 0x178, 3000);
  poke_u16(kSkater + 0x176, 2);
  poke_word(0x56E320, 1);
  CaptureStdout();
  kitdll::stats_each_poll();
  kitdll::stats_shutdown();
  kitdll::scores_shutdown();
  EXPECT_EQ(GetCapturedStdout(), "scores: recorded combo Riverside Plaza 3000 (2 tricks) 'DEF'\n");

  const stats::File visits = stats::load(stats_file);
  ASSERT_EQ(visits.visits.size(), 1u);
  EXPECT_EQ(visits.visits[0].mode, "free");
  EXPECT_EQ(visits.visits[0].counters.at("tricks"), 1);
  const scores::File runs = scores::load(scores_file);
  ASSERT_EQ(runs.records.size(), 3u);
  EXPECT_EQ(runs.records[1].initials, "GHI");
  EXPECT_EQ(runs.records[2].mode, scores::Mode::combo);
  EXPECT_EQ(runs.records[2].tricks, 2);

  std::uint32_t words[10] = {};
  poke_word(0x56A8E0, 77);
  EXPECT_EQ(pn_standalone_scene_words(words), 77u);
  EXPECT_EQ(words[1], kSkater);
  EXPECT_EQ(words[2], 2u);
  EXPECT_EQ(words[3], 2u);
  poke_byte(0x5614C4, 1);
  pn_standalone_scene_words(words);
  EXPECT_EQ(words[2], 13u);
}

}  // namespace
}  // namespace plankrun::testing

/*
 * Pins the fixed table of census runs and the functions that turn one of its rows into a game
 * start. The table tests check order, names, key events and the trick script; the setup tests
 * check what census_deliveries, scenario_text and census_environment make of a row. Rows are
 * reached by number through row or by name through named, and scripts are split with lines_of. The
 * expected values are literal, so a deliberate change to the table has to be made here as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "launcher/texture/setup/census.h"
#include "shared/retail_build/retail_digests.h"

namespace bowlside2::upscale_setup {
namespace {

// Numbers count from 1, so row(14) is element 13. A number outside the table makes at() throw.
const CensusRun& row(std::size_t number) { return census().at(number - 1); }

// The name must be in the table. The result refers into the table itself, and tests keep
// references to its fields, so census() has to return the same lasting object.
const CensusRun& named(const std::string& name) {
  const auto& table = census();
  const auto found = std::find_if(table.begin(), table.end(), [&](const CensusRun& run) { return run.name == name; });
  EXPECT_NE(found, table.end()) << name;
  return *found;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "<=" lets a text that ends with a line end yield one last empty line: "a\n" gives "a" and "",
  // while "a\nb" gives "a" and "b". An empty text gives one empty line.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

TEST(CensusTable, HoldsItsRowsInOrderWithUniqueNamesAndItsHash) {
  const auto& table = census();
  // Fatal, because the row lookups below depend on the size. The rows checked are mostly the ends
  // of blocks, so a row added or lost inside a block shifts the later ones and shows up.
  ASSERT_EQ(table.size(), 168u);
  EXPECT_EQ(row(1).name, "pc-L0");
  EXPECT_EQ(row(13).name, "pc-L12");
  EXPECT_EQ(row(14).name, "psx-L0");
  EXPECT_TRUE(row(14).psx);
  EXPECT_EQ(row(27).name, "look-pc-s0-k1");
  EXPECT_EQ(row(30).name, "skater-pc-s1-L2");
  EXPECT_EQ(row(75).name, "look-pc-s19-k3");
  EXPECT_EQ(row(76).name, "look-psx-s0-k1");
  EXPECT_EQ(row(109).name, "look-psx-s19-k3");
  EXPECT_EQ(row(110).name, "tricks-pc-L0");
  EXPECT_EQ(row(123).name, "tricks-psx-L12");
  EXPECT_EQ(row(124).name, "menu-career-quarvo");
  EXPECT_EQ(row(137).name, "menu-shop-pc-r0");
  EXPECT_EQ(row(168).name, "menu-shop-psx-r15");
  std::set<std::string> names;
  for (const CensusRun& run : table) names.insert(run.name);
  // A set drops duplicates, so 168 names mean that none occurs twice. The name is also the dump
  // tag of a run and must tell runs apart.
  EXPECT_EQ(names.size(), 168u);

  const CensusRun& skater = named("skater-pc-s17-L0");
  EXPECT_EQ(skater.level, 0);
  EXPECT_EQ(skater.skater, 17);
  EXPECT_EQ(skater.look, 0);
  // census.done in a dump holds this hash, so a change to it also decides whether finished dumps
  // still count as done.
  EXPECT_EQ(census_hash(), 16229933569561559746ull);
}

TEST(CensusTable, KeyEventsOfTheToursFollowTheirRules) {
  const std::string& shop0 = named("menu-shop-pc-r0").key_events;
  EXPECT_EQ(shop0.rfind("530:cd:5,700:1c:5,1250:1c:5,1650:d0:5", 0), 0u) << shop0;
  EXPECT_TRUE(shop0.ends_with(",14050:1c:5")) << shop0;
  // Events are separated by commas, so their number is one more than the commas.
  EXPECT_EQ(std::count(shop0.begin(), shop0.end(), ',') + 1, 51);
  const std::string& shop1 = named("menu-shop-pc-r1").key_events;
  // The second shop run has an extra event at 850, and its next 1c event comes at 1290 instead of
  // 1250.
  EXPECT_EQ(shop1.rfind("530:cd:5,700:1c:5,850:cd:5,1290:1c:5", 0), 0u) << shop1;
  // For run 15 this is 29700 + 1200 = 30900.
  EXPECT_EQ(named("menu-shop-psx-r15").deliveries, 29700 + 80 * 15);
  EXPECT_EQ(named("menu-shop-psx-r15").unlock.value_or(""), "levels,skaters,decks");
  const std::string& create = named("menu-create-skater").key_events;
  EXPECT_EQ(std::count(create.begin(), create.end(), ',') + 1, 106);
  EXPECT_EQ(named("menu-career-quarvo").key_events,
            "500:1c:5,600:1c:5,700:1c:5,800:1c:5,900:1c:5,1000:1c:5,1100:1c:5");
  const std::string& levels = named("menu-career-levels").key_events;
  EXPECT_TRUE(levels.ends_with("11200:1:5,11500:cd:5")) << levels;
}

TEST(CensusTable, TrickScriptHasItsLinesInOrder) {
  const std::vector<std::string> lines = lines_of(named("tricks-pc-L0").actions);
  // Exactly 120 also means that the script has no line end after its last action; lines_of would
  // otherwise add an empty line and back() would be "".
  ASSERT_EQ(lines.size(), 120u);
  const std::vector<std::string> first{"0x1000 20 2360", "0x40 60 8",  "0x8080 72 6", "0x40 105 8",
                                       "0x2020 117 14",  "0x40 150 8", "0x1080 162 6", "0x10 180 10"};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8), first);
  EXPECT_EQ(lines.back(), "0x10 2340 10");
  // The blank after 0x40 keeps longer values such as 0x4000 out of the count.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("0x40 "); }),
            51);
  EXPECT_EQ(named("tricks-psx-L12").actions, named("tricks-pc-L0").actions);
}

TEST(CensusRunSetup, DeliveriesAndScenarios) {
  EXPECT_EQ(census_deliveries(named("menu-options")), 2400);
  EXPECT_EQ(census_deliveries(named("pc-L0")), 8800);
  EXPECT_EQ(census_deliveries(named("tricks-pc-L0")), 23200);

  const std::string digest(plankrun::retail_build::kRereleaseDigest);
  EXPECT_EQ(scenario_text(named("pc-L3")), "level 3\nframes 600\nsha256 " + digest + "\n");
  // Skater and look lines appear only for a run that sets them; the pc-L3 text above ends after
  // the digest.
  EXPECT_EQ(scenario_text(named("look-pc-s1-k1")), "level 12\nframes 600\nsha256 " + digest + "\nskater 1\nlook 1\n");
  const std::vector<std::string> tricks = lines_of(scenario_text(named("tricks-pc-L4")));
  ASSERT_EQ(tricks.size(), 3u + 120u + 1u);  // the last "line" is the empty rest after the final line end
  EXPECT_EQ(tricks[3], "action 0x1000 20 2360");
  EXPECT_EQ(tricks[122], "action 0x10 2340 10");
}

TEST(CensusRunSetup, EnvironmentHasItsPairsInOrder) {
  // The game folder already ends in a slash. One more is added regardless, hence the "//" expected
  // in PLANKRUN_GAME_DIR.
  const CensusPaths paths{"/games/zd2/", "/inst/Data/Unpacked/data", "/games/zd2/ALL.PKR", "/inst/runs/x"};
  const EnvironmentList menu = census_environment(named("menu-options"), paths);
  ASSERT_EQ(menu.size(), 15u);
  // The order is part of the check, since the tests below read pairs by position.
  // PLANKRUN_SESSION_TRACE is the run's census_deliveries value, 2400 here, and the last pair is
  // the row's key events.
  const EnvironmentList expected_head{
      {"PN_SPIKE_CALL", "boot"},
      {"PLANKRUN_GAME_DIR", "/games/zd2//"},
      {"PLANKRUN_DATA_DIR", "/inst/Data/Unpacked/data"},
      {"PLANKRUN_PKR", "/games/zd2/ALL.PKR"},
      {"PLANKRUN_LOG_DIR", "/inst/runs/x"},
      {"PLANKRUN_SAVES_DIR", "/inst/runs/x/saves"},
      {"PLANKRUN_CONFIG_DIR", "/inst/runs/x/config"},
      {"PLANKRUN_SESSION_TRACE", "2400"},
      {"PLANKRUN_SESSION_EVERY", "100000"},
      {"PLANKRUN_SESSION_SKIP_MOVIES", "1"},
      {"PN_TEXTURE_DUMP", "/inst/runs/x"},
      {"PN_TEXTURE_DUMP_TAG", "menu-options"},
      {"PN_PSX_TEXTURES", "0"},
      {"PN_UNLOCK", "levels,skaters"},
      {"PLANKRUN_SESSION_KEYS", "500:cb:5,560:1c:5,900:1:5"},
  };
  EXPECT_EQ(menu, expected_head);

  const EnvironmentList level = census_environment(named("psx-L2"), paths);
  // A level run has the scenario and its output file where the menu run has its key events, two
  // pairs instead of one: 14 + 2 = 16.
  ASSERT_EQ(level.size(), 16u);
  EXPECT_EQ(level[12].second, "1");
  EXPECT_EQ(level[14], (std::pair<std::string, std::string>{"PN_SCENARIO", "/inst/runs/x/scenario.txt"}));
  EXPECT_EQ(level[15], (std::pair<std::string, std::string>{"PN_SCENARIO_OUT", "/inst/runs/x/census.pncap"}));

  const EnvironmentList tricks = census_environment(named("tricks-pc-L0"), paths);
  // A trick run adds the mapping size behind the two scenario pairs, which makes 17.
  ASSERT_EQ(tricks.size(), 17u);
  EXPECT_EQ(tricks.back(), (std::pair<std::string, std::string>{"PN_SCENARIO_MAPPING_MB", "216"}));
  // Position 13 is PN_UNLOCK; the shop runs also unlock the decks.
  EXPECT_EQ(census_environment(named("menu-shop-pc-r3"), paths)[13].second, "levels,skaters,decks");
}

}  // namespace
}  // namespace bowlside2::upscale_setup

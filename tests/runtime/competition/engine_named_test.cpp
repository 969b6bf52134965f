// Calls by retail address with a host string laid into the string ring.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSelectRegion = 0x47FE30;  // Object_SelectNamedPsxRegion

class EngineNamed : public CompetitionArena {
 protected:
  runtime::frontend::ScreenKit& goal_kit() { return kits->screens_kit.goal_screens.screen; }
};

TEST_F(EngineNamed, SeventeenStringsGoRoundTheSixteenSlotsOfEachKit) {
  for (std::uint32_t i = 0; i < 17; ++i) goal_kit().engine_named(kSelectRegion, {0x1000}, "region " + std::to_string(i), 0);
  const auto calls = args_of("engine_0047fe30");
  ASSERT_EQ(calls.size(), 17u);
  for (std::uint32_t i = 0; i < 17; ++i) EXPECT_EQ(calls[i], (Words{0x1000, 0x7FF0B000 + 128 * (i % 16)})) << i;
  EXPECT_EQ(a.host.seen[16].text, "region 16");
  EXPECT_EQ(kits->career.bridge.memory.cstring(0x7FF0B000, 128), "region 16");
  EXPECT_EQ(kits->career.bridge.memory.cstring(0x7FF0B000 + 128 * 15, 128), "region 15");

  // Another screen kit counts for itself.
  forget_calls();
  kits->screens_kit.level_select.screen.engine_named(kSelectRegion, {0x1000}, "", 0);
  EXPECT_EQ(args_of("engine_0047fe30"), (std::vector<Words>{{0x1000, 0x7FF0B000}}));
  EXPECT_EQ(a.get<std::uint8_t>(0x7FF0B000), 0);
  EXPECT_EQ(a.get<std::uint8_t>(0x7FF0B001), 'e');  // only the terminator was written
}

TEST_F(EngineNamed, AGivenAddressIsPassedUnwrittenAndAReplayPassesTheLiveWords) {
  goal_kit().engine_named(kSelectRegion, {0x1000}, "items", 0x62000000);
  EXPECT_EQ(args_of("engine_0047fe30"), (std::vector<Words>{{0x1000, 0x62000000}}));
  EXPECT_EQ(a.get<std::uint8_t>(0x62000000), 0);
  EXPECT_EQ(a.get<std::uint8_t>(0x7FF0B000), 0);

  // A long name is cut to fit its slot with the terminator.
  goal_kit().engine_named(kSelectRegion, {0x1000}, std::string(200, 'n'), 0);
  EXPECT_EQ(kits->career.bridge.memory.cstring(0x7FF0B000, 256), std::string(127, 'n'));
  EXPECT_EQ(a.host.seen.back().text, std::string(127, 'n'));

  // A replay lays the name in the next slot and passes its word, as the
  // live run did: the form the routine takes in both modes.
  replay();
  goal_kit().engine_named(kSelectRegion, {0x1000}, "skmedals", 0);
  ASSERT_EQ(a.services.calls.size(), 1u);
  EXPECT_EQ(a.services.calls[0].args, (Words{0x1000, 0x7FF0B000 + 128}));
  EXPECT_EQ(a.services.calls[0].text, "skmedals");
  EXPECT_EQ(kits->career.bridge.memory.cstring(0x7FF0B000 + 128, 128), "skmedals");
}

}  // namespace
}  // namespace plankrun::testing

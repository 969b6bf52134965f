// Line of sight and ground height on the scratch query record: what they
// write before the collision calls, the flag word around the query, and the
// hit read back, in live mode (a host fills the record) and in replay mode
// (scripted values of the zone query).

#include <gtest/gtest.h>

#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kQuery = 0x7FF00C00;
constexpr std::uint32_t kFlag = 0x567C84;
constexpr std::uint32_t kA = 0x20000000;
constexpr std::uint32_t kB = 0x20000010;

constexpr const char* kInit = "engine_004624d0";
constexpr const char* kZone = "engine_00466090";

TEST(LineQueries, LineOfSightQueriesFromAToBWithTheFlagSet) {
  CoreArena a;
  a.put_i32s(kA, {1, 2, 3});
  a.put_i32s(kB, {4, 5, 6});
  a.put<std::uint8_t>(kQuery + 136, 5);
  std::vector<std::uint32_t> flag_during;
  a.host.during = [&](const SeenCall& call) {
    flag_during.push_back(a.get<std::uint32_t>(kFlag));
    if (call.name == kZone) a.put<std::uint32_t>(kQuery + 104, 0x30001000);  // blocked
  };
  EXPECT_EQ(a.core.line_of_sight(kA, kB), 0u);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{kInit, {kQuery}, ""}, {kZone, {kQuery, 1}, ""}}));
  EXPECT_EQ(flag_during, (Words{1, 1}));
  EXPECT_EQ(a.get<std::uint32_t>(kFlag), 0u);  // cleared again, also when blocked
  EXPECT_EQ(a.i32s(kQuery, 6), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a.get<std::uint8_t>(kQuery + 136), 5);  // the mask mode is not written

  a.host.during = [&](const SeenCall& call) {
    if (call.name == kZone) a.put<std::uint32_t>(kQuery + 104, 0);
  };
  EXPECT_EQ(a.core.line_of_sight(kA, kA), 1u);  // a zero-length line, nothing hit
}

TEST(LineQueries, GroundHeightQueriesAVerticalLineWithTheMaskCleared) {
  CoreArena a;
  a.put_i32s(kA, {10, 20000, 30});
  int mask_at_zone_query = -1;
  a.host.during = [&](const SeenCall& call) {
    if (call.name == kInit) a.put<std::uint8_t>(kQuery + 136, 9);
    if (call.name != kZone) return;
    mask_at_zone_query = a.get<std::uint8_t>(kQuery + 136);
    a.put<std::uint32_t>(kQuery + 104, 0x30001000);
    a.put<std::int16_t>(kQuery + 122, -3072);
    a.put<std::int32_t>(kQuery + 112, 12345);
  };
  EXPECT_EQ(a.core.ground_height(kA, 2, 3), 12345);
  EXPECT_EQ(mask_at_zone_query, 0);
  EXPECT_EQ(a.i32s(kQuery, 6), (V{10, 20000 - 2 * 4096, 30, 10, 20000 + 3 * 4096, 30}));
}

TEST(LineQueries, GroundCountsOnlySteepNormalsAndHits) {
  struct Case {
    int body, normal_y, height;
    int result;
  };
  const Case cases[] = {
      {0x30001000, -3072, 777, 777},
      {0x30001000, -3071, 777, -1},  // too steep a slope: a wall
      {0x30001000, -4096, -5, -5},
      {0, -4096, 777, -1},  // no hit
  };
  for (const Case& c : cases) {
    CoreArena a;
    a.replay();
    a.script(kZone, {c.body, c.normal_y, c.height});
    EXPECT_EQ(a.core.ground_height(kA, 0, 0), c.result) << c.normal_y;
  }
}

TEST(LineQueries, ReplayModeAnswersFromTheZoneQueryScript) {
  CoreArena a;
  a.replay();
  // No script: no hit.
  EXPECT_EQ(a.core.line_of_sight(kA, kB), 1u);
  EXPECT_EQ(a.core.ground_height(kA, 1, 1), -1);
  ASSERT_EQ(a.services.calls.size(), 4u);
  EXPECT_EQ(a.services.calls[0].name, kInit);
  EXPECT_EQ(a.services.calls[1].name, kZone);
  EXPECT_EQ(a.services.calls[1].args, (Words{kQuery, 1}));

  a.script(kZone, {0x30001000, -4000, 64});
  a.core.query_result(kQuery);
  EXPECT_EQ(a.get<std::uint32_t>(kQuery + 104), 0x30001000u);
  EXPECT_EQ(a.i16(kQuery + 122), -4000);
  EXPECT_EQ(a.i32(kQuery + 112), 64);

  a.script(kZone, {0x30001000});
  EXPECT_EQ(a.core.line_of_sight(kA, kB), 0u);
}

TEST(LineQueries, LiveModeLeavesTheRecordToTheQuery) {
  CoreArena a;
  a.put<std::uint32_t>(kQuery + 104, 0xABCD);
  a.core.query_result(kQuery);
  EXPECT_EQ(a.get<std::uint32_t>(kQuery + 104), 0xABCDu);
  EXPECT_TRUE(a.host.seen.empty());
}

}  // namespace
}  // namespace plankrun::testing

/*
 * Runs line queries through the native entry and reads the answers back from the record at kLine.
 * The end points go into that record first, the set-up prepares it, and the zone query then
 * supplies the hit fields. Over a world of one cell the natives do the real work; in a replay,
 * scripted words stand in for the zone query's results. The remaining tests check the table of
 * natives and how the record's views treat an axis out of range.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/m3d/line_query_view.h"
#include "tests/runtime/collision/collision_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;
using Point = std::array<std::int32_t, 3>;

class QueryEntry : public CollisionArena {
 protected:
  std::uint32_t query_line(const Point& start, const Point& end) {
    return kits->skater_kit.query_line(start, end, kLine);
  }
};

TEST_F(QueryEntry, EveryNativeAnswersAtItsRetailAddress) {
  expect_native_rows({
      {0x462490, "M3D_AdvanceCollisionQueryGeneration", 0, 0}, {0x4624D0, "M3D_InitCollisionQuery", 0, 1},
      {0x4628F0, "M3D_PrepareCollisionObjectList", 0, 2},      {0x4629F0, "M3dColij_FlushCache", 0, 0},
      {0x462A20, "M3D_CollisionFaceTest", 0, 3},               {0x463580, "M3dColij_CacheCanTake", 0, 1},
      {0x463690, "M3dColij_CacheRemoveOldest", 0, 0},          {0x4638D0, "M3D_CollisionCell", 0, 2},
      {0x463D50, "M3D_CommitCollisionSurface", 0, 1},          {0x466090, "M3D_QueryZoneCollision", 0, 2},
      {0x4660B0, "M3D_ZoneCollisionBroadphase", 0, 2},         {0x48EA80, "M3D_ReadSurfaceFlags", 0, 1},
  });
}

TEST_F(QueryEntry, TheDirectEntryWritesTheEndPointsAndAnswersTheHitBody) {
  lay_one_cell_world(a);
  EXPECT_EQ(query_line({q12(2), q12(20), q12(3)}, {q12(2), q12(-20), q12(3)}), OneCellWorld::kObject);
  EXPECT_EQ(a.i32s(kLine, 6), (V{q12(2), q12(20), q12(3), q12(2), q12(-20), q12(3)}));
  EXPECT_EQ(hit_position(), (V{q12(2), 0, q12(3)}));
  EXPECT_EQ(hit_normal(), (V{0, 4096, 0}));
  EXPECT_EQ(calls_to(0x466090), (std::vector<std::vector<std::uint32_t>>{{kLine, 1}}));

  // A miss, and a line of no length: the answer fields say "no hit".
  for (const auto& [start, end] : {std::pair<Point, Point>{{q12(20), q12(20), q12(20)}, {q12(20), q12(-20), q12(20)}},
                                   std::pair<Point, Point>{{q12(2), 0, q12(3)}, {q12(2), 0, q12(3)}}}) {
    // Clearing the log for each line means the check after the loop sees the calls of the second
    // line alone. That line is a single point at y = 0, on the surface hit above, and it still
    // reports no hit.
    forget_calls();
    EXPECT_EQ(query_line(start, end), 0u);
    EXPECT_EQ(hit_face(), 0u);
    EXPECT_EQ(hit_model(), 0xFFFFFFFFu);
    EXPECT_EQ(hit_distance(), 0x7FFFFFFF);
    EXPECT_EQ(hit_parameter(), 0x7FFFFFFF);
  }
  EXPECT_TRUE(calls_to(0x462A20).empty());
}

TEST_F(QueryEntry, WithoutAHostTheAnswerIsTheZoneQuerysScriptedWords) {
  replay();
  // The three words land in order: the body, which is also the return value, the 16-bit field at
  // 122, and the y of the hit position at 108 + 4 = 112.
  a.services.scripted["engine_00466090"] = {0x600000, -3900, q12(7)};
  EXPECT_EQ(query_line({0, q12(5), 0}, {0, q12(-5), 0}), 0x600000u);
  EXPECT_EQ(hit_body(), 0x600000u);
  EXPECT_EQ(a.i16(kLine + 122), -3900);
  EXPECT_EQ(a.i32(kLine + 112), q12(7));
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004624d0", "engine_00466090"}));
  // Missing words give 0.
  a.put_i16s(kLine + 122, {5});
  // The first query used up the script. The 5 at 122 and the q12(7) left at 112 would survive a
  // query that skipped its writes, so zeros prove both fields are written.
  EXPECT_EQ(query_line({0, q12(5), 0}, {0, q12(-5), 0}), 0u);
  EXPECT_EQ(a.i16(kLine + 122), 0);
  EXPECT_EQ(a.i32(kLine + 112), 0);
}

TEST_F(QueryEntry, TheRecordsViewsCheckTheHitPositionAxis) {
  const runtime::guest::SLineInfoView line(a.memory, kLine);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { line.set_hit_position(3, 1); }),
            "view index 3 is outside SLineInfo.hit_position[3]");
  line.set_hit_position(2, 77);
  EXPECT_EQ(a.i32(kLine + 116), 77);
  // Any axis past y is z.
  a.put_i32s(kLine + 24, {1, 2, 3});
  // These helpers clamp the axis where set_hit_position faults: axis 7 reads 24 + 8 and axis 9
  // writes 36 + 8 = 44.
  EXPECT_EQ(runtime::collision::views::line_low(line, 7), 3);
  runtime::collision::views::set_line_high(line, 9, 44);
  EXPECT_EQ(a.i32(kLine + 44), 44);
}

}  // namespace
}  // namespace plankrun::testing

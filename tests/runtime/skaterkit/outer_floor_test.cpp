// The frame's floor check by retail address: the height budget and shade
// over a floor, the fall through a park piece, the snap onto a nearby floor
// and the fallbacks toward the last good position, live and scripted.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

// Checks the frame's floor test by feeding it queued line hits and comparing the lines it asks
// for, the skater's position fields and the shade calls. The first query looks straight down, and
// its answer decides the path: a floor gives a height budget and shade, a base floor in a custom
// park leads to a look upward, and a miss leads to a snap or a fallback. Heights grow downward, so
// a smaller y is higher. Each case refills the hit queue, since answers left unused would stay in
// it.
constexpr std::uint32_t kFloorCheck = 0x490730, kShade = 0x46D2E0, kTurn = 0x49B500;
constexpr std::uint32_t kPosition = 0x8, kOld = 0xBC, kVelocity = 0x4C, kLast = 0x2E0C, kHold = 0x2E90;
constexpr std::uint32_t kBudget = 0x2F40, kCustomPark = 0x5614C4, kCeilingLine = 0x7FF00B00;
constexpr std::uint32_t kSeeThroughFace = 0x311000;
// Positions are Q12, so 4096 is one unit.
constexpr std::int32_t kUnit = 4096;
constexpr std::int32_t kX = 10 * kUnit, kY = -3 * kUnit, kZ = 20 * kUnit;

struct OuterFloor : ContactFixture {
  OuterFloor() {
    set_vector(kSkater + kPosition, {kX, kY, kZ});
    set_vector(kSkater + kOld, {1, 2, 3});
    // The last good position differs from the skater's on all three axes, so a fallback that
    // copies only x or only z shows up.
    set_vector(kSkater + kLast, {kX + 10 * kUnit, kY - kUnit, kZ + 5 * kUnit});
    lay_face(0);
    // Flag 0x4 marks the face that the upward look passes through.
    lay_face(0x4, 0, kSeeThroughFace);
  }
  void check() {
    forget_calls();
    lines.clear();
    call(kFloorCheck, kSkater, kX, kY, kZ);
  }
  // The hit is set off by 3 and -5 units in x and z, so a result taken from the skater's own
  // position would not match.
  static LineHit floor_at(std::int32_t y, std::uint32_t face = kFace) {
    LineHit hit;
    hit.position = {kX + 3 * kUnit, y, kZ - 5 * kUnit};
    hit.face = face;
    return hit;
  }
  static Line vertical(std::int32_t x, std::int32_t y1, std::int32_t z, std::int32_t y2) {
    return {{x, y1, z}, {x, y2, z}};
  }
  static bool same(const Line& a, const Line& b) { return a.start == b.start && a.end == b.end; }
  std::vector<Words> shades() const { return engine_calls(kShade); }
  // The shade call gets whole units: x is 10 + 3 = 13 and z is 20 - 5 = 15.
  Words shade_of(const LineHit& hit) const {
    return {kSkater, hit.face, hit.body, static_cast<std::uint32_t>(hit.position[0] >> 12),
            static_cast<std::uint32_t>(hit.position[2] >> 12)};
  }
};

// The hold is tested before anything else, so not even the first line is set up.
TEST_F(OuterFloor, AHeldPositionMakesNoQuery) {
  set(kHold, 1);
  check();
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{kX, kY, kZ}));
}

TEST_F(OuterFloor, AFloorBelowSetsTheBudgetAndShadesOutsideParks) {
  const LineHit floor = floor_at(kY + 50 * kUnit);
  hits = {floor};
  set_vector(kSkater + kPosition, {kX, kY + kUnit, kZ});  // the budget reads the record's height
  check();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(same(lines[0], vertical(kX, kY, kZ, kY + 0x1F40000)));
  // The line starts at the height passed in, but the budget uses the record's, one unit lower: 50
  // - 1 - 30 = 19 units.
  EXPECT_EQ(ifield(kBudget), 50 * kUnit - kUnit - 30 * kUnit);
  EXPECT_EQ(shades(), (std::vector<Words>{shade_of(floor)}));
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{kX, kY + kUnit, kZ}));
}

// Only a floor whose raw y is within 5999 of zero counts as the base floor; these bounds are Q12
// values, not units. A solid face above it then puts both positions back to the last good one,
// turns the skater and skips the shade. One see-through face is looked past, but a second ends the
// search without recovery.
TEST_F(OuterFloor, InACustomParkAFaceAboveTheBaseFloorMeansTheSkaterFellThrough) {
  a.put<std::uint8_t>(kCustomPark, 1);
  struct Case {
    const char* what;
    std::int32_t floor_y;
    std::vector<LineHit> above;  // answers of the upward queries
    bool recovers;
  };
  LineHit piece = floor_at(kY - 100 * kUnit);
  LineHit see_through = floor_at(kY - 10 * kUnit, kSeeThroughFace);
  const Case cases[] = {
      {"a park piece over the base floor", 0, {piece}, true},
      {"a floor at 6000", 0x1770, {piece}, false},
      {"a floor at -6000", -0x1770, {piece}, false},
      {"a floor at 5999", 0x176F, {piece}, true},
      {"nothing above", 0, {}, false},
      {"a see-through face with nothing beyond", 0, {see_through}, false},
      {"a see-through face under a piece", 0, {see_through, piece}, true},
      {"two see-through faces", 0, {see_through, see_through}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_vector(kSkater + kPosition, {kX, kY, kZ});
    set_vector(kSkater + kOld, {1, 2, 3});
    const LineHit floor = floor_at(c.floor_y);
    hits = {floor};
    for (const LineHit& hit : c.above) hits.push_back(hit);
    check();
    ASSERT_GE(lines.size(), 1u);
    // The second line runs down from 2000 units above the skater to his own height.
    if (std::abs(c.floor_y) <= 0x176F) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_TRUE(same(lines[1], vertical(kX, kY - 0x7D0000, kZ, kY)));
    }
    // The third line starts 6 units below the see-through face, so it cannot hit that face again.
    if (lines.size() == 3) { EXPECT_TRUE(same(lines[2], vertical(kX, see_through.position[1] + 0x6000, kZ, kY))); }
    const Triple last = vector(kSkater + kLast);
    EXPECT_EQ(vector(kSkater + kPosition), c.recovers ? last : (Triple{kX, kY, kZ}));
    EXPECT_EQ(vector(kSkater + kOld), c.recovers ? last : (Triple{1, 2, 3}));
    EXPECT_EQ(engine_calls(kTurn), c.recovers ? (std::vector<Words>{{kSkater, 1200, 1, 0}}) : std::vector<Words>{});
    EXPECT_EQ(shades(), c.recovers ? std::vector<Words>{} : (std::vector<Words>{shade_of(floor)}));
  }
}

// After the miss below, the checks run in a fixed order and stop at the first hit: near the
// skater, under the last good x, then under the last good z. The x and z steps replace just that
// coordinate in both positions. If all four miss, the whole last good position is taken and the
// velocity changes too.
TEST_F(OuterFloor, WithoutAFloorBelowTheSkaterSnapsOrFallsBack) {
  struct Case {
    const char* what;
    std::vector<LineHit> answers;
    Triple position, old_position, velocity;
    std::size_t queries;
  };
  const LineHit near = floor_at(kY - 50 * kUnit);
  // Body 0 is what marks a miss.
  const LineHit none{0};
  const Triple last{kX + 10 * kUnit, kY - kUnit, kZ + 5 * kUnit};
  // The snap takes x and z from the hit and stands the skater 30 units above it.
  const Triple snapped{near.position[0], near.position[1] - 30 * kUnit, near.position[2]};
  const Case cases[] = {
      {"a floor 50 units above", {none, near}, snapped, snapped, {100, 0, -40}, 2},
      {"a floor under the last good x", {none, none, near}, {last[0], kY, kZ}, {last[0], 2, 3}, {100, 0, -40}, 3},
      {"a floor under the last good z", {none, none, none, near}, {kX, kY, last[2]}, {1, 2, last[2]}, {100, 0, -40}, 4},
      {"no floor near", {}, last, last, {20, 0, 10}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_vector(kSkater + kPosition, {kX, kY, kZ});
    set_vector(kSkater + kOld, {1, 2, 3});
    set_vector(kSkater + kVelocity, {100, 0, -40});
    hits.assign(c.answers.begin(), c.answers.end());
    check();
    ASSERT_EQ(lines.size(), c.queries);
    // This line reaches from 300 units above the skater to 100 below; the two fallback lines go
    // 400 units down from his height.
    EXPECT_TRUE(same(lines[1], vertical(kX, kY - 0x12C000, kZ, kY + 0x64000)));
    if (c.queries > 2) { EXPECT_TRUE(same(lines[2], vertical(last[0], kY, kZ, kY + 0x190000))); }
    if (c.queries > 3) { EXPECT_TRUE(same(lines[3], vertical(kX, kY, last[2], kY + 0x190000))); }
    EXPECT_EQ(vector(kSkater + kPosition), c.position);
    EXPECT_EQ(vector(kSkater + kOld), c.old_position);
    EXPECT_EQ(vector(kSkater + kVelocity), c.velocity);
    EXPECT_TRUE(shades().empty());
  }
}

// Here the answers come from a script and not from the hit queue. The snapped height is 50 + 30 =
// 80 units above the start, and the face word has to reach the line record at +128.
TEST_F(OuterFloor, ScriptedQueriesTakeFiveAnswerWords) {
  replay();
  // A miss below, then a floor 50 units above: body, x, y, z, face.
  a.services.scripted[engine(0x466090)] = {0, 0, 0, 0, 0, 7, kX + kUnit, kY - 50 * kUnit, kZ, static_cast<int>(kFace)};
  check();
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{kX + kUnit, kY - 80 * kUnit, kZ}));
  EXPECT_EQ(u32(0x7FF01750 + 128), kFace);
  EXPECT_EQ(a.services.calls.size(), 4u);  // two set-ups and two zone queries
}

}  // namespace
}  // namespace plankrun::testing

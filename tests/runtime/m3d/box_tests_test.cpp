/*
 * Exercises the box steps of the segment cull in guest memory: ordering two corners, widening and
 * mirroring a model box, culling a list of objects, and projecting a box to the screen. Ordering
 * two corners records the exchanged axes as bits 1, 2 and 4 for x, y and z. The same bits later
 * mirror an object's box, so the cull can treat its segment as rising on each axis. Inputs are
 * 20.12 or whole units depending on the call, and results are read back from memory and the GTE
 * registers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/m3d/m3d_kit.h"
#include "tests/support/math_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kP = 0x500000;
constexpr std::uint32_t kQ = 0x500020;
constexpr std::uint32_t kFlags = 0x500040;
constexpr std::uint32_t kCorners = 0x500060;
constexpr std::uint32_t kModel = 0x510000;
constexpr std::uint32_t kList = 0x520000;
constexpr std::uint32_t kTable = 0x530000;
constexpr std::uint32_t kObjects = 0x540000;  // 0x200 bytes each
constexpr std::uint32_t kModels = 0x550000;   // 0x40 bytes each
// During a cull this holds the ordered query corners at +0 and +0x20 and the object's box at +0x60
// and +0x80, all in whole units.
constexpr std::uint32_t kScratch = 0x7FF00A00;

struct BoxTests : ::testing::Test {
  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
};

TEST_F(BoxTests, OrderCornersExchangesSmallerSecondComponentsAndLoadsTheExtents) {
  a.put_i32s(kP, {5, 1, 9});
  a.put_i32s(kQ, {2, 1, 3});
  a.put_i32s(kFlags, {0x10});
  // The sevens off the diagonal must survive: just elements 0, 4 and 8 take the extents, here 5 -
  // 2 = 3, 1 - 1 = 0 and 9 - 3 = 6.
  a.set_reg16(Gte::kRotation, {-1, 7, 7, 7, -1, 7, 7, 7, -1});
  m3d.order_corners(kP, kQ, kFlags);
  EXPECT_EQ(a.i32s(kP, 3), (V{2, 1, 3}));
  EXPECT_EQ(a.i32s(kQ, 3), (V{5, 1, 9}));
  EXPECT_EQ(a.i32(kFlags), 0x10 ^ 0x1 ^ 0x4) << "toggled, equal components are not exchanged";
  EXPECT_EQ(a.reg16(Gte::kRotation, 9), (V{3, 7, 7, 7, 0, 7, 7, 7, 6}));

  a.put_i32s(kCorners, {-1, 4096, 8191, 0, 0, 0});
  // The preset 0x7F shows that the flags start afresh here, since toggling y and z in it would
  // leave 0x79. The conversion rounds down, so -1 becomes unit -1 while 4096 and 8191 both become
  // 1.
  a.put_i32s(kFlags, {0x7F});
  m3d.corners_to_units(kCorners, kP, kQ, kFlags);
  EXPECT_EQ(a.i32s(kP, 3), (V{-1, 0, 0}));
  EXPECT_EQ(a.i32s(kQ, 3), (V{0, 1, 1}));
  EXPECT_EQ(a.i32(kFlags), 0x6);
}

TEST_F(BoxTests, ObjectCornersAreWidenedAndMirroredOnSwappedAxes) {
  put_psx_model(a, kModel, {.x_high = 4, .x_low = -3, .y_high = 2, .y_low = 0, .z_high = 1, .z_low = -1});
  // After the model come the box's low corner, its high corner, the object's position and the swap
  // flags. Bounds move out by 2 and then by the position: x runs from 10 - 3 - 2 = 5 to 10 + 4 + 2
  // = 16.
  m3d.object_corners_in_box(kModel, 0, 0, 0, 10, 10, 10, 10, 20, 30, 0, kP, kQ);
  EXPECT_EQ(a.i32s(kP, 3), (V{5, 18, 27}));
  EXPECT_EQ(a.i32s(kQ, 3), (V{16, 24, 33}));

  // x [2, 6] after widening, mirrored in the box 0..10: [4, 8]; z mirrored in 0..100.
  put_psx_model(a, kModel, {.x_high = 0, .x_low = 0, .y_high = 0, .y_low = 0, .z_high = 5, .z_low = 1});
  // A mirrored bound is the box's low plus high minus the opposite bound: z widens to -1..7 and
  // becomes 100 - 7 = 93 to 100 + 1 = 101. Bit 0x2 is clear, so y stays at -2..2.
  m3d.object_corners_in_box(kModel, 0, -7, 0, 10, 7, 100, 4, 0, 0, 0x1 | 0x4, kP, kQ);
  EXPECT_EQ(a.i32s(kP, 3), (V{4, -2, 93}));
  EXPECT_EQ(a.i32s(kQ, 3), (V{8, 2, 101}));
}

// The box cull over a zero-ended list of object words, each object with its
// own model whose widened bounds at position 0 are exactly [low, high].
struct BoxCull : BoxTests {
  // The bounds are stored 2 units inside the requested ones to cancel the widening done by the
  // cull, so a test can name the exact box that is compared.
  void object(int i, const Triple& low, const Triple& high, std::uint32_t flags = 0, int stamp = 0) {
    const std::uint32_t model = kModels + 0x40 * i;
    put_psx_model(a, model,
                  {.x_high = high[0] - 2, .x_low = low[0] + 2, .y_high = high[1] - 2, .y_low = low[1] + 2,
                   .z_high = high[2] - 2, .z_low = low[2] + 2});
    register_model(a, 0, kTable, i, model);
    put_world_object(a, kObjects + 0x200 * i, {.flags = flags, .stamp = stamp, .model_index = std::uint32_t(i)});
    a.put<std::uint32_t>(kList + 4 * i, kObjects + 0x200 * i);
    // Ends the list right after this object, so objects have to be added in ascending order;
    // adding a lower index later would cut off those behind it.
    a.put<std::uint32_t>(kList + 4 * (i + 1), 0);
  }
  void segment(const Triple& start, const Triple& end) {
    a.put_i32s(kCorners, {q12(start[0]), q12(start[1]), q12(start[2]), q12(end[0]), q12(end[1]), q12(end[2])});
  }
  // The field is read as a signed 16-bit value, so a query stamp of 0xFFFF comes back as -1.
  int stamp(int i) const { return a.i16(kObjects + 0x200 * i + 6); }
};

TEST_F(BoxCull, StampsTheObjectsTheSegmentMisses) {
  struct Case {
    const char* what;
    Triple start, end, low, high;
    bool stamped;
  };
  // In the x-swapped cases the segment is ordered to 0..10 with the x bit set. A box at x 7..9
  // mirrors to 1..3 and meets the diagonal at y and z 1..3, while one at 1..3 mirrors to 7..9 and
  // is missed.
  const Case cases[] = {
      {"crossing the box", {0, 0, 0}, {10, 10, 10}, {3, 3, 3}, {7, 7, 7}, false},
      {"beside the segment", {0, 0, 0}, {10, 10, 10}, {8, 0, 4}, {9, 1, 6}, true},
      {"low corner just inside the high end", {0, 0, 0}, {10, 10, 10}, {9, 9, 9}, {12, 12, 12}, false},
      {"low x equal to the high end (strict)", {0, 0, 0}, {10, 10, 10}, {10, 9, 9}, {12, 12, 12}, true},
      {"high y below the low end", {0, 0, 0}, {10, 10, 10}, {3, -5, 3}, {7, -1, 7}, true},
      {"reversed segment", {10, 10, 10}, {0, 0, 0}, {3, 3, 3}, {7, 7, 7}, false},
      // Start high on x: the model box is mirrored on x before the test.
      {"x-swapped segment crossing", {10, 0, 0}, {0, 10, 10}, {7, 1, 1}, {9, 3, 3}, false},
      {"x-swapped segment missing", {10, 0, 0}, {0, 10, 10}, {1, 1, 1}, {3, 3, 3}, true},
  };
  for (const Case& c : cases) {
    segment(c.start, c.end);
    // Rewriting the object also returns its stamp to 0, without which a stamped case would make
    // the next one pass the object over.
    object(0, c.low, c.high);
    // Just the low half of the last argument reaches the 16-bit stamp: 0x12340007 is stored as 7.
    m3d.cull_objects_in_box(kList, 0xDEAD, kCorners, 0x12340007);
    EXPECT_EQ(stamp(0), c.stamped ? 7 : 0) << c.what;
  }
}

TEST_F(BoxCull, ExcludedObjectsAreStampedAndStampedOnesPassedOver) {
  segment({0, 0, 0}, {10, 10, 10});
  object(0, {3, 3, 3}, {7, 7, 7}, 0x0020);
  object(1, {3, 3, 3}, {7, 7, 7}, 0x0001 | 0x0040);
  object(2, {3, 3, 3}, {7, 7, 7}, 0x0040);
  object(3, {8, 0, 4}, {9, 1, 6}, 0, -1);
  // The already stamped object's model is never looked up.
  a.put<std::uint32_t>(kTable + 4 * 3, 0);
  a.refuse(0, 0x1000);
  m3d.cull_objects_in_box(kList, 0, kCorners, 0xFFFF);
  EXPECT_EQ(stamp(0), -1) << "excluded from line queries";
  EXPECT_EQ(stamp(1), -1) << "hidden by area in both views";
  EXPECT_EQ(stamp(2), 0) << "one area bit: tested, and crossed";
  EXPECT_EQ(stamp(3), -1);

  // The scratch holds the last object's box.
  EXPECT_EQ(a.i32s(kScratch, 3), (V{0, 0, 0}));
  EXPECT_EQ(a.i32s(kScratch + 0x20, 3), (V{10, 10, 10}));
  EXPECT_EQ(a.i32s(kScratch + 0x60, 3), (V{3, 3, 3}));
  EXPECT_EQ(a.i32s(kScratch + 0x80, 3), (V{7, 7, 7}));
}

TEST_F(BoxCull, AnEmptyListWritesNothing) {
  a.put<std::uint32_t>(kList, 0);
  // The first scratch word would receive the query's low x, so the surviving marker shows that the
  // corners are not converted when the list is empty.
  a.put<std::uint32_t>(kScratch, 0xDEADBEEF);
  segment({0, 0, 0}, {10, 10, 10});
  m3d.cull_objects_in_box(kList, 0, kCorners, 7);
  EXPECT_EQ(a.get<std::uint32_t>(kScratch), 0xDEADBEEFu);
}

// With the identity rotation, a depth offset of 1000 and a projection distance of 1000, a point
// lands at 256 + x * 1000 / depth across and 120 + y * 1000 / depth down.
struct Projection : BoxTests {
  void SetUp() override {
    a.set_reg16(Gte::kRotation, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.set_reg32(Gte::kTranslation, {0, 0, 1000});
    a.set_reg32(Gte::kH, {1000});
    a.set_reg32(Gte::kOfx, {256});
    a.set_reg32(Gte::kOfy, {120});
    // The camera at (5, 6, 7), high halves ignored.
    a.put_i32s(kCamera + 4, {0x10005, 0x70006, 7});
  }
  static constexpr std::uint32_t kBox = 0x560000;
  static constexpr std::uint32_t kCamera = 0x561000;
};

TEST_F(Projection, CornersProjectRelativeToTheCamera) {
  // First corner 10, 20 units right of and below the camera at depth 1000;
  // the second at depth 3000.
  a.put_i32s(kBox, {q12(15), q12(26), q12(7), q12(5) + 4095, q12(6), q12(2007)});
  EXPECT_EQ(m3d.project_box_corners(kBox, kCamera), 250);
  EXPECT_EQ(a.get<std::uint32_t>(kBox + 24), (140u << 16) | 266u);
  EXPECT_EQ(a.get<std::uint32_t>(kBox + 28), (120u << 16) | 256u);
  EXPECT_EQ(a.i32s(kBox + 32, 4), (V{0, 4096, 1000, 3000}));

  // The nearer depth is 20000 + 1000 = 21000, whose quarter, 5250, exceeds the cap of 4095.
  a.put_i32s(kBox, {q12(5), q12(6), q12(20007), q12(5), q12(6), q12(30007)});
  EXPECT_EQ(m3d.project_box_corners(kBox, kCamera), 4095) << "capped";
}

TEST_F(Projection, ACornerBehindTheViewerKeepsScreenZeroAndItsDepth) {
  a.put_i32s(kBox, {q12(15), q12(26), q12(7), q12(15), q12(26), q12(7 - 1501)});
  EXPECT_EQ(m3d.project_box_corners(kBox, kCamera), -126) << "-501 >> 2, negative and unchanged";
  EXPECT_EQ(a.get<std::uint32_t>(kBox + 24), (140u << 16) | 266u);
  EXPECT_EQ(a.get<std::uint32_t>(kBox + 28), 0u);
  EXPECT_EQ(a.i32s(kBox + 40, 2), (V{1000, -501}));
}

}  // namespace
}  // namespace plankrun::testing

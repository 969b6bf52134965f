/*
 * Exercises the narrow phase of a line query: testing the faces of one object's model and keeping
 * the nearest hit in the query record. The fixture lays out a query along +z, an object and its
 * model, and the tests vary one of these before running the face test and reading the record back.
 * The query carries its best distance between calls, so a test that runs several cases must
 * restore it. Trigger faces take a separate path that calls the host and records the model index
 * instead of a hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/m3d_kit.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kQuery = 0x500000;
constexpr std::uint32_t kObject = 0x510000;
constexpr std::uint32_t kModel = 0x520000;
constexpr std::uint32_t kTable = 0x530000;
constexpr std::uint32_t kBuffer = 0x540000;
constexpr std::uint32_t kCommandPoints = 0x550000;
// Receives the model index of an object whose trigger face was crossed, or 0xFFFFFFFF when the
// faces were tested and none fired.
constexpr std::uint32_t kHitSlot = 0x567A64;
// Nine 16-bit matrix elements, followed at +20 by a translation of three 32-bit whole units.
constexpr std::uint32_t kTransform = 0x567BB0;
constexpr std::uint32_t kOffset = 0x7FF00BE0;
constexpr std::uint32_t kModelIndex = 3;
constexpr std::uint32_t kModelSlot = 2;
// A marker no object here has as its address, so finding it still in the query's hit field means
// that no hit was recorded.
constexpr std::uint32_t kNobody = 0xB0D1;

const Triple kFacingStart = {0, 0, -4096};
const Triple kFacingAway = {0, 0, 4096};

// A line query along +z from the origin, 100 units long, with the identity
// query matrix and its best hit so far at the line's end; an unrotated,
// unscaled object at the origin (model index 3 in model file slot 2).
struct FaceTests : ::testing::Test {
  // In the query, +64 is the best distance so far and +68 the length, both in whole units, +72 is
  // the matrix and +104 the hit object. A zero exclusion mask and an inclusion mask of all ones
  // let face keys through unfiltered.
  void SetUp() override {
    a.put_i32s(kQuery, {0, 0, 0, 0, 0, q12(100)});
    a.put<std::int32_t>(kQuery + 64, 100);
    a.put<std::int32_t>(kQuery + 68, 100);
    a.put_i16s(kQuery + 72, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
    a.put<std::uint32_t>(kQuery + 104, kNobody);
    a.put<std::uint32_t>(0x5620BC, kBuffer);
    a.put<std::uint32_t>(0x567A60, 0);
    a.put<std::uint32_t>(0x567A68, 0xFFFFFFFF);
    register_model(a, kModelSlot, kTable, kModelIndex, kModel);
    place({});
  }
  // Model index and slot are forced here, so a spec passed by a test cannot detach the object from
  // the model registered in SetUp.
  void place(WorldObjectSpec spec) {
    spec.model_index = kModelIndex;
    spec.slot = kModelSlot;
    put_world_object(a, kObject, spec);
  }
  // A face record i of the model laid by `model`.
  std::uint32_t face(int i) const { return first_face + kPsxFaceSize * i; }
  // The address of the first face depends on the model laid out, so face(i) is meaningful just for
  // the latest call of this.
  void model(const PsxModelSpec& spec) { first_face = put_psx_model(a, kModel, spec); }
  // One triangle around the line at depth z, with one normal.
  void triangle_at(int z, const Triple& normal, int flags = 0x10) {
    model({.vertices = {{-10, -10, z}, {10, -10, z}, {0, 10, z}},
           .normals = {normal},
           .faces = {{.flags = flags, .corners = {0, 1, 2, 0}}}});
  }
  int hit_distance() const { return a.i32(kQuery + 64); }
  std::uint32_t hit_body() const { return a.get<std::uint32_t>(kQuery + 104); }
  V hit_position() const { return a.i32s(kQuery + 108, 3); }
  void test() { m3d.test_linked_object_faces(kObject, kQuery); }
  // Sets what the host returns when the trigger path asks for the environment of a model slot;
  // 0xFFFFFFFF stands for none.
  void answer_environment(std::uint32_t environment) { a.host.answers["engine_004b3990"] = environment; }

  MathArena a;
  runtime::m3d::M3dKit m3d{a.memory, a.services};
  std::uint32_t first_face = 0;
};

TEST_F(FaceTests, TheNearestFacingFaceBecomesTheHit) {
  triangle_at(50, kFacingStart);
  test();
  EXPECT_EQ(hit_distance(), 50);
  EXPECT_EQ(hit_body(), kObject);
  EXPECT_EQ(a.get<std::uint32_t>(kQuery + 128), face(0));
  EXPECT_EQ(a.get<std::uint32_t>(kQuery + 132), kModelIndex);
  EXPECT_EQ(hit_position(), (V{0, 0, q12(50)}));
  EXPECT_EQ(a.get<std::uint32_t>(0x56438C), face(0));
  EXPECT_EQ(a.i32s(0x564390, 3), (V{0, 0, -4096}));
  EXPECT_EQ(a.i32s(kOffset, 3), (V{0, 0, 0}));
  // No trigger fired, yet the word is written: the face test resets it to this value.
  EXPECT_EQ(a.get<std::uint32_t>(kHitSlot), 0xFFFFFFFFu);
  EXPECT_TRUE(a.host.seen.empty()) << "no command point without a trigger face";
}

TEST_F(FaceTests, FacesThatAreNotHit) {
  struct Case {
    const char* what;
    int z;
    Triple normal;
    int flags;
    int best;
    int position_z;  // (best << 12) / length, truncated, times the length in whole units
  };
  // The last case shows the rounding of the hit position: (55 << 12) / 100 truncates to 2252, and
  // 2252 * 100 = 225200 falls short of q12(55) = 225280.
  const Case cases[] = {
      {"the normal points along the query", 50, kFacingAway, 0x10, 100, q12(100)},
      {"exactly at the best distance", 50, kFacingStart, 0x10, 50, q12(50)},
      {"beyond the best distance", 60, kFacingStart, 0x10, 55, 2252 * 100},
  };
  for (const Case& c : cases) {
    triangle_at(c.z, c.normal, c.flags);
    // Each case needs its own best distance and a cleared hit object, because the query keeps both
    // from the previous run.
    a.put<std::int32_t>(kQuery + 64, c.best);
    a.put<std::uint32_t>(kQuery + 104, kNobody);
    test();
    EXPECT_EQ(hit_body(), kNobody) << c.what;
    EXPECT_EQ(hit_distance(), c.best) << c.what;
    EXPECT_EQ(hit_position(), (V{0, 0, c.position_z})) << c.what << ": recomputed all the same";
  }
}

TEST_F(FaceTests, AQuadrilateralIsHitThroughEitherTriangle) {
  // The line passes P3 P1 P2, not P0 P1 P2.
  const PsxModelSpec quad = {.vertices = {{20, 20, 40}, {0, 10, 40}, {10, 0, 40}, {-10, -10, 40}},
                             .normals = {kFacingStart},
                             .faces = {{.flags = 0, .corners = {0, 1, 2, 3}}}};
  model(quad);
  test();
  EXPECT_EQ(hit_distance(), 40);
  EXPECT_EQ(hit_body(), kObject);

  PsxModelSpec triangle = quad;
  // Flag 0x10 marks the face as a triangle, so its fourth corner is ignored although the record
  // still names P3.
  triangle.faces[0].flags = 0x10;
  model(triangle);
  a.put<std::int32_t>(kQuery + 64, 100);
  a.put<std::uint32_t>(kQuery + 104, kNobody);
  test();
  EXPECT_EQ(hit_body(), kNobody) << "a triangle only through P0 P1 P2";
}

TEST_F(FaceTests, FaceKeysAreFilteredByTheQuerysMasks) {
  struct Case {
    int kind, normal_offset;
    std::uint32_t exclusion, inclusion;
    bool hit;
  };
  // The inclusion mask works by its clear bits: 0xFFFFFFFE demands that bit 0 of the key be set. A
  // normal field of 1 supplies it and still finds the first normal, so the low bits filter without
  // displacing the normal.
  const Case cases[] = {
      {0, 0, 0, 0xFFFFFFFF, true},
      {4, 0, 0, 0xFFFFFFFF, true},
      {1, 0, 0, 0xFFFFFFFF, false},           // kind & 3 = 1: never hit
      {5, 0, 0, 0xFFFFFFFF, false},
      {4, 0, 0x00040000, 0xFFFFFFFF, false},  // excluded by the kind's bit
      {0, 1, 0x00000001, 0xFFFFFFFF, false},  // excluded by a key bit of the normal field
      {0, 0, 0, 0xFFFFFFFE, false},           // the key lacks a bit the inclusion mask asks for
      {0, 1, 0, 0xFFFFFFFE, true},            // ... which the normal field's low bits give
  };
  for (const Case& c : cases) {
    model({.vertices = {{-10, -10, 50}, {10, -10, 50}, {0, 10, 50}},
           .normals = {kFacingStart},
           .faces = {{.corners = {0, 1, 2, 0}, .normal_offset = c.normal_offset, .kind = c.kind}}});
    a.put<std::uint32_t>(0x567A60, c.exclusion);
    a.put<std::uint32_t>(0x567A68, c.inclusion);
    // A hit at 50 left over from the previous case would reject the same face again, since an
    // equal distance does not count as nearer.
    a.put<std::int32_t>(kQuery + 64, 100);
    a.put<std::uint32_t>(kQuery + 104, kNobody);
    test();
    EXPECT_EQ(hit_body() == kObject, c.hit) << "kind " << c.kind << " field " << c.normal_offset;
  }
}

// A trigger face at depth 30 in front of a solid face at depth 50.
struct TriggerFaces : FaceTests {
  // The solid face lies behind the trigger, so a trigger wrongly taken as a hit would show up as
  // distance 30 instead of 50.
  void SetUp() override {
    FaceTests::SetUp();
    model({.vertices = {{-10, -10, 30}, {10, -10, 30}, {0, 10, 30}, {-10, -10, 50}, {10, -10, 50}, {0, 10, 50}},
           .normals = {kFacingStart},
           .faces = {{.corners = {0, 1, 2, 0}, .kind = 2}, {.corners = {3, 4, 5, 3}}}});
    // The command point is reached in two steps: the environment number, 4 here, selects a table,
    // and the model index selects the entry in it. The marker 0xC0FFEE is what the host should
    // then be given.
    a.put<std::uint32_t>(0x56D41C + 4 * 4, kCommandPoints);
    a.put<std::uint32_t>(kCommandPoints + 4 * kModelIndex, 0xC0FFEE);
    a.put<std::uint32_t>(0x567C80, 0x77);
  }
};

TEST_F(TriggerFaces, ATriggerFaceFiresTheObjectsCommandPointButIsNeverTheHit) {
  // This byte switches on the query mask mode, without which trigger faces are passed over.
  a.put<std::uint8_t>(kQuery + 136, 1);
  answer_environment(4);
  test();
  EXPECT_EQ(hit_distance(), 50);
  EXPECT_EQ(a.get<std::uint32_t>(kQuery + 128), face(1));
  EXPECT_EQ(a.get<std::uint32_t>(kHitSlot), kModelIndex);
  EXPECT_EQ(a.get<std::uint32_t>(0x567C80), 0u);
  // The word is the environment number with its lowest bit flipped: 4 becomes 5, and in the case
  // without an environment 0xFFFFFFFF becomes 0xFFFFFFFE.
  EXPECT_EQ(a.get<std::uint32_t>(0x56DB2C), 5u);
  // The order matters: the environment is asked for with the model's slot before the command point
  // can be looked up and run.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004b3990", {kModelSlot}, ""},
                                                {"engine_004c4bd0", {0xC0FFEE, 1}, ""}}));
}

TEST_F(TriggerFaces, WithoutTheQueryMaskModeNothingFires) {
  test();
  EXPECT_EQ(hit_distance(), 50);
  EXPECT_EQ(a.get<std::uint32_t>(kHitSlot), 0xFFFFFFFFu);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(TriggerFaces, NoEnvironmentIsReportedAndFiresNothing) {
  a.put<std::uint8_t>(kQuery + 136, 1);
  answer_environment(0xFFFFFFFF);
  test();
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004b3990", {kModelSlot}, ""}, {"assert", {0x533AC0}, ""}}));
  EXPECT_EQ(a.get<std::uint32_t>(0x567C80), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(0x56DB2C), 0xFFFFFFFEu);
}

TEST_F(FaceTests, AModelOnOneSideOfTheLineIsRejectedBeforeItsFaces) {
  triangle_at(50, kFacingStart);
  // Moved by 100, the triangle spans x 90..110, entirely on one side of a line at x = 0.
  place({.position = {q12(100), 0, 0}});
  a.put<std::uint32_t>(kHitSlot, 0x11);
  // Reading the face record would now be refused, so the test passes just if the rejection is made
  // from the vertices. The marker in the hit slot likewise shows that its reset comes after that
  // rejection.
  a.refuse(face(0), face(1));
  test();
  EXPECT_EQ(hit_body(), kNobody);
  EXPECT_EQ(a.get<std::uint32_t>(kHitSlot), 0x11u);
  EXPECT_EQ(a.i32s(kOffset, 3), (V{100, 0, 0}));
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(FaceTests, AModelWithoutVerticesIsReportedAndSkipped) {
  model({});
  test();
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"assert", {0x533CA0}, ""}}));
  EXPECT_EQ(hit_body(), kNobody);
}

TEST_F(FaceTests, ScaledAndRotatedObjectsComeThroughTheObjectTransform) {
  // Halved on x in the model, doubled by the object's scale.
  model({.vertices = {{-5, -10, 41}, {5, -10, 41}, {0, 10, 41}},
         .normals = {kFacingStart},
         .faces = {{.corners = {0, 1, 2, 0}}}});
  // The scale decides the hit. At y = 0 the left edge, doubled and moved by 5, lies at x = -3.5
  // and the line is inside; unscaled it would lie at 0.75 and the line would miss. Depth is 41 + 9
  // = 50.
  place({.flags = 0x0200, .position = {q12(5), q12(7), q12(9)}, .scale = {8192, 4096, 4096}});
  // Filled with ones to show that the offset is cleared: the position travels in the transform's
  // translation for such objects, and using both would move the model twice.
  a.put_i32s(kOffset, {1, 1, 1});
  test();
  EXPECT_EQ(a.i16s(kTransform, 9), (V{8192, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i32s(kTransform + 20, 3), (V{5, 7, 9}));
  EXPECT_EQ(a.reg32(Gte::kTranslation, 3), (V{5, 7, 9}));
  EXPECT_EQ(a.reg16(Gte::kLightColour, 9), (V{8192, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.i32s(kOffset, 3), (V{0, 0, 0}));
  EXPECT_EQ(hit_distance(), 50);

  // A vertical query takes the translation as (x, -z, y) of the raw difference.
  a.put<std::uint8_t>(kQuery + 137, 1);
  // The extra 1 on z shows that negation comes before the shift: -(9 * 4096 + 1) >> 12 is -10,
  // whereas shifting first would give -9.
  place({.flags = 0x0200, .position = {q12(5), q12(7), q12(9) + 1}});
  test();
  EXPECT_EQ(a.i32s(kTransform + 20, 3), (V{5, -10, 7}));

  // A rotated object: the rotation of its angles, then the query matrix.
  a.put<std::uint8_t>(kQuery + 137, 0);
  // This matrix swaps x and y, which makes the order of the product visible: the query matrix
  // times the half turn gives 4096, -4096 in the first two rows, the reverse order -4096, 4096.
  a.put_i16s(kQuery + 72, {0, 4096, 0, 4096, 0, 0, 0, 0, 4096});
  m3d.math.precision = 0;
  place({.angles = {0, 2048, 0}});
  test();
  EXPECT_EQ(a.reg16(Gte::kLightColour, 9), (V{0, 4096, 0, -4096, 0, 0, 0, 0, -4096}));
}

TEST_F(FaceTests, AQueryOfLengthZeroStopsAtTheHitPosition) {
  // With no faces to test, the division left to reach is the one by the query's length for the hit
  // position. The model routine is called directly because the object routine reports a model
  // without vertices and skips it.
  model({});
  a.put<std::int32_t>(kQuery + 68, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { m3d.test_linked_model_faces(kModel, kBuffer, kQuery, kObject); }),
            "division by zero in Collision_TestLinkedModelFaces");
}

}  // namespace
}  // namespace plankrun::testing

/*
 * Runs line queries against small quad worlds and checks which face becomes the hit and what is
 * written about it. A query sets up the line record, walks the cells, tests each object's faces
 * and commits the nearest crossing, turning its normal by the object's rotation. Faces of the
 * command-point kind take another path: they call out to a command point and never become the hit.
 * Option words must be set before the query, and a later call publishes the hit face's surface
 * words.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/collision/collision_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;
using Words = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kFaceTest = 0x462A20;
constexpr std::uint32_t kEnvIndex = 0x4B3990;
constexpr std::uint32_t kCommandPoint = 0x4C4BD0;
constexpr std::uint32_t kCommandOption = 0x567C80;
constexpr std::uint32_t kObject = OneCellWorld::kObject;

// A vertical line through (2, 3) units of the quad world, from `top` down to
// `bottom` (units).
Triple at(int y) { return {q12(2), q12(y), q12(3)}; }

class FaceTests : public CollisionArena {
 protected:
  // Points environment 1's command-point table at one command point for
  // model index 0.
  void command_point_table() {
    // The environment routine is answered by the host, so its result is set here. Environment 1
    // selects the table's second word, that points to a list by model index, and entry 0 there is
    // the command point 0x671234.
    a.host.answers["engine_004b3990"] = 1;
    put_u32(0x56D41C + 4, 0x670000);
    put_u32(0x670000, 0x671234);
  }
};

TEST_F(FaceTests, TheNearestCrossingOfAQuadIsTheHit) {
  const OneCellWorld world = lay_one_cell_world(a);
  query(at(20), at(-20));
  EXPECT_EQ(hit_body(), kObject);
  EXPECT_EQ(hit_face(), world.first_face);
  EXPECT_EQ(hit_model(), 0u);
  // Halfway along the line, from 20 to -20 with the quad at 0, is 0x2000. The position is in
  // 20.12, while the distance below is in whole units.
  EXPECT_EQ(hit_parameter(), 0x2000);
  EXPECT_EQ(hit_position(), (V{q12(2), 0, q12(3)}));
  EXPECT_EQ(hit_distance(), 20);
  // This is the normal before the commit, in the model's own axes; the record's copy is the turned
  // one.
  EXPECT_EQ(a.i32s(0x564390, 3), (V{0, 4096, 0}));
  EXPECT_EQ(u32(0x56438C), world.first_face);
  // Committed through the object's (zero) rotation.
  EXPECT_EQ(hit_normal(), (V{0, 4096, 0}));
  EXPECT_EQ(calls_to(kFaceTest), (Words{{kObject, kLine, 0x567A70}}));
  // The cull's mark: the generation, with the high half of the length word.
  EXPECT_EQ(calls_to(0x4F4940), (Words{{OneCellWorld::kCellList, 0, kLine, a.get<std::uint16_t>(kLine + 138)}}));
}

TEST_F(FaceTests, TheStartMustLieInFrontAndTheEndClearlyBehind) {
  // With the normal (0, 1, 0) the plane distances are the heights in units.
  lay_one_cell_world(a, quad_model(10, 0, {0, 1, 0}));
  struct Case {
    const char* what;
    int top, bottom;
    bool hit;
    int parameter;
  };
  // The start distance must be 0 or more and the end distance -2048 or less. So 0 to -2047 misses
  // by one, and 2047 to -1 misses although it crosses the plane.
  const Case cases[] = {
      {"on the plane, 2047 behind", 0, -2047, false, 0}, {"on the plane, 2048 behind", 0, -2048, true, 0},
      {"grazing", 2047, -1, false, 0},                   {"from behind", -5, 5, false, 0},
      {"through", 3000, -3000, true, 0x2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    query(at(c.top), at(c.bottom));
    EXPECT_EQ(hit_body(), c.hit ? kObject : 0u);
    // Setting up a line clears the earlier result, so a miss after a hit shows the largest
    // parameter, no body and model -1.
    EXPECT_EQ(hit_parameter(), c.hit ? c.parameter : 0x7FFFFFFF);
    EXPECT_EQ(hit_model(), c.hit ? 0u : 0xFFFFFFFFu);
  }
}

TEST_F(FaceTests, OfTwoFacesAtTheSameParameterTheFirstStays) {
  PsxModelSpec model = quad_model();
  // An exact copy of the face crosses at the same parameter. Only a strictly nearer crossing
  // replaces the hit; otherwise the second face would be reported.
  model.faces.push_back(model.faces[0]);
  const OneCellWorld world = lay_one_cell_world(a, model);
  query(at(20), at(-20));
  EXPECT_EQ(hit_face(), world.first_face);
}

TEST_F(FaceTests, SurfaceKindsThatNeverCountAndCommandPointFaces) {
  // Low bits 1: never counts.
  lay_one_cell_world(a, quad_model(10, 0, {0, 4096, 0}, 0x1));
  query(at(20), at(-20));
  EXPECT_EQ(hit_body(), 0u);
  EXPECT_EQ(hit_model(), 0xFFFFFFFFu);

  // A command-point face counts only when the query asks for them, and
  // then fires the object's command point instead of becoming the hit.
  lay_one_cell_world(a, quad_model(10, 0, {0, 4096, 0}, 0x2));
  command_point_table();
  query(at(20), at(-20));
  EXPECT_EQ(hit_model(), 0xFFFFFFFFu);
  EXPECT_TRUE(calls_to(kCommandPoint).empty());

  put_u32(kCommandOption, 1);
  // Seeded with a value the code would not leave, so the 0 found afterwards proves a write.
  put_u32(0x56DB2C, 7);
  query(at(20), at(-20), 1);
  EXPECT_EQ(hit_body(), 0u);
  // The model index is set although there is no body: the crossing was noticed, but the face did
  // not become a hit.
  EXPECT_EQ(hit_model(), 0u);
  EXPECT_EQ(calls_to(kEnvIndex), (Words{{0}}));
  EXPECT_EQ(calls_to(kCommandPoint), (Words{{0x671234, 1}}));
  // Firing the command point uses up the option word, so a later query has to set it again.
  EXPECT_EQ(u32(kCommandOption), 0u);
  EXPECT_EQ(u32(0x56DB2C), 0u);
}

TEST_F(FaceTests, TheFaceMasksDecideWhichSurfacesCount) {
  struct Case {
    int kind;
    std::uint32_t option, value;  // one option word set before the query
    bool hit;
  };
  // Surface bits sit in the upper half of the face masks: 0x20 is 0x200000, which is excluded
  // while 0x567C78 is 0, and 0x40 is 0x400000, excluded while 0x567C84 is set.
  const Case cases[] = {
      {0x20, 0x567C78, 0, false}, {0x20, 0x567C78, 1, true},   // surface bit 0x20 needs its option word
      {0x40, 0x567C84, 1, false}, {0x40, 0x567C84, 0, true},   // a line of sight passes surface bit 0x40
      {0x00, 0x567C74, 1, false}, {0x10, 0x567C74, 1, true},   // only surface bit 0x10
  };
  for (const Case& c : cases) {
    lay_one_cell_world(a, quad_model(10, 0, {0, 4096, 0}, c.kind));
    // Option words outlive a query, so each row starts again from 1, 0, 0 before its own word is
    // changed.
    for (std::uint32_t word : {0x567C74u, 0x567C78u, 0x567C84u}) put_u32(word, word == 0x567C78 ? 1 : 0);
    put_u32(c.option, c.value);
    query(at(20), at(-20));
    EXPECT_EQ(hit_body(), c.hit ? kObject : 0u) << std::hex << c.kind << " " << c.option << " " << c.value;
  }
}

TEST_F(FaceTests, ARotatedBlockmapObjectIsReportedAndTestedAnyway) {
  lay_one_cell_world(a);
  // 1024 of 4096 is a quarter turn about z. A quad really turned that way would run parallel to
  // the vertical line, so the hit shows that the faces are tested unturned; only the committed
  // normal is rotated.
  a.put_i16s(kObject + 20, {0, 0, 1024});
  query(at(20), at(-20));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x533B70}));
  EXPECT_EQ(hit_body(), kObject);
  EXPECT_EQ(hit_normal(), (V{-4095, 0, 0}));
}

TEST_F(FaceTests, AnObjectFiresOneCommandPointAfterItsFacesAndKeepsItsSolidHit) {
  // From the top the line meets a command-point quad at 5, the solid quad at 0 and a second
  // command-point quad at -5, all in one object.
  PsxModelSpec model = quad_model(10, 5, {0, 4096, 0}, 0x2);
  const PsxModelSpec solid = quad_model(10, 0);
  const PsxModelSpec lower = quad_model(10, -5, {0, 4096, 0}, 0x2);
  model.vertices.insert(model.vertices.end(), solid.vertices.begin(), solid.vertices.end());
  model.vertices.insert(model.vertices.end(), lower.vertices.begin(), lower.vertices.end());
  model.faces.push_back(PsxFace{0, {4, 5, 6, 7}, 0, 0});
  model.faces.push_back(PsxFace{0, {8, 9, 10, 11}, 0, 0x2});
  // The model's box has to reach down to the lowest quad.
  model.y_low = -5;
  const OneCellWorld world = lay_one_cell_world(a, model);
  command_point_table();
  query(at(20), at(-20), 1);
  EXPECT_EQ(hit_body(), kObject);
  EXPECT_EQ(hit_face(), world.first_face + kPsxFaceSize);
  EXPECT_EQ(hit_position(), (V{q12(2), 0, q12(3)}));
  // Two command-point faces are crossed but there is one call, and the hit stays on the second
  // face, the solid one.
  EXPECT_EQ(calls_to(kCommandPoint), (Words{{0x671234, 1}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(FaceTests, ARegionWithoutAnEnvironmentFiresNothing) {
  lay_one_cell_world(a, quad_model(10, 0, {0, 4096, 0}, 0x2));
  a.host.answers["engine_004b3990"] = 0xFFFFFFFF;
  query(at(20), at(-20), 1);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x533AC0}));
  EXPECT_TRUE(calls_to(kCommandPoint).empty());
  // The word is the environment number less one: -1 gives 0xFFFFFFFE here, as environment 1 gives
  // 0 in the command-point test above.
  EXPECT_EQ(u32(0x56DB2C), 0xFFFFFFFEu);
}

TEST_F(FaceTests, TheHitModelIndexNamesTheLastCrossedFacesObject) {
  // Two objects of one cell, the second lower down (crossed later): the
  // first is the hit, the second names the model index.
  constexpr std::uint32_t kSecond = 0x600400;
  lay_one_cell_world(a);
  // Both indices lead to the same model, so only the index tells the two objects apart.
  register_model(a, 0, OneCellWorld::kModelTable, 1, OneCellWorld::kModel);
  put_world_object(a, kSecond, WorldObjectSpec{.position = {0, q12(-10), 0}, .model_index = 1});
  put_cell_list(a, 0, 0, OneCellWorld::kCellList, {kObject, kSecond});
  query(at(20), at(-20));
  EXPECT_EQ(hit_body(), kObject);
  // The model index is overwritten by the later crossing at -10 while body and parameter keep the
  // nearer one, so it must not be read as the index of the hit body.
  EXPECT_EQ(hit_model(), 1u);
}

TEST_F(FaceTests, AnObjectListedInTwoCellsIsTestedOncePerQuery) {
  lay_one_cell_world(a);
  // Two columns meet at x = 0, and the line runs from -8 to 8, so it visits both cells that list
  // the object.
  put_blockmap(a, BlockmapSpec{.x0 = -q12(32), .z0 = -q12(32), .cell_size = q12(32), .nx = 2, .nz = 1});
  put_cell_list(a, 0, 0, OneCellWorld::kCellList, {kObject});
  put_cell_list(a, 1, 0, OneCellWorld::kCellList + 0x10, {kObject});
  query({q12(-8), q12(1), q12(-5)}, {q12(8), q12(-1), q12(-5)});
  EXPECT_EQ(calls_to(0x4638D0).size(), 2u);
  EXPECT_EQ(calls_to(kFaceTest).size(), 1u);
  // The object is stamped with the query's generation at its first test; the second cell finds the
  // same stamp and skips it.
  EXPECT_EQ(a.get<std::uint16_t>(kObject + 6), a.get<std::uint16_t>(kLine + 138));
}

TEST_F(FaceTests, TheHitFacesSurfaceWordsArePublished) {
  const OneCellWorld world = lay_one_cell_world(a, quad_model(10, 0, {0, 4096, 0}, 0x0140));
  // The face's first halfword, published below as 0x80. Bit 0x10 stays clear, so the face is still
  // a quad.
  a.put<std::uint16_t>(world.first_face, 0x0080);
  query(at(20), at(-20));
  ASSERT_EQ(hit_body(), kObject);
  // The publishing call answers with the face's address after a hit, and with the line's own
  // address when there is none.
  EXPECT_EQ(call(0x48EA80, kLine), world.first_face);
  EXPECT_EQ(u32(0x56B768), 0x40u);
  EXPECT_EQ(u32(0x56B7B8), 0u);
  EXPECT_EQ(u32(0x56B7A8), 1u);
  EXPECT_EQ(u32(0x56B7AC), 0x80u);
  EXPECT_EQ(u32(0x56B7E8), 0u);
  EXPECT_EQ(u32(0x56B77C), world.first_face);
}

TEST_F(FaceTests, WithoutAHitNothingIsCommittedOrPublished) {
  lay_one_cell_world(a);
  // Marker values, here and in the record's normal, so that a stray write shows up even if it
  // writes 0.
  for (std::uint32_t word : {0x56B768u, 0x56B7B8u, 0x56B7A8u, 0x56B7ACu, 0x56B7E8u, 0x56B77Cu}) put_u32(word, 0xAB);
  a.put_i16s(kLine + 120, {1, 2, 3});
  query({q12(20), q12(20), q12(20)}, {q12(25), q12(-20), q12(20)});
  ASSERT_EQ(hit_body(), 0u);
  EXPECT_EQ(hit_normal(), (V{1, 2, 3}));
  EXPECT_EQ(call(0x463D50, kLine), 0u);
  EXPECT_EQ(call(0x48EA80, kLine), kLine);
  for (std::uint32_t word : {0x56B768u, 0x56B7B8u, 0x56B7A8u, 0x56B7ACu, 0x56B7E8u, 0x56B77Cu}) {
    EXPECT_EQ(u32(word), 0xABu);
  }
}

TEST_F(FaceTests, TheCommitTurnsTheNormalByTheHitObjectsRotation) {
  // A quarter turn about z takes (0, 4096, 0) onto -x (the Q12 sine of a
  // quarter turn truncates to 4095).
  lay_one_cell_world(a);
  // The commit is called directly, without a query, so its two inputs are set by hand: the
  // unturned normal here and the hit body in the record.
  a.put_i32s(0x564390, {0, 4096, 0});
  a.put_i16s(kObject + 20, {0, 0, 1024});
  put_u32(kLine + 104, kObject);
  EXPECT_EQ(call(0x463D50, kLine), 1u);
  EXPECT_EQ(hit_normal(), (V{-4095, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing

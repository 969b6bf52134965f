/*
 * Checks a cache of face boxes, built for each object a line query reaches, by running whole
 * queries over a one-cell world and reading the cache memory afterwards. Twenty slots share 500
 * boxes, and both are used as rings: an admission takes the next slot and a run of consecutive
 * boxes, evicting from the oldest end until there is room. Four control words mark the two ends
 * and must agree with the slots. The fixture flushes the cache before each test, so box and slot
 * numbers count from zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/collision/collision_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kSlots = 0x567A70;
constexpr std::uint32_t kBoxes = 0x5643B0;
// Both oldest words are -1 when the cache is empty, and the next words are then 0. Otherwise they
// name the oldest slot and its first box, and the place where the next admission starts.
constexpr std::uint32_t kOldestSlot = 0x533AB8, kOldestIndex = 0x533ABC, kNextSlot = 0x567C88,
                        kNextIndex = 0x567C8C;
constexpr std::uint32_t kRemoveOldest = 0x463690;

class FaceCache : public CollisionArena {
 protected:
  // `count` objects at the origin in the one cell, all of the given model.
  std::vector<std::uint32_t> objects_in_cell(int count, const PsxModelSpec& model = quad_model()) {
    lay_one_cell_world(a, model);
    std::vector<std::uint32_t> objects;
    for (int i = 0; i < count; ++i) {
      objects.push_back(OneCellWorld::kObject + 0x200 * static_cast<std::uint32_t>(i));
      put_world_object(a, objects.back(), {});
    }
    for (int i = 0; i < count; ++i) put_u32(OneCellWorld::kCellList + 4 * static_cast<std::uint32_t>(i), objects[i]);
    // The zero word ends the cell's list; without it the walk would read on past the last object.
    put_u32(OneCellWorld::kCellList + 4 * static_cast<std::uint32_t>(count), 0);
    return objects;
  }
  void query_down() { query({q12(2), q12(20), q12(3)}, {q12(2), q12(-20), q12(3)}); }

  // Object, model, face count and first box of slot i.
  std::vector<std::uint32_t> slot(std::uint32_t i) const {
    return {u32(kSlots + 16 * i), u32(kSlots + 16 * i + 4), u32(kSlots + 16 * i + 8), u32(kSlots + 16 * i + 12)};
  }
  V control() const { return {a.i32(kOldestSlot), a.i32(kOldestIndex), a.i32(kNextSlot), a.i32(kNextIndex)}; }
};

TEST_F(FaceCache, TheTwentyFirstObjectEvictsTheOldest) {
  const auto objects = objects_in_cell(21);
  query_down();
  // Object 20 finds all twenty slots taken, so object 0 is evicted and slot 0 used again. Boxes
  // have not run out, so it gets box 20, not box 0.
  EXPECT_EQ(slot(0), (std::vector<std::uint32_t>{objects[20], OneCellWorld::kModel, 1, 20}));
  EXPECT_EQ(slot(1), (std::vector<std::uint32_t>{objects[1], OneCellWorld::kModel, 1, 1}));
  EXPECT_EQ(slot(19), (std::vector<std::uint32_t>{objects[19], OneCellWorld::kModel, 1, 19}));
  EXPECT_EQ(control(), (V{1, 1, 1, 21}));
  // Object 0 was tested before its eviction, so all 21 objects get their face test although only
  // 20 stay cached.
  EXPECT_EQ(calls_to(0x462A20).size(), 21u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(FaceCache, AnAdmissionThatRunsPastTheEndRestartsAtBoxZero) {
  PsxModelSpec model = quad_model();
  model.faces.assign(200, model.faces[0]);
  const auto objects = objects_in_cell(3, model);
  query_down();
  // Objects 0 and 1 fill boxes 0 to 399. Object 2 would need 400 to 599, past the 500, so it
  // restarts at 0, and object 0 has to leave because its boxes lie there.
  EXPECT_EQ(slot(0)[0], 0u);
  EXPECT_EQ(slot(1), (std::vector<std::uint32_t>{objects[1], OneCellWorld::kModel, 200, 200}));
  EXPECT_EQ(slot(2), (std::vector<std::uint32_t>{objects[2], OneCellWorld::kModel, 200, 0}));
  EXPECT_EQ(control(), (V{1, 200, 3, 200}));
}

TEST_F(FaceCache, EvictingTheLastObjectEmptiesTheCache) {
  const auto objects = objects_in_cell(1);
  query_down();
  EXPECT_EQ(control(), (V{0, 0, 1, 1}));
  // A second query finds the object cached: the same slot, no admission.
  query_down();
  EXPECT_EQ(control(), (V{0, 0, 1, 1}));
  // Both calls receive the address of slot 0, so the second query reuses the boxes already built.
  EXPECT_EQ(calls_to(0x462A20), (std::vector<std::vector<std::uint32_t>>(2, {objects[0], kLine, kSlots})));
  call(kRemoveOldest);
  EXPECT_EQ(control(), (V{-1, -1, 0, 0}));
  EXPECT_EQ(slot(0)[0], 0u);

  // Nothing to evict: reported, and the word before the slots (the face
  // exclusion mask) is left alone.
  put_u32(0x567A60, 0x1234);
  call(kRemoveOldest);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x533C1C}));
  // This word is 16 bytes before the slots, exactly where slot -1 would be. Using the empty marker
  // as an index would overwrite it.
  EXPECT_EQ(u32(0x567A60), 0x1234u);
  EXPECT_EQ(control(), (V{-1, -1, 0, 0}));
}

TEST_F(FaceCache, ATriangleBoxesThreeVerticesAndAQuadFour) {
  PsxModelSpec model;
  model.x_high = model.y_high = model.z_high = 200;
  model.x_low = model.y_low = model.z_low = -200;
  // The fourth vertex lies far from the others, so a box shows at once whether it was counted.
  // Surface bit 0x10 marks the triangle, which must leave it out.
  model.vertices = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {100, -50, 100}};
  model.normals = {{0, 4096, 0}};
  model.faces = {PsxFace{0x10, {0, 1, 2, 3}, 0, 0}, PsxFace{0, {0, 1, 2, 3}, 0, 0}};
  lay_one_cell_world(a, model, {q12(1), q12(2), q12(3)});
  query_down();
  // A box is the face's flag word, then the lowest and the highest corner in world 20.12. With the
  // object at (1, 2, 3) the triangle spans (1, 2, 3) to (5, 2, 7); the quad below also takes in
  // -50 + 2 = -48, 101 and 103.
  EXPECT_EQ(a.i32s(kBoxes, 7), (V{0x10, q12(1), q12(2), q12(3), q12(5), q12(2), q12(7)}));
  EXPECT_EQ(a.i32s(kBoxes + 28, 7), (V{0, q12(1), q12(-48), q12(3), q12(101), q12(2), q12(103)}));
}

TEST_F(FaceCache, AModelTooLargeForTheCacheIsRefused) {
  PsxModelSpec model = quad_model();
  // One more than the whole cache holds, so no eviction could make room. The object is then not
  // face-tested either, and the control words stay empty.
  model.face_count = 501;
  objects_in_cell(1, model);
  query_down();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x533BB0}));
  EXPECT_EQ(slot(0)[0], 0u);
  EXPECT_TRUE(calls_to(0x462A20).empty());
  EXPECT_EQ(control(), (V{-1, -1, 0, 0}));
}

TEST_F(FaceCache, CanTakeAnswersFromTheControlWords) {
  struct Case {
    int oldest_slot, oldest_index, next_slot, next_index;
    std::uint32_t faces;
    std::uint32_t answer;
    int next_index_after;
  };
  const Case cases[] = {
      {-1, -1, 0, 0, 500, 1, 0},     // empty
      {0, 0, 0, 40, 1, 0, 40},       // all twenty slots in use
      {0, 0, 20, 40, 1, 0, 40},      // next slot 20 wraps to 0: in use
      {0, 10, 3, 400, 100, 1, 400},  // fits after the used boxes
      {0, 10, 3, 450, 100, 0, 0},    // past the end: restarts at 0, room for 10 only
      {0, 300, 3, 450, 100, 1, 0},   // past the end: restarts at 0, room for 300
      {5, 300, 3, 100, 200, 1, 100}, // wrapped: the gap is 200
      {5, 300, 3, 100, 201, 0, 100},
  };
  for (const Case& c : cases) {
    put_u32(kOldestSlot, static_cast<std::uint32_t>(c.oldest_slot));
    put_u32(kOldestIndex, static_cast<std::uint32_t>(c.oldest_index));
    put_u32(kNextSlot, static_cast<std::uint32_t>(c.next_slot));
    put_u32(kNextIndex, static_cast<std::uint32_t>(c.next_index));
    // The oldest slot's first box has to match the oldest index, as it does after a real
    // admission.
    if (c.oldest_slot >= 0) put_u32(kSlots + 16 * static_cast<std::uint32_t>(c.oldest_slot) + 12, c.oldest_index);
    EXPECT_EQ(call(0x463580, c.faces), c.answer) << c.oldest_index << " " << c.next_index << " " << c.faces;
    // The question can change the state: when the faces do not fit before box 500, the next index
    // goes back to 0 even if the answer is no. With 450 + 100 = 550 and the oldest box at 10, only
    // 10 boxes are free, so the answer is 0 and the index is 0.
    EXPECT_EQ(a.i32(kNextIndex), c.next_index_after) << c.oldest_index << " " << c.next_index << " " << c.faces;
  }
  EXPECT_TRUE(assertions().empty());
}

}  // namespace
}  // namespace plankrun::testing

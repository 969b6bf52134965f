// The floor table and the park's piece objects, by retail address: the
// floor blocks under stacks and pieces merged into squares and pairs, the
// piece and floor objects with their places, map entries and marker slots,
// pruning after an edit, and the far-row and far-column neighbours.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_record.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Words = std::vector<std::uint32_t>;
using Ints = std::vector<int>;

constexpr std::uint32_t kFloorTable = 0x43A3E0, kPieceObjects = 0x43AB00, kFloorObjects = 0x43B410,
                        kPrune = 0x43B080, kNeighbours = 0x43B0F0, kPlace = 0x43C770, kRemoveTop = 0x43CF20;

class FloorPieces : public ParkRecord {
 protected:
  // Slot k of every floor table cell, row after row.
  Ints floor_layer(int k) const {
    Ints out;
    for (int z = 0; z < static_cast<int>(u32(L::kGridHeight)); ++z) {
      for (int x = 0; x < static_cast<int>(width()); ++x) out.push_back(floor_block(x, z, k));
    }
    return out;
  }
  // The place and shape bytes of a piece object: column, layer, row, width, height, depth, rotation.
  Ints place_bytes(std::uint32_t o) const {
    Ints out;
    for (std::uint32_t at : {G::kObjColumn, G::kObjLayer, G::kObjRow, G::kObjCellsX, G::kObjHeight, G::kObjCellsZ,
                             G::kObjRotation}) {
      out.push_back(a.get<std::int8_t>(o + at));
    }
    return out;
  }
  Ints world(std::uint32_t o) const { return a.i16s(o + G::kObjWorldX, 3); }
  Words neighbours(std::uint32_t o) const {
    Words out;
    for (int i = 0; i < a.get<std::uint8_t>(o + G::kObjNeighbourCount); ++i) out.push_back(u32(o + G::kObjNeighbours + 4 * i));
    return out;
  }
  std::uint32_t piece_at(int x, int z, int k) const { return map_at(L::kPieceMap, x, z, k); }
  Words slot_words(int k) const {
    const std::uint32_t at = record + L::kMarkerSlots + 20 * k;
    return {a.get<std::uint8_t>(at), u32(at + 4), u32(at + 8), u32(at + 12), u32(at + 16)};
  }
  // Fills the floor table with stale bytes the build must not keep.
  void stale_floor_table() {
    const std::uint32_t cells = u32(u32(record + L::kFloorTable));
    for (std::uint32_t i = 0; i < 16 * width() * u32(L::kGridHeight); ++i) a.put<std::uint8_t>(cells + i, 0x5A);
  }
};

TEST(FloorPiecesNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43A3E0, "LevelGen_BuildFloorTable", 0, 1},
                      {0x43AB00, "LevelGen_BuildPieceObjects", 0, 1},
                      {0x43B410, "LevelGen_BuildGridPieceObjects", 0, 1},
                      {0x43B080, "LevelGen_PrunePieces", 0, 1},
                      {0x43B0F0, "LevelGen_ComputeNeighbours", 0, 1}});
}

TEST_F(FloorPieces, TheFloorTableMergesSquaresThenRowPairsThenColumnPairs) {
  constexpr int N = -1, S = kSingle, P = kPair, Q = kSquare;
  // Pieces: 40 replaces its own layer's floor (kind 0x02), 2 x 1 cells;
  // 41 its own layer's floor above the ground in a play build (kind 0x04);
  // 42 clears the floor of the layers it fills (kind 0x10), three layers;
  // 43 replaces its own layer's floor, 1 x 2 cells.
  struct Case {
    const char* name;
    int w, h;
    bool play;
    std::function<void()> stacks;
    int layer;
    Ints blocks;
    std::vector<Ints> rotations;  // {x, z, rotation} of slot `layer`
    Words asserted;
  };
  const auto height = [&](int n) {
    for (int z = 0; z < static_cast<int>(u32(L::kGridHeight)); ++z) {
      for (int x = 0; x < static_cast<int>(width()); ++x) stack_at(x, z, std::vector<StackPiece>(n, {-1, 0}));
    }
  };
  const std::vector<Case> cases = {
      {"single floor cells become squares", 4, 4, false, [] {}, 0,
       {Q, N, Q, N, N, N, N, N, Q, N, Q, N, N, N, N, N}, {{0, 0, 0}, {1, 0, 0}}, {}},
      {"no floor above the stack", 4, 4, false, [] {}, 1, Ints(16, N), {}, {}},
      {"what no square takes pairs along the row, then down the column", 3, 3, false, [] {}, 0,
       {Q, N, P, N, N, N, P, N, S}, {{2, 0, 3}, {0, 2, 0}, {2, 2, 0}}, {}},
      {"the editor merges only the ground layer", 2, 2, false, [&] { height(2); }, 1, {S + 1, S + 1, S + 1, S + 1}, {},
       {}},
      {"a play build merges every layer", 2, 2, true, [&] { height(2); }, 1, {Q + 1, N, N, N}, {}, {}},
      {"a turned piece leaves a column pair beside it", 4, 4, false, [&] { stack_at(3, 0, {{40, 1}}); }, 0,
       {Q, N, P, N, N, N, N, N, Q, N, Q, N, N, N, N, N}, {{2, 0, 3}}, {}},
      {"a raised piece keeps its layer's floor in the editor", 2, 2, false, [&] { stack_at(1, 1, {{-1, 0}, {-1, 0}, {41, 0}}); },
       2, {N, N, N, S + 2}, {}, {}},
      {"a raised piece takes its layer's floor in a play build", 2, 2, true,
       [&] { stack_at(1, 1, {{-1, 0}, {-1, 0}, {41, 0}}); }, 2, {N, N, N, N}, {}, {}},
      {"a filling piece on the ground clears the two layers above it", 2, 1, false,
       [&] { stack_at(0, 0, {{42, 0}, {-1, 0}, {-1, 0}, {-1, 0}}); }, 2, {N, N}, {}, {}},
      {"... and keeps the ground and the fourth layer", 2, 1, false,
       [&] { stack_at(0, 0, {{42, 0}, {-1, 0}, {-1, 0}, {-1, 0}}); }, 3, {S + 3, N}, {}, {}},
      {"a filling piece on layer 1 clears layers 1 to 3", 2, 1, false,
       [&] { stack_at(0, 0, {{-1, 0}, {42, 0}, {-1, 0}, {-1, 0}, {-1, 0}}); }, 3, {N, N}, {}, {}},
      {"... and keeps the top layer", 2, 1, false,
       [&] { stack_at(0, 0, {{-1, 0}, {42, 0}, {-1, 0}, {-1, 0}, {-1, 0}}); }, 4, {S + 4, N}, {}, {}},
      {"rows of a footprint past the grid are reported and skipped", 4, 4, false, [&] { stack_at(0, 3, {{43, 0}}); }, 0,
       {Q, N, Q, N, N, N, N, N, P, N, Q, N, N, S, N, N}, {{0, 2, 0}}, {0x52AB34}},
  };
  for (const Case& c : cases) {
    park(c.w, c.h, c.play);
    model(40, {2, 1, 1, 0x02});
    model(41, {1, 1, 1, 0x04});
    model(42, {1, 1, 3, 0x10});
    model(43, {1, 2, 1, 0x02});
    c.stacks();
    stale_floor_table();
    call(kFloorTable, record);
    EXPECT_EQ(floor_layer(c.layer), c.blocks) << c.name;
    for (const Ints& r : c.rotations) EXPECT_EQ(floor_rotation(r[0], r[1], c.layer), r[2]) << c.name << " at " << r[0];
    EXPECT_EQ(assertions(), c.asserted) << c.name;
  }
}

TEST_F(FloorPieces, PlacedPiecesBecomeObjectsInTheWorldAndInThePieceMap) {
  park(4, 4, false);
  model(40, {2, 3, 2, 0, 0, {10, 20, 30, 40}});
  model(41, {2, 1, 1, 0, 0, {1, 2, 3, 4}});
  model(42, {1, 1, 3});
  model(43, {1, 1, 1});
  stack_at(0, 0, {{-1, 0}, {-1, 0}, {-1, 0}, {42, 0}});  // three layers from layer 3: the fifth is not there
  stack_at(1, 0, {{-1, 0}, {40, 0}});                    // 2 x 3 cells, layers 1 and 2
  stack_at(2, 1, {{-1, 0}, {43, 0}});                    // inside the first piece
  stack_at(3, 3, {{41, 1}});                             // turned: 1 x 2 cells, one past the grid
  stack_at(0, 3, {{-1, 0}});
  a.put<std::int16_t>(grid_cell(0, 3) + 2, 43);  // above the stack height: no piece
  call(kPieceObjects, record);

  const Words list = objects(L::kPieceList);
  ASSERT_EQ(list.size(), 4u);
  const std::uint32_t tall = list[0], big = list[1], inner = list[2], turned = list[3];
  EXPECT_EQ(u32(big + G::kObjInModel), model_at(40));
  EXPECT_EQ(place_bytes(big), (Ints{1, 1, 0, 2, 2, 3, 0}));
  EXPECT_EQ(place_bytes(turned), (Ints{3, 0, 3, 1, 1, 2, 1}));
  // Rotation 0 moves by (low x, -high z), rotation 1 by (high z, -high x).
  EXPECT_EQ(world(big), (Ints{-680 + 340 + 10, -170, 680 - 30}));
  EXPECT_EQ(world(turned), (Ints{-680 + 3 * 340 + 3, 0, 680 - 3 * 340 - 2}));
  int taken = 0;
  for (int z = 0; z < 3; ++z) {
    for (int x = 1; x < 3; ++x) {
      for (int k = 1; k < 3; ++k) taken += piece_at(x, z, k) == big ? 1 : 0;
    }
  }
  EXPECT_EQ(taken, 11);  // twelve words, one taken over by the piece inside
  EXPECT_EQ(piece_at(2, 1, 1), inner);
  EXPECT_EQ(piece_at(1, 0, 0), 0u);
  EXPECT_EQ(piece_at(1, 3, 1), 0u);
  EXPECT_EQ((Words{piece_at(0, 0, 3), piece_at(0, 0, 4), piece_at(1, 0, 0)}), (Words{tall, tall, 0}));
  EXPECT_EQ(piece_at(3, 3, 0), turned);
  EXPECT_EQ(piece_at(0, 3, 1), 0u);
  EXPECT_EQ(assertions(), (Words{0x52AB70, 0x52AB94}));

  // Built again: the old objects freed, the same list and map.
  forget_calls();
  freed.clear();
  call(kPieceObjects, record);
  const Words again = objects(L::kPieceList);
  ASSERT_EQ(again.size(), 4u);
  EXPECT_EQ(freed, list);
  EXPECT_EQ(place_bytes(again[1]), place_bytes(big));
  EXPECT_EQ((Words{piece_at(1, 0, 1), piece_at(2, 1, 1), piece_at(0, 0, 4), piece_at(3, 3, 0)}),
            (Words{again[1], again[2], again[0], again[3]}));
}

TEST_F(FloorPieces, PositionsHalveTheParkWithAnArithmeticShift) {
  park(5, 3, false);
  put_u32(L::kCellSize, 341);  // odd halves: -(5 x 341) >> 1 = -853, (3 x 341) >> 1 = 511
  model(44, {1, 1, 1, 0, 0, {1, 2, 3, 4}});
  stack_at(4, 2, {{-1, 0}, {44, 2}});
  call(kPieceObjects, record);
  const Words list = objects(L::kPieceList);
  ASSERT_EQ(list.size(), 1u);
  // Rotation 2 moves by (high x, -low z).
  EXPECT_EQ(world(list[0]), (Ints{-853 + 4 * 341 + 2, -170, 511 - 2 * 341 - 4}));
}

TEST_F(FloorPieces, MarkerPiecesFillTheirSlotsAndASeventhRepeatableOneIsReported) {
  park(4, 4, false);
  put_u32(L::kUniqueMarkerPieces, 50);
  put_u32(L::kUniqueMarkerPieces + 4, 51);
  put_u32(L::kRepeatMarkerPiece, 52);
  for (std::uint32_t id : {50u, 51u, 52u}) model(id, {1, 1, 1});
  stack_at(1, 2, {{50, 2}});
  stack_at(3, 0, {{-1, 0}, {51, 0}});
  for (int j = 0; j < 7; ++j) stack_at(j % 4, 1 + j / 4 * 2, {{52, 1}});
  for (int pass = 0; pass < 2; ++pass) {
    forget_calls();
    call(kPieceObjects, record);
    EXPECT_EQ(slot_words(0), (Words{1, 1, 2, 0, 1})) << pass;
    EXPECT_EQ(slot_words(1), (Words{1, 3, 0, 1, 3})) << pass;
    EXPECT_EQ(slot_words(2), (Words{1, 0, 1, 0, 0})) << pass;
    EXPECT_EQ(slot_words(7), (Words{1, 1, 3, 0, 0})) << pass;  // the sixth, in row order
    EXPECT_EQ(u32(record + L::kUsedMarkerSlots), 6u) << pass;
    EXPECT_EQ(assertions(), (Words{0x52AB54})) << pass;
    EXPECT_EQ(objects(L::kPieceList).size(), 9u) << pass;  // the seventh is still a piece
  }
}

TEST_F(FloorPieces, FloorBlocksBecomeObjectsOfOneLayerInTheFloorObjectMap) {
  park(4, 4, false);
  model(kSquare, {2, 2, 2});  // a floor block enters only its own layer
  model(40, {2, 1, 1, 0x02});
  stack_at(3, 0, {{40, 1}});
  call(kFloorTable, record);
  const std::uint32_t cells = u32(u32(record + L::kFloorMap));
  for (std::uint32_t i = 0; i < 20 * 16; i += 4) put_u32(cells + i, 0xDEAD0000u + i);  // stale words
  call(kFloorObjects, record);

  const Words list = objects(L::kFloorList);
  ASSERT_EQ(list.size(), 4u);
  const std::uint32_t square = list[0], pair = list[1];
  EXPECT_EQ(u32(square + G::kObjInModel), model_at(kSquare));
  EXPECT_EQ(place_bytes(pair), (Ints{2, 0, 0, 1, 1, 2, 3}));
  Words map;
  for (int z = 0; z < 2; ++z) {
    for (int x = 0; x < 4; ++x) map.push_back(map_at(L::kFloorMap, x, z, 0));
  }
  EXPECT_EQ(map, (Words{square, square, pair, 0, square, square, pair, 0}));
  EXPECT_EQ((Words{map_at(L::kFloorMap, 0, 0, 1), map_at(L::kFloorMap, 3, 3, 4)}), (Words{0, 0}));
  EXPECT_TRUE(objects(L::kPieceList).empty());
  EXPECT_TRUE(assertions().empty());

  // A block over another's cell is reported and takes the word; the old objects go.
  a.put<std::int16_t>(u32(u32(record + L::kFloorTable) + 4 * 3) + 16 * 1, kSingle);
  freed.clear();
  call(kFloorObjects, record);
  const Words again = objects(L::kFloorList);
  ASSERT_EQ(again.size(), 5u);
  EXPECT_EQ(freed, list);
  EXPECT_EQ(map_at(L::kFloorMap, 1, 3, 0), again[4]);
  EXPECT_EQ(assertions(), (Words{0x52ABC0}));
}

TEST_F(FloorPieces, PruningFreesRemovedPiecesAndShowsTheirNeighbours) {
  park(4, 4, false);
  const std::uint32_t info = block(G::kInfoBytes, 0);  // one face: one node a piece
  model(43, {1, 1, 1});
  put_u32(model_at(43) + G::kInInfos, info);
  for (int x = 0; x < 4; ++x) stack_at(x, 0, {{43, 0}});
  call(kPieceObjects, record);
  const Words list = objects(L::kPieceList);
  ASSERT_EQ(list.size(), 4u);
  const std::uint32_t taken = u32(G::kNodesTaken);
  std::vector<std::uint32_t> nodes;
  for (std::uint32_t o : list) nodes.push_back(u32(o + G::kObjFirstNode));
  for (std::uint32_t n : nodes) a.put<std::uint8_t>(n + G::kNodeVisible, 0);

  // The editor takes the first and the third piece away; their neighbours ask to be shown.
  EXPECT_EQ(call(kRemoveTop, record, 0, 0, 0, 0), 1u);
  EXPECT_EQ(call(kRemoveTop, record, 2, 0, 0, 0), 1u);
  freed.clear();
  call(kPrune, record);
  EXPECT_EQ(objects(L::kPieceList), (Words{list[1], list[3]}));
  EXPECT_EQ(freed, (Words{list[0], list[2]}));
  EXPECT_EQ(u32(G::kNodesTaken), taken - 2);
  EXPECT_EQ(a.get<std::int32_t>(nodes[0] + G::kNodeArea), G::kNodeFree);
  for (int i : {1, 3}) {
    EXPECT_EQ(a.get<std::uint8_t>(nodes[i] + G::kNodeVisible), 1) << i;
    EXPECT_EQ(a.get<std::int32_t>(nodes[i] + G::kNodeArea), G::kNodeTaken) << i;
    EXPECT_EQ(a.get<std::uint8_t>(list[i] + G::kObjShowNodes), 0) << i;
  }
  // A piece that asked for nothing is left alone.
  a.put<std::uint8_t>(nodes[1] + G::kNodeVisible, 0);
  call(kPrune, record);
  EXPECT_EQ(a.get<std::uint8_t>(nodes[1] + G::kNodeVisible), 0);
  EXPECT_EQ(objects(L::kPieceList).size(), 2u);
}

TEST_F(FloorPieces, NeighboursAreThePiecesOnTheFarRowAndColumnThatReachAboveTheLayer) {
  park(4, 4, false);
  model(43, {1, 1, 1, 0, 1});  // reach 1
  model(41, {2, 1, 1, 0, 1});
  model(45, {1, 1, 1, 0, 2});  // reach 2
  stack_at(0, 0, {{43, 0}});
  stack_at(1, 0, {{43, 0}});
  stack_at(0, 1, {{41, 0}});                   // 2 x 1 cells below both
  stack_at(3, 0, {{-1, 0}, {-1, 0}, {43, 0}});  // on layer 2
  stack_at(3, 1, {{45, 0}});                   // reaches layer 2, not above it
  stack_at(0, 2, {{41, 0}});                   // 2 x 1 cells below the wide piece
  call(kPieceObjects, record);
  call(kNeighbours, record);
  const Words list = objects(L::kPieceList);
  ASSERT_EQ(list.size(), 6u);
  const std::uint32_t left = list[0], right = list[1], raised = list[2], wide = list[3], low = list[4],
                      under = list[5];
  EXPECT_EQ(neighbours(left), (Words{wide, right}));  // far row first
  EXPECT_EQ(a.get<std::uint8_t>(left + G::kObjFarCount), 1);
  EXPECT_EQ(neighbours(right), (Words{wide}));  // the left piece is not listed back
  EXPECT_EQ(a.get<std::uint8_t>(right + G::kObjFarCount), 1);
  EXPECT_EQ(neighbours(wide), Words{under});  // each piece once, whatever it shares
  EXPECT_EQ(neighbours(raised), Words{});
  EXPECT_EQ(neighbours(low), Words{});
  EXPECT_EQ(neighbours(under), Words{});

  // The lists are rebuilt on every call.
  a.put<std::uint8_t>(low + G::kObjReach, 3);
  call(kNeighbours, record);
  EXPECT_EQ(neighbours(raised), Words{low});
  EXPECT_EQ(neighbours(left), (Words{wide, right}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(FloorPieces, AFootprintReachingBackPastTheGridLooksAtNoRowBeforeIt) {
  park(4, 4, false);
  model(49, {2, -1, 1, 0, 1});  // a depth of -1 rows: the far row is row -1
  stack_at(0, 0, {{49, 0}});
  call(kPieceObjects, record);
  // What a row -1 would hold: a piece that reaches above layer 0.
  const std::uint32_t stray = block(G::kPieceObjectBytes, 0);
  a.put<std::uint8_t>(stray + G::kObjReach, 1);
  const std::uint32_t row = block(20 * 4, 0);
  put_u32(row, stray);
  put_u32(u32(record + L::kPieceMap) - 4, row);
  call(kNeighbours, record);
  EXPECT_EQ(neighbours(objects(L::kPieceList).at(0)), Words{});
  EXPECT_TRUE(assertions().empty());
}

TEST_F(FloorPieces, ANeighbourListHoldsAtMost128Pieces) {
  park(30, 2, false);
  model(46, {30, 1, 1});
  model(43, {1, 1, 1, 0, 1});
  stack_at(0, 0, {{46, 0}});
  for (int x = 0; x < 30; ++x) stack_at(x, 1, std::vector<StackPiece>(5, {43, 0}));  // 150 pieces below it
  call(kPieceObjects, record);
  call(kNeighbours, record);
  const std::uint32_t wide = objects(L::kPieceList).at(0);
  EXPECT_EQ(a.get<std::uint8_t>(wide + G::kObjNeighbourCount), 128);
  EXPECT_EQ(a.get<std::uint8_t>(wide + G::kObjFarCount), 128);
  EXPECT_EQ(neighbours(wide).back(), piece_at(25, 1, 2));
  EXPECT_EQ(assertions(), Words(22, 0x52ABA4));
}

TEST_F(FloorPieces, A4x4PlayParkIsBuiltInTheFinalisationOrder) {
  constexpr std::uint32_t kGapObjects = 0x43B8D0, kStarts = 0x43BBF0;
  park(4, 4, true);
  put_u32(L::kStartPiece, 48);
  model(47, {2, 1, 1, 0x02});
  model(48, {1, 1, 1});
  stack_at(1, 1, {{47, 0}});
  stack_at(3, 3, {{48, 0}});
  lay_bytes(gap(0), {1, 3, 0, 0, 1, 3, 0, 2});  // from the piece to the start, along the columns
  a.put<std::uint8_t>(gap(0) + L::kParkGapState, 0);
  for (std::uint32_t routine : {kFloorTable, kPieceObjects, kPrune, kNeighbours, kFloorObjects, kGapObjects, kStarts}) {
    call(routine, record);
  }
  const Words pieces = objects(L::kPieceList);
  ASSERT_EQ(pieces.size(), 2u);
  // The floor around the piece: pairs above it, singles beside it, squares below.
  Ints kinds;
  for (std::uint32_t o : objects(L::kFloorList)) kinds.push_back(a.get<std::uint8_t>(u32(o + G::kObjInModel) + G::kInPiece));
  EXPECT_EQ(kinds, (Ints{kPair, kPair, kSingle, kSingle, kSquare, kSquare}));
  int floored = 0;
  for (int z = 0; z < 4; ++z) {
    for (int x = 0; x < 4; ++x) floored += map_at(L::kFloorMap, x, z, 0) != 0 ? 1 : 0;
  }
  EXPECT_EQ(floored, 14);
  EXPECT_EQ((Words{map_at(L::kFloorMap, 1, 1, 0), map_at(L::kFloorMap, 2, 1, 0)}), (Words{0, 0}));
  // The gap's members stand on the two pieces; the start lies on its cell.
  const std::uint32_t first = u32(record + L::kGapList);
  ASSERT_NE(first, 0u);
  EXPECT_EQ((Words{u32(first + L::kGapMemberPiece), u32(u32(first + L::kGapMemberNext) + L::kGapMemberPiece)}),
            (Words{pieces[0], pieces[1]}));
  const std::uint32_t start = u32(record + L::kStartList);
  ASSERT_NE(start, 0u);
  EXPECT_EQ((std::vector<std::int32_t>{a.get<std::int32_t>(start + L::kStartX), a.get<std::int32_t>(start + L::kStartZ)}),
            (std::vector<std::int32_t>{340, -340}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(FloorPieces, APieceIdWithoutAnInputModelOrAPieceWithoutRoomStopsTheGame) {
  park(2, 2, false);
  stack_at(1, 1, {{250, 0}});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.build_floor_table(record); }),
            "index 250 is past the end of the input models[250] in LevelGen_BuildFloorTable");
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.build_piece_objects(record); }),
            "index 250 is past the end of the input models[250] in LevelGen_BuildPieceObjects");
  stack_at(1, 1, {});
  refuse_sizes = {G::kPieceObjectBytes};
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.build_floor_objects(record); }),
            "the retail heap has no room for a 568-byte piece object in LevelGen_BuildGridPieceObjects");
}

}  // namespace
}  // namespace plankrun::testing

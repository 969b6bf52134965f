// Piece objects, output nodes and park lights, by retail address: the light
// setting and shading tables, the node pool with its cursor and budget, piece
// object construction, and the fog of a piece's object record.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

// Plants values in guest memory, calls routines by guest address and compares what they leave
// behind: memory, return values, freed blocks, logged calls and assertions. The pool tests run
// kInit first, because it makes the node pool that kAllocNode and kConstruct draw from and that
// kRelease hands nodes back to. A node's first word tells its state, -9999 when free and -8888
// when taken, while a cursor and a count of taken nodes are kept apart from the nodes. The tests
// of kSpare alone, kShow and kSetFog work on planted values and need no pool.
constexpr std::uint32_t kInit = 0x43FE00, kBuildTables = 0x43FF30, kCleanup = 0x440010, kAllocNode = 0x440060,
                        kSpare = 0x440170, kConstruct = 0x440190, kRelease = 0x440290, kShow = 0x4402D0,
                        kSetFog = 0x441050;
// Guest addresses where the piece object test lays out a model and its data by hand; the model's
// kInData word ties the two together.
constexpr std::uint32_t kModel = 0x21000000, kData = 0x22000000;

// Each test starts from theme 1, size 2 and a grid of 16 by 16 cells of 340 units. The light
// positions expected below rest on these numbers: the middle of the grid is at cell 8.
class OutNodes : public ParkArena {
 protected:
  OutNodes() {
    put_u32(L::kTheme, 1);
    put_u32(L::kSizeIndex, 2);
    put_u32(L::kGridWidth, 16);
    put_u32(L::kGridHeight, 16);
    put_u32(L::kCellSize, 340);
  }
  // The light table row of theme 1, size 2.
  std::uint32_t light_row(std::uint8_t count, int slope, int strength, int falloff,
                          const std::vector<std::array<std::uint8_t, 2>>& cells) {
    // Rows are 32 bytes long, and theme 1 with size 2 selects row 7. The cell pairs start at
    // offset 16, which leaves room for (32 - 16) / 2 = 8 lights; more cells would run into the
    // next row.
    const std::uint32_t row = L::kLightTable + 32 * 7;
    a.put<std::uint8_t>(row, count);
    a.put_i32s(row + 4, {slope, strength, falloff});
    for (std::size_t i = 0; i < cells.size(); ++i) {
      a.put<std::uint8_t>(row + 16 + 2 * i, cells[i][0]);
      a.put<std::uint8_t>(row + 17 + 2 * i, cells[i][1]);
    }
    return row;
  }
  std::uint32_t pool() const { return u32(L::kNodePoolWord); }
  // The table's address is read from the word at the time of the call, so this sees the current
  // table even after a rebuild has replaced it.
  std::vector<int> table(std::uint32_t word, int count) const {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(a.get<std::uint8_t>(u32(word) + i));
    return out;
  }
  // A piece object whose node list holds the nodes given.
  std::uint32_t piece_with(const std::vector<std::uint32_t>& nodes) {
    const std::uint32_t piece = block(L::kPieceObjectBytes);
    // The object points at the first node and each node at the one after it. The last node's next
    // word is not written, so it must already be 0 for the list to end there.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      put_u32(i == 0 ? piece + L::kObjFirstNode : nodes[i - 1] + L::kNodeNext, nodes[i]);
    }
    return piece;
  }
};

TEST_F(OutNodes, InitialisingLaysTheParkLightsTheTablesAndAFreePool) {
  light_row(2, 100, 55, 10, {{3, 4}, {0, 15}});
  call(kInit);
  EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{0x52AF9C}}));
  EXPECT_EQ(u32(L::kLightCount), 2u);
  EXPECT_EQ(a.i32(L::kShadeSlope), 100);
  EXPECT_EQ(a.i32(L::kLightStrength), 55);
  EXPECT_EQ(a.i32(L::kFalloffScale), 10);
  // Cell 3 gives x = (3 - 8) * 340 = -1700, while z runs the other way: cell 4 gives (8 - 4) * 340
  // = 1360. The height is -1000 for both lights.
  EXPECT_EQ(a.i32s(L::kLightPositions, 6), (std::vector<int>{-1700, -1000, 1360, -2720, -1000, -2380}));
  EXPECT_EQ(a.i32s(L::kLightDirections, 6), (std::vector<int>{0, 4096, 0, 0, 4096, 0}));
  // The last block is the pool: 2240 nodes of 16 bytes make 35840.
  EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{
                                  {1024, 1, 1, 0}, {256, 1, 1, 0}, {35840, 0, 1, 0}}));
  const std::vector<int> falloff = table(L::kFalloffTableWord, 1024), shade = table(L::kShadeTableWord, 256);
  // A falloff scale of 10 gives an even ramp, (261888 - 256 * (1023 - i)) / 1024 = i / 4, and a
  // slope of 100 maps each shade to itself.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(falloff[i], i / 4) << i;
  for (int j = 0; j < 256; ++j) ASSERT_EQ(shade[j], j) << j;
  // The fill has to reach all 2240 nodes, since kAllocNode tells a free node by this word.
  for (std::uint32_t k = 0; k < 2240; ++k) ASSERT_EQ(a.i32(pool() + 16 * k), -9999) << k;
  EXPECT_EQ(u32(L::kNodeCursor), 0u);
  EXPECT_EQ(u32(L::kNodesTaken), 0u);
  EXPECT_EQ(call(kSpare), 2200u);
}

TEST_F(OutNodes, AtMostEightLightsAreTakenAndNoneLeavesTheLightsAsTheyAre) {
  // The row claims 12 lights but has cells for only eight, so the count must be cut or the reading
  // would go on past the row.
  light_row(12, 100, 0, 10, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
  put_u32(0x5613B0, 0x77);  // the word after the eighth light
  call(kInit);
  EXPECT_EQ(u32(L::kLightCount), 8u);
  EXPECT_EQ(a.i32(L::kLightPositions + 12 * 7), (1 - 8) * 340);
  EXPECT_EQ(u32(0x5613B0), 0x77u);
  // A marker in the first light's x shows whether a run with a count of 0 writes any position
  // there.
  put_u32(L::kLightPositions, 0x1234);
  light_row(0, 0, 0, 20, {});
  call(kInit);
  EXPECT_EQ(u32(L::kLightPositions), 0x1234u);
  EXPECT_EQ(table(L::kShadeTableWord, 256), std::vector<int>(256, 128));  // slope 0
  const std::vector<int> falloff = table(L::kFalloffTableWord, 1024);
  EXPECT_EQ(falloff[0], 0);       // 261888 - 256 * 2046 is negative
  EXPECT_EQ(falloff[1023], 255);  // 261888 / 1024 for any scale
  // At scale 20 this is (261888 - 256 * 1022) / 1024 = 256 / 1024, a positive value that truncates
  // to 0, unlike entry 0, whose negative value is raised to 0.
  EXPECT_EQ(falloff[512], 0);
  EXPECT_EQ(falloff[1000], 244);  // (261888 - 256 * 46) / 1024
}

TEST_F(OutNodes, RebuildingAndCleaningUpHandTheTablesBack) {
  light_row(0, 100, 0, 10, {});
  call(kInit);
  const std::uint32_t falloff = u32(L::kFalloffTableWord), shade = u32(L::kShadeTableWord), nodes = pool();
  call(kBuildTables);
  // The exact list shows that a rebuild gives back both old tables and leaves the node pool alone.
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{falloff, shade}));
  freed.clear();
  // The rebuild has put new addresses in both words, so they are read again before the cleanup is
  // checked against them.
  const std::uint32_t falloff2 = u32(L::kFalloffTableWord), shade2 = u32(L::kShadeTableWord);
  call(kCleanup);
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{falloff2, shade2, nodes}));
  EXPECT_EQ(u32(L::kFalloffTableWord), 0u);
  EXPECT_EQ(u32(L::kShadeTableWord), 0u);
  EXPECT_EQ(pool(), 0u);
}

TEST_F(OutNodes, NodesComeFromTheCursorAndFreedNodesWaitForItToWrap) {
  light_row(0, 100, 0, 10, {});
  call(kInit);
  const std::uint32_t n0 = call(kAllocNode), n1 = call(kAllocNode);
  EXPECT_EQ(n0, pool());
  EXPECT_EQ(n1, pool() + 16);
  EXPECT_EQ(a.i32(n0), -8888);
  EXPECT_EQ(a.get<std::uint8_t>(n0 + L::kNodeVisible), 1);
  EXPECT_EQ(a.get<std::uint8_t>(n0 + L::kNodeFacing), 255);
  EXPECT_EQ(u32(n0 + L::kNodeInfo), 0u);
  EXPECT_EQ(u32(n0 + L::kNodeNext), 0u);
  EXPECT_EQ(u32(L::kNodesTaken), 2u);
  const std::uint32_t piece = piece_with({n0});
  call_member(kRelease, piece);
  EXPECT_EQ(a.i32(n0), -9999);
  EXPECT_EQ(u32(piece + L::kObjFirstNode), 0u);
  EXPECT_EQ(u32(L::kNodesTaken), 1u);
  // The released n0 is not handed out at once: the cursor stands at 2, so the next node is the
  // third.
  EXPECT_EQ(call(kAllocNode), pool() + 32);
  // From the last slot the cursor goes back to 0, where n0 has been free since its release. The
  // wrap must happen as the cursor is stored, because a stored 2240 is refused as an index.
  put_u32(L::kNodeCursor, 2239);
  EXPECT_EQ(call(kAllocNode), pool() + 16 * 2239);
  EXPECT_EQ(call(kAllocNode), n0);
  EXPECT_EQ(u32(L::kNodeCursor), 1u);
}

TEST_F(OutNodes, TheSpareCountKeepsFortyNodesInReserve) {
  struct Case {
    std::uint32_t taken;
    std::int32_t spare;
  };
  // The spare count is 2240 - 40 - taken, so 100 taken leaves 2100. Once the reserve is touched it
  // stays at 0 up to 2239, but a completely full pool answers -40.
  for (const Case& c : std::vector<Case>{{100, 2100}, {2199, 1}, {2200, 0}, {2201, 0}, {2210, 0}, {2239, 0}, {2240, -40}}) {
    put_u32(L::kNodesTaken, c.taken);
    // The call returns an unsigned word; without the cast, -40 would be compared as a huge
    // positive number.
    EXPECT_EQ(static_cast<std::int32_t>(call(kSpare)), c.spare) << c.taken;
  }
}

TEST_F(OutNodes, AnExhaustedPoolStopsTheGameInsteadOfGivingANodeTwice) {
  light_row(0, 100, 0, 10, {});
  call(kInit);
  // The nodes are marked by hand and kNodesTaken stays 0, so the failure has to come from looking
  // at the nodes and not from the count.
  for (std::uint32_t k = 0; k < 2240; ++k) a.put<std::int32_t>(pool() + 16 * k, -8888);
  // Called through the kit, the failure can be caught and its text read. Called by address, it
  // ends the process with code 229, which is why that check needs EXPECT_EXIT.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.node_alloc(); }),
            "the output node pool has no free node of its 2240 in EditorOutModel_AllocNode");
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52AFCC});
  EXPECT_EXIT(call(kAllocNode), ::testing::ExitedWithCode(229), "FATAL in native EditorOutModel_AllocNode");
  forget_calls();
  put_u32(L::kNodePoolWord, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.node_alloc(); }),
            "the output node pool is not set up in EditorOutModel_AllocNode");
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52AFDC});
}

TEST_F(OutNodes, ACursorOutsideThePoolIsAnIndexFault) {
  light_row(0, 100, 0, 10, {});
  call(kInit);
  put_u32(L::kNodeCursor, 2240);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.node_alloc(); }),
            "index 2240 is past the end of the output node pool[2240] in EditorOutModel_AllocNode");
  // The index is refused before the count is raised, so the failed call leaves the count as it
  // was.
  EXPECT_EQ(u32(L::kNodesTaken), 0u);
}

TEST_F(OutNodes, APieceObjectTakesOneNodePerModelInfoInOrder) {
  light_row(0, 100, 0, 10, {});
  call(kInit);
  const std::uint32_t info0 = block(L::kInfoBytes), info1 = block(L::kInfoBytes);
  put_u32(info0 + L::kInfoNext, info1);
  put_u32(kModel + L::kInInfos, info0);
  put_u32(kModel + L::kInData, kData);
  a.put<std::uint8_t>(kModel + L::kInPiece, 77);
  a.put<std::uint8_t>(kModel + L::kInCeiling, 3);
  a.put_i16s(kData + 2, {5, 6, 7});
  put_u32(0x561178, 77);  // a layer piece
  // The 0xCD fill makes unwritten bytes stand out, so each 0 expected below proves that the
  // constructor wrote it.
  const std::uint32_t piece = block(L::kPieceObjectBytes, 0xCD);
  EXPECT_EQ(call_member(kConstruct, piece, kModel, 0xDEAD), piece);
  EXPECT_EQ(u32(piece + L::kObjInModel), kModel);
  EXPECT_EQ(a.i16s(piece + L::kObjVertices, 3), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(a.bytes(piece + L::kObjNeighbours, 64), std::string(64, '\0'));
  EXPECT_EQ(a.get<std::uint8_t>(piece + L::kObjNeighbours + 64), 0xCD);  // only the first 16 neighbours are cleared
  const std::uint32_t n0 = u32(piece + L::kObjFirstNode);
  EXPECT_EQ(n0, pool());
  EXPECT_EQ(u32(n0 + L::kNodeInfo), info0);
  const std::uint32_t n1 = u32(n0 + L::kNodeNext);
  EXPECT_EQ(n1, pool() + 16);
  EXPECT_EQ(u32(n1 + L::kNodeInfo), info1);
  EXPECT_EQ(u32(n1 + L::kNodeNext), 0u);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> bytes = {
      {L::kObjRemove, 0}, {L::kObjState, 1}, {L::kObjShowNodes, 0}, {L::kObjReach, 3}, {L::kObjLayerPiece, 1}};
  for (const auto& [field, value] : bytes) EXPECT_EQ(a.get<std::uint8_t>(piece + field), value) << field;
  for (const std::uint32_t field : {L::kObjModelData, L::kObjNext, L::kObjGapMember}) EXPECT_EQ(u32(piece + field), 0u) << field;
  EXPECT_TRUE(assertions().empty());
  // Without model infos no node is taken; a reach with bit 7 is reported.
  put_u32(kModel + L::kInInfos, 0);
  a.put<std::uint8_t>(kModel + L::kInCeiling, 0x80);
  const std::uint32_t bare = block(L::kPieceObjectBytes, 0xCD);
  call_member(kConstruct, bare, kModel, 0);
  EXPECT_EQ(u32(bare + L::kObjFirstNode), 0u);
  EXPECT_EQ(u32(L::kNodesTaken), 2u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52AFFC});
}

TEST_F(OutNodes, ShowingNodesMakesThemVisibleAgainAndKeepsTheirFacing) {
  const std::uint32_t n0 = block(16), n1 = block(16);
  // The nodes start hidden, with a first word that is neither marker. Facing 2 must survive, where
  // a newly allocated node would have 255.
  for (const std::uint32_t n : {n0, n1}) {
    a.put<std::int32_t>(n, 1234);
    a.put<std::uint8_t>(n + L::kNodeVisible, 0);
    a.put<std::uint8_t>(n + L::kNodeFacing, 2);
  }
  call_member(kShow, piece_with({n0, n1}));
  for (const std::uint32_t n : {n0, n1}) {
    EXPECT_EQ(a.i32(n), -8888);
    EXPECT_EQ(a.get<std::uint8_t>(n + L::kNodeVisible), 1);
    EXPECT_EQ(a.get<std::uint8_t>(n + L::kNodeFacing), 2);
  }
}

TEST_F(OutNodes, FogWritesTheLevelIntoThePiecesObjectRecord) {
  struct Case {
    std::uint32_t on;
    std::int32_t level;
    int flag;
    std::vector<int> bytes;
  };
  // The first two bytes are a quarter of the level, truncated (127 / 4 = 31), and the third is the
  // level itself. Level 0 still sets the flag. In the last case the low byte of 0x100 is 0, which
  // counts as off and clears both flag and bytes.
  for (const Case& c : std::vector<Case>{{1, 127, 1024, {31, 31, 127, 0}},
                                         {1, 128, 1024, {32, 32, 128, 0}},
                                         {1, 0, 1024, {0, 0, 0, 0}},
                                         {0x100, 127, 0, {0, 0, 0, 0}}}) {
    const std::uint32_t object = block(76, 0xCD), piece = block(L::kPieceObjectBytes);
    put_u32(piece + L::kObjPsxObject, object);
    call_member(kSetFog, piece, c.on, static_cast<std::uint32_t>(c.level));
    EXPECT_EQ(a.i16(object + 4), c.flag) << c.level;
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(a.get<std::uint8_t>(object + 36 + i));
    EXPECT_EQ(got, c.bytes) << c.level;
  }
}

}  // namespace
}  // namespace plankrun::testing

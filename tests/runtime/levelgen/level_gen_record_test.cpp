// The level generator record's lifecycle, by retail address: initialisation,
// its maps, the release of its lists, the park's static data, the size
// switch, the unloading of models and of the park's region, and the
// tear-down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;

// Runs the level generator's routines by address against a record laid in arena memory, then
// checks the record's words, the heap requests, the order of freed blocks, the reported assertions
// and the engine calls. The fixture sets a 4 x 3 park before anything is initialised, because the
// maps are sized from it. Most tests first go through constructed(), which runs the initialiser
// and drops what it logged, so that later checks see the routine under test alone. Tests that
// touch the editor's cells or gap records also need editor_maps(). State is split between the
// record, read through field(), and words at fixed addresses, read through u32().
constexpr std::uint32_t kInitialize = 0x4397D0, kDestruct = 0x439900, kInitStatics = 0x4399A0,
                        kUnloadModels = 0x439E10, kClearSource = 0x439ED0, kAllocMaps = 0x439EF0, kFreeMaps = 0x43A100,
                        kResize = 0x43A240, kReleasePieces = 0x43AA30, kFreeFloorPieces = 0x43B3C0,
                        kFreeGaps = 0x43B880, kFreeStarts = 0x43BBA0, kUnloadOutPsx = 0x43BF80;
constexpr std::uint32_t kAllocNode = 0x440060;
// A region handle with nothing loaded. Zero is a usable region index, so a test for "loaded" must
// compare with this value and not with 0.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

class LevelGenRecord : public ParkArena {
 protected:
  LevelGenRecord() {
    // These words must be in place before kInitialize runs: 3 rows and 4 columns decide the size
    // of its map allocations.
    put_u32(L::kGridWidth, 4);
    put_u32(L::kGridHeight, 3);
    record = block(L::kRecordBytes);
  }
  // Both logs are emptied after initialising, so a test's expected frees and calls start from
  // nothing. Pass 0 for an editing build, 1 for play.
  std::uint32_t constructed(std::uint32_t play = 1) {
    call(kInitialize, record, play);
    forget_calls();
    freed.clear();
    return record;
  }
  // The editor's maps: a row table whose first word is the cell block, and the gap records.
  void editor_maps() {
    // Room for 60 row pointers, 900 cells of 16 bytes and 10 gap records of 44 bytes. The 0xCD
    // filling makes a byte that a routine left alone recognisable.
    rows = block(240);
    cells = block(14400, 0xCD);
    gaps = block(440, 0xCD);
    put_u32(rows, cells);
    put_u32(L::kEditorRows, rows);
    put_u32(L::kEditorGaps, gaps);
  }
  // The offset counts from the record. Names such as kParkRegion or kGridWidth are addresses
  // themselves and go to u32() directly.
  std::uint32_t field(std::uint32_t offset) const { return u32(record + offset); }

  // Arena addresses, not host pointers. The last three stay 0 until editor_maps() runs.
  std::uint32_t record = 0, rows = 0, cells = 0, gaps = 0;
};

TEST(LevelGenNatives, EveryRoutineAnswersAtItsRetailAddress) {
  // The last number of a row agrees with the number of arguments the tests below pass, for example
  // two for kInitialize (record and play).
  expect_native_rows({{0x4397D0, "LevelGen_Initialize", 0, 2},
                      {0x439900, "LevelGen_Destruct", 0, 1},
                      {0x4399A0, "LevelGen_InitStatics", 0, 1},
                      {0x43A240, "LevelGen_Resize", 0, 2},
                      {0x43BF80, "LevelGen_UnloadOutPsx", 0, 1}});
}

TEST_F(LevelGenRecord, InitialisingLeavesNoRegionsEmptyListsAndFreshMaps) {
  // Stale values are planted first, so the zeros found afterwards must have been written by the
  // initialiser and were not there by chance.
  put_u32(record + L::kPolygons, 0x1234);
  put_u32(record + L::kHalfPlacedGap, 0x99);
  a.put<std::uint8_t>(record + L::kMarkerSlots + 20 * 7, 1);
  // The play argument carries a bit above its low byte; the flag byte must still read 1.
  EXPECT_EQ(call(kInitialize, record, 0x101), record);
  EXPECT_EQ(a.get<std::uint8_t>(record + L::kPlayBuild), 1);
  EXPECT_EQ(field(L::kSourceRegion), kMinusOne);
  EXPECT_EQ(field(L::kWorldRegion), kMinusOne);
  // Unlike the source and world handles, this one starts at 0 and not at minus one.
  EXPECT_EQ(field(L::kLightsRegion), 0u);
  EXPECT_EQ(u32(L::kParkRegion), kMinusOne);
  EXPECT_EQ(field(L::kUnusedWord), 800u);
  EXPECT_EQ(field(L::kFlashStep), 16u);
  for (const std::uint32_t list : {L::kPolygons, L::kPieceList, L::kFloorList, L::kGapList, L::kStartList,
                                   L::kHalfPlacedGap, L::kUsedMarkerSlots, L::kFlashLevel}) {
    EXPECT_EQ(field(list), 0u) << list;
  }
  EXPECT_EQ(a.get<std::uint8_t>(record + L::kMarkerSlots + 20 * 7), 0);
  // Three maps for 4 x 3 cells, then the node pool and its tables.
  EXPECT_EQ(args_of("alloc"), (Calls{{12, 0, 1, 0}, {192, 0, 1, 0}, {12, 0, 1, 0}, {240, 0, 1, 0}, {12, 0, 1, 0},
                                     {240, 0, 1, 0}, {1024, 1, 1, 0}, {256, 1, 1, 0}, {35840, 0, 1, 0}}));
  // A map is a table of row pointers, here 3 x 4 = 12 bytes, plus one cell block: 12 cells of 16
  // bytes make the floor table's 192, and 12 of 20 bytes make 240 for the other two. The first row
  // pointer is therefore the block itself, and row 2 lies 2 x 4 x 20 = 160 bytes into it.
  const std::uint32_t piece_rows = field(L::kPieceMap);
  EXPECT_EQ(u32(piece_rows + 8), u32(piece_rows) + 2 * 4 * 20);
  EXPECT_EQ(a.bytes(u32(piece_rows), 240), std::string(240, '\0'));  // the piece map's cells are cleared
  EXPECT_EQ(u32(u32(field(L::kFloorTable)) + 4), 0xCDCDCDCDu);       // the floor table's are not
  EXPECT_TRUE(assertions().empty());
}

TEST_F(LevelGenRecord, MapsAllocatedTwiceAreReportedAndFreedMapsAreGone) {
  constructed();
  const std::uint32_t old_floor = field(L::kFloorTable);
  // Allocating over live maps reports one assertion for each of the three and still goes on to
  // allocate. The earlier blocks are not freed by this call.
  call(kAllocMaps, record);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52AA7C, 0x52AA5C, 0x52AA3C}));
  EXPECT_NE(field(L::kFloorTable), old_floor);
  EXPECT_TRUE(freed.empty());
  // The addresses are kept here because freeing zeroes the record's words.
  const std::vector<std::uint32_t> maps = {field(L::kFloorTable), field(L::kPieceMap), field(L::kFloorMap)};
  forget_calls();
  call(kFreeMaps, record);
  // The cell block goes before its row table, since its address is found in the table's first
  // word.
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{u32(maps[0]), maps[0], u32(maps[1]), maps[1], u32(maps[2]), maps[2]}));
  EXPECT_EQ(field(L::kFloorTable), 0u);
  EXPECT_EQ(field(L::kPieceMap), 0u);
  EXPECT_EQ(field(L::kFloorMap), 0u);
  // With the words already zero, a second call reports the three maps and frees nothing, so the
  // count stays at six.
  call(kFreeMaps, record);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52AAD0, 0x52AAB4, 0x52AA98}));
  EXPECT_EQ(freed.size(), 6u);
}

TEST_F(LevelGenRecord, AMapWithoutRoomStopsTheGame) {
  // The 12-byte and 192-byte requests succeed, so the first refusal falls on the piece map: 3 rows
  // x 4 cells x 20 bytes.
  refuse_sizes = {240};
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.construct(record, 1); }),
            "the retail heap has no room for a 240-byte piece map in LevelGen_AllocMaps");
}

TEST_F(LevelGenRecord, ReleasingListsFreesTheirRecordsAndUnlinksWhatPointsAtThem) {
  constructed();
  // Two piece objects holding three nodes, a piece map cell and marker slots in use.
  std::vector<std::uint32_t> pieces;
  for (int i = 0; i < 2; ++i) pieces.push_back(block(G::kPieceObjectBytes));
  put_u32(record + L::kPieceList, pieces[0]);
  put_u32(pieces[0] + L::kPieceObjectNext, pieces[1]);
  // The nodes come from the real allocator, so that the pool's count of taken nodes has something
  // to bring back to 0.
  const std::uint32_t n0 = call(kAllocNode), n1 = call(kAllocNode), n2 = call(kAllocNode);
  put_u32(pieces[0] + G::kObjFirstNode, n0);
  put_u32(n0 + G::kNodeNext, n1);
  put_u32(pieces[1] + G::kObjFirstNode, n2);
  // Row 1, column 3: the second row pointer, three 20-byte cells along, and the word at offset 8
  // that refers to a piece object.
  put_u32(u32(field(L::kPieceMap) + 4) + 20 * 3 + 8, pieces[1]);
  a.put<std::uint8_t>(record + L::kMarkerSlots + 20 * 2, 1);
  put_u32(record + L::kUsedMarkerSlots, 3);
  call(kReleasePieces, record);
  // The two piece objects are the heap blocks freed, in list order. Their nodes return to the
  // pool, where -9999 in the first word marks a released one.
  EXPECT_EQ(freed, pieces);
  EXPECT_EQ(u32(G::kNodesTaken), 0u);
  EXPECT_EQ(a.i32(n1), -9999);
  EXPECT_EQ(field(L::kPieceList), 0u);
  EXPECT_EQ(u32(u32(field(L::kPieceMap) + 4) + 20 * 3 + 8), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(record + L::kMarkerSlots + 20 * 2), 0);
  EXPECT_EQ(field(L::kUsedMarkerSlots), 0u);
  // Floor pieces: the floor object map keeps its contents.
  freed.clear();
  const std::uint32_t floor = block(G::kPieceObjectBytes);
  put_u32(record + L::kFloorList, floor);
  put_u32(u32(field(L::kFloorMap)), floor);
  call(kFreeFloorPieces, record);
  EXPECT_EQ(freed, std::vector<std::uint32_t>{floor});
  EXPECT_EQ(field(L::kFloorList), 0u);
  // The cell still holds the address of the freed object, so this map must not be followed again
  // until it has been refilled.
  EXPECT_EQ(u32(u32(field(L::kFloorMap))), floor);
  // Gap members: the pieces they stand on forget them.
  freed.clear();
  const std::uint32_t on = block(G::kPieceObjectBytes), g0 = block(88), g1 = block(88);
  put_u32(record + L::kGapList, g0);
  put_u32(g0 + L::kGapMemberNext, g1);
  put_u32(g0 + L::kGapMemberPiece, on);
  put_u32(g1 + L::kGapMemberPiece, on);
  // Both members stand on the same piece while its word names the second. Whichever member is
  // released first, the word must end as 0.
  put_u32(on + L::kPieceObjectGap, g1);
  call(kFreeGaps, record);
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{g0, g1}));
  EXPECT_EQ(u32(on + L::kPieceObjectGap), 0u);
  EXPECT_EQ(field(L::kGapList), 0u);
  // Start records.
  freed.clear();
  const std::uint32_t s0 = block(28), s1 = block(28);
  put_u32(record + L::kStartList, s0);
  put_u32(s0 + L::kStartNext, s1);
  call(kFreeStarts, record);
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{s0, s1}));
  EXPECT_EQ(field(L::kStartList), 0u);
}

TEST_F(LevelGenRecord, AGapMemberWithoutItsPieceIsFreedWithoutAWriteThroughZero) {
  constructed();
  // With a piece address of 0, an unguarded write would land at 0 plus this offset, so the marker
  // sits exactly there.
  a.put<std::uint32_t>(L::kPieceObjectGap, 0xEEEEEEEE);
  const std::uint32_t lone = block(88);
  put_u32(record + L::kGapList, lone);
  put_u32(lone + L::kGapMemberPiece, 0);
  call(kFreeGaps, record);
  EXPECT_EQ(freed, std::vector<std::uint32_t>{lone});
  EXPECT_EQ(u32(L::kPieceObjectGap), 0xEEEEEEEEu);
  EXPECT_EQ(field(L::kGapList), 0u);
}

TEST_F(LevelGenRecord, UnloadingTakesAtMostTheRecordsTwoHundredAndFiftyInputModels) {
  constructed(0);
  // The word after the last slot's polygon list, as a 251st model would have it.
  const std::uint32_t last = block(G::kListBytes), past = block(G::kListBytes);
  put_u32(record + L::kInputModels + 36 * 249 + G::kInPolygons, last);
  put_u32(record + L::kInputModels + 36 * 250 + G::kInPolygons, past);
  // The count claims one model more than the record has slots. Slots are 36 bytes and run from 0
  // to 249, so the loop must stop at 250 whatever the count says.
  put_u32(record + L::kInputModelCount, 251);
  call(kUnloadModels, record);
  EXPECT_EQ(freed, std::vector<std::uint32_t>{last});
  EXPECT_EQ(u32(record + L::kInputModels + 36 * 250 + G::kInPolygons), past);
}

TEST_F(LevelGenRecord, AParkRegionPastTheRegionRecordsIsAnIndexFault) {
  // There are 20 region records, 0 to 19, which makes 20 the first index refused. The check comes
  // before any free or engine call.
  put_u32(L::kParkRegion, 20);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.unload_out_psx(1); }),
            "index 20 is past the end of the region records[20] in LevelGen_UnloadOutPsx");
  EXPECT_TRUE(freed.empty());
  EXPECT_TRUE(engine_calls(L::kClearRegion).empty());
}

TEST_F(LevelGenRecord, StaticDataLaysTheGridRowsAndAResetEmptiesThePark) {
  editor_maps();
  // Argument 0 sets up the row pointers and shared words but keeps the park; argument 1 also
  // resets cells, gaps and scores.
  call(kInitStatics, 0);
  // A row is 4 cells x 16 bytes = 64 bytes, counted from the cell block that the table's first
  // word named.
  EXPECT_EQ(a.i32s(rows, 3), (std::vector<int>{static_cast<int>(cells), static_cast<int>(cells + 64),
                                               static_cast<int>(cells + 128)}));
  EXPECT_EQ(u32(L::kGridRows), rows);
  EXPECT_EQ(u32(L::kGapRecords), gaps);
  EXPECT_EQ(u32(L::kCellSize), 340u);
  EXPECT_EQ(u32(L::kHeightStep), 170u);
  EXPECT_EQ(u32(L::kParkRegion), kMinusOne);
  EXPECT_EQ(u32(cells), 0xCDCDCDCDu);  // the cells, gaps and scores keep their contents
  EXPECT_EQ(a.get<std::uint8_t>(gaps + 12), 0xCD);
  EXPECT_TRUE(assertions().empty());
  call(kInitStatics, 1);
  for (std::uint32_t c = 0; c < 12; ++c) {
    // An empty cell is five 16-bit ids of -1, five zero bytes and a final 1, which makes 16 bytes.
    ASSERT_EQ(a.i16s(cells + 16 * c, 5), std::vector<int>(5, -1)) << c;
    ASSERT_EQ(a.bytes(cells + 16 * c + 10, 6), std::string(5, '\0') + "\x01") << c;
  }
  EXPECT_EQ(a.get<std::uint8_t>(cells + 16 * 12), 0xCD);  // past the 4 x 3 park
  for (std::uint32_t n = 0; n < 10; ++n) {
    const std::uint32_t gap = gaps + 44 * n;
    // 128 is the state of a free gap slot.
    EXPECT_EQ(a.get<std::uint8_t>(gap + L::kParkGapState), 128);
    EXPECT_EQ(a.memory.cstring(gap + L::kParkGapName, 27), "Gap " + std::to_string(n + 1));
    EXPECT_EQ(u32(gap + L::kParkGapValue), 0u);
  }
  // The tenth record shows the two-digit name. The byte after its NUL is still 0xCD, so the name
  // is written without padding.
  EXPECT_EQ(a.bytes(gaps + 44 * 9 + 13, 8), std::string("Gap 10\0\xCD", 8));
  for (std::uint32_t k = 0; k < 8; ++k) EXPECT_EQ(a.bytes(L::kHighScores + 8 * k, 8), std::string("AAA\0\0\0\0\0", 8));
}

TEST_F(LevelGenRecord, StaticDataWithoutTheEditorsMapsIsReportedAndWritesNothingThroughThem) {
  // Guest 0 taken for the row table or the gap records would be written over.
  const std::string marker(L::kParkGapBytes * L::kParkGaps, '\xEE');
  a.put_text(0, marker);
  call(kInitStatics, 1);
  // One report for the missing row table and one for the missing gap records. The high scores have
  // a fixed address, so they are reset all the same.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52A9A0, 0x52A97C}));
  EXPECT_EQ(a.bytes(0, marker.size()), marker);
  EXPECT_EQ(a.bytes(L::kHighScores, 4), std::string("AAA\0", 4));
}

TEST_F(LevelGenRecord, ResizingTakesTheSizeRowAndReallocatesTheMaps) {
  constructed();
  editor_maps();
  // Size rows are two words, width then height, so index 2 lies 16 bytes into the table.
  a.put_i32s(L::kSizeTable + 16, {5, 4});
  call(kResize, record, 2);
  // Three maps, each a cell block and a row table.
  EXPECT_EQ(freed.size(), 6u);
  EXPECT_EQ(u32(L::kSizeIndex), 2u);
  EXPECT_EQ(u32(L::kGridWidth), 5u);
  EXPECT_EQ(u32(L::kGridHeight), 4u);
  EXPECT_EQ(args_of("alloc"),
            (Calls{{16, 0, 1, 0}, {320, 0, 1, 0}, {16, 0, 1, 0}, {400, 0, 1, 0}, {16, 0, 1, 0}, {400, 0, 1, 0}}));
  // Rows now take 5 x 16 = 80 bytes, so the fourth begins at 240. The editor's table is laid out
  // again for the new width, which is why editor_maps() has to come first.
  EXPECT_EQ(u32(rows + 12), cells + 3 * 80);
  EXPECT_EQ(a.get<std::uint8_t>(cells + 16 * 19 + 15), 1);  // the last of 20 cells was reset
}

TEST_F(LevelGenRecord, UnloadingModelsClearsTheRegionsAndTheInputModelsInUse) {
  constructed(0);
  std::vector<std::uint32_t> lists;
  for (std::uint32_t k = 0; k < 3; ++k) {
    lists.push_back(block(G::kListBytes));
    put_u32(record + L::kInputModels + 36 * k + G::kInPolygons, lists.back());
  }
  // Three slots hold a list but the count is 2, so the third list must survive.
  put_u32(record + L::kInputModelCount, 2);
  put_u32(record + L::kSourceRegion, 5);
  put_u32(record + L::kWorldRegion, 6);
  put_u32(record + L::kLightsRegion, 7);
  call(kUnloadModels, record);
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{lists[0], lists[1]}));
  EXPECT_EQ(u32(record + L::kInputModels + 72 + G::kInPolygons), lists[2]);
  std::vector<std::string> engine;
  // Only the engine calls matter here; the log also holds other calls.
  for (const std::string& name : call_names()) {
    if (name.starts_with("engine_")) engine.push_back(name);
  }
  EXPECT_EQ(engine, (std::vector<std::string>{"engine_004b3270", "engine_004b3270", "engine_004b3270", "engine_004b2440",
                                              "engine_004b2390", "engine_0048a420", "engine_00489490"}));
  EXPECT_EQ(engine_calls(L::kClearNamedRegion),
            (Calls{{record + L::kSourceName}, {record + L::kWorldName}, {record + L::kLightsName}}));
  for (const std::uint32_t handle : {L::kSourceRegion, L::kWorldRegion, L::kLightsRegion}) EXPECT_EQ(field(handle), kMinusOne);
  // Built for play: no empty region call; regions not loaded: no clearing.
  forget_calls();
  a.put<std::uint8_t>(record + L::kPlayBuild, 1);
  call(kUnloadModels, record);
  EXPECT_TRUE(engine_calls(L::kClearNamedRegion).empty());
  EXPECT_TRUE(engine_calls(L::kPsxNothing).empty());
  EXPECT_EQ(engine_calls(L::kOptionsNothing).size(), 1u);
  forget_calls();
  // Region 0 counts as loaded, so its name is cleared and the handle becomes minus one.
  put_u32(record + L::kSourceRegion, 0);
  call(kClearSource, record);
  EXPECT_EQ(engine_calls(L::kClearNamedRegion), (Calls{{record + L::kSourceName}}));
  EXPECT_EQ(field(L::kSourceRegion), kMinusOne);
}

TEST_F(LevelGenRecord, TheParksRegionIsGivenBackWithOrWithoutItsColourTable) {
  // Region records are 68 bytes apart; this is the colour table word of region 3.
  const std::uint32_t colours_word = L::kRegionRecords + 68 * 3 + L::kRegionColourTable;
  put_u32(L::kParkRegion, kMinusOne);
  call(kUnloadOutPsx, 1);  // no region yet
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(u32(L::kParkRegion), kMinusOne);
  put_u32(L::kParkRegion, 3);
  put_u32(colours_word, 0x3000);
  // The current table is the one about to be freed, so this word has to be zeroed together with
  // the region's own.
  put_u32(L::kCurrentColourTable, 0x3000);
  call(kUnloadOutPsx, 1);
  EXPECT_EQ(freed, std::vector<std::uint32_t>{0x3000});
  EXPECT_EQ(u32(colours_word), 0u);
  EXPECT_EQ(u32(L::kCurrentColourTable), 0u);
  EXPECT_EQ(engine_calls(L::kClearRegion), (Calls{{3, 0, 0}}));
  EXPECT_EQ(u32(L::kParkRegion), kMinusOne);
  // Without the flag the colour table stays; asked to free one that is not there, it is reported.
  put_u32(L::kParkRegion, 3);
  put_u32(colours_word, 0x4000);
  call(kUnloadOutPsx, 0);
  EXPECT_EQ(u32(colours_word), 0x4000u);
  put_u32(colours_word, 0);
  // A successful unload leaves the handle at minus one, so it is set again before each further
  // call.
  put_u32(L::kParkRegion, 3);
  call(kUnloadOutPsx, 1);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52AC5C});
  // The three calls with a region cleared it each time, including the one without the flag and the
  // one that reported a missing table.
  EXPECT_EQ(engine_calls(L::kClearRegion).size(), 3u);
}

TEST_F(LevelGenRecord, TearingDownDestroysAllInputModelSlotsFromTheLastDown) {
  constructed();
  std::vector<std::uint32_t> lists;
  // The first slot, one in the middle and the last. The model count is not set in this test.
  for (const std::uint32_t k : {0u, 100u, 249u}) {
    lists.push_back(block(G::kListBytes));
    put_u32(record + L::kInputModels + 36 * k + G::kInPolygons, lists.back());
  }
  const std::uint32_t polygons = ring({{0, 0}, {1, 0}, {1, 1}});
  put_u32(record + L::kPolygons, polygons);
  // Read before the call, because tearing down zeroes the words that hold these addresses.
  const std::uint32_t pool = u32(G::kNodePoolWord), floor_table = field(L::kFloorTable);
  call(kDestruct, record);
  // Gives a block's place in the order of frees, or the size of the list if it was never freed.
  // The loop below rules that out first, as the order checks would otherwise mean little.
  const auto at = [&](std::uint32_t b) { return std::find(freed.begin(), freed.end(), b) - freed.begin(); };
  for (const std::uint32_t b : {lists[0], lists[1], lists[2], pool, floor_table, polygons}) {
    EXPECT_LT(at(b), static_cast<long>(freed.size())) << std::hex << b;
  }
  EXPECT_LT(at(lists[2]), at(lists[1]));
  EXPECT_LT(at(lists[1]), at(lists[0]));
  EXPECT_LT(at(pool), at(floor_table));
  // The polygon ring goes before the input models, whose slots are then taken from 249 down to 0.
  EXPECT_LT(at(polygons), at(lists[2]));
  EXPECT_EQ(field(L::kPolygons), 0u);
  EXPECT_EQ(field(L::kPieceMap), 0u);
  EXPECT_EQ(u32(G::kNodePoolWord), 0u);
  EXPECT_TRUE(assertions().empty());
}

}  // namespace
}  // namespace plankrun::testing

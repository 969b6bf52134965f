// The generated-objects arena (zero-filled blocks, frees, guest copies) and
// the retail piece tables, by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

// Lays small tables in guest memory, calls a routine by its address, and compares the answer and
// the recorded calls with expected values. The Pieces fixture writes the piece records, list and
// turn table that the lookups read, so a test has to lay them before it calls. The guest copy and
// the table without an end are tried through kits->gen_objs instead of an address. Trouble is
// reported as assertion text addresses that pile up during a test, so looped cases that compare
// them call forget_calls first.
constexpr std::uint32_t kNewZeroed = 0x4436A0, kDelete = 0x4436D0, kClearFlag = 0x444010, kSetup = 0x444020,
                        kFind = 0x4441C0, kThemeId = 0x444210, kIsSpecial = 0x444280, kListIndex = 0x4442B0,
                        kTranslate = 0x444380, kKind = 0x444410, kTurned = 0x444450;
// The answer -1 as call returns it, an unsigned 32-bit word.
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

// Column 0 of ids is the base id and column t the id in theme t, with 255 where a theme has none.
// So {20, 21, 255, 23} is base 20, which becomes 21 in theme 1 and has no piece in theme 2.
struct PieceRow {
  std::array<std::uint8_t, 4> ids;
  std::uint8_t kind;
};

class Pieces : public ParkArena {
 protected:
  // Piece records, then an end row of 255s.
  void lay_records(const std::vector<PieceRow>& rows) {
    // The end row gets its four ids but no kind byte. Laying a shorter list over a longer one puts
    // the end row on top of the first surplus record, which the setup test relies on when it drops
    // a base.
    std::uint32_t at = L::kPieceRecords;
    for (const PieceRow& row : rows) {
      for (std::uint32_t c = 0; c < 4; ++c) a.put<std::uint8_t>(at + c, row.ids[c]);
      a.put<std::uint8_t>(at + L::kPieceKind, row.kind);
      at += L::kPieceRecordBytes;
    }
    for (std::uint32_t c = 0; c < 4; ++c) a.put<std::uint8_t>(at + c, 255);
  }
  void lay_bytes(std::uint32_t at, const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) a.put<std::uint8_t>(at++, b);
  }
  // A small theme set: rows 0..3, a list, a turn table, theme 1.
  void lay_small_set() {
    // Id 10 stands in rows 0 and 2 to show which match wins, and the 255 in row 1 ends column 2
    // early while the other columns run on to the end row.
    lay_records({{{10, 11, 12, 13}, 0x10}, {{20, 21, 255, 23}, 0x01}, {{10, 31, 32, 33}, 0x04}, {{40, 41, 42, 43}, 0x08}});
    // Position 0 is empty, positions 1 and 2 hold bases with records, and 77 at position 4 has no
    // record, which gives kTranslate its reported failure.
    lay_bytes(L::kPieceList, {255, 20, 10, 254, 77});
    // Rows of five bytes: a base id, then its ids after 0 to 3 quarter turns, closed by 255. Base
    // 40 has a record but no row here, so turning id 41 answers 0 without an assertion.
    lay_bytes(L::kTurnTable, {10, 100, 101, 102, 103, 20, 110, 111, 112, 113, 255});
    // Theme 1 makes the lookups by id search column 1: id 11 is found in row 0 and so leads to
    // base 10.
    put_u32(L::kTheme, 1);
  }
};

TEST(GenObjsNatives, EveryRoutineAnswersAtItsRetailAddress) {
  // The last number agrees with the argument words the tests pass, such as three for
  // EditorPieces_TurnedId. Rows with a 2 before it belong to routines reached through call_member,
  // whose object is not counted among those words.
  expect_native_rows({{0x4436A0, "GenObjs_NewZeroed", 0, 1},
                      {0x4436D0, "GenObjs_Delete", 0, 1},
                      {0x444020, "EditorPieces_Setup", 0, 1},
                      {0x444450, "EditorPieces_TurnedId", 0, 3},
                      {0x441AE0, "GenPoly_CopyTransformed", 0, 7},
                      {0x442AE0, "GenPoly_CutOut", 0, 3},
                      {0x443200, "GenPolyList_FreeAllThunk", 0, 1},
                      {0x43F8F0, "EditorInModel_DestructThunk", 2, 0},
                      {0x43F930, "EditorInModel_SetData", 2, 2},
                      {0x440190, "LevelGen_ConstructPieceObject", 2, 2},
                      {0x441050, "EditorOutModel_SetFog", 2, 2},
                      {0x4410E0, "LevelGen_ComputeGapMemberEdges", 2, 3},
                      {0x4416B0, "GapPiece_BuildQuad", 2, 1}});
}

TEST_F(Pieces, NewBlocksAreZeroedToAWholeWordAndNothingIsWrittenWithoutOne) {
  // 5 bytes: 8 zeroed, the rest of the block as the heap left it.
  const std::uint32_t five = call(kNewZeroed, 5);
  // The heap is asked for exactly 5 bytes; the rounding up to two words applies to the fill alone,
  // so the ninth byte still shows the heap's 0xCD.
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{5, 0, 1, 0}));
  EXPECT_EQ(a.bytes(five, 9), std::string(8, '\0') + "\xCD");
  // 0 bytes: asked for, nothing written.
  const std::uint32_t none = call(kNewZeroed, 0);
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{0, 0, 1, 0}));
  EXPECT_EQ(a.bytes(none, 4), std::string(4, '\xCD'));
  // A full heap answers 0 and the fill does not land at guest 0.
  a.put<std::uint32_t>(0, 0xEEEEEEEE);
  heap_full = true;
  EXPECT_EQ(call(kNewZeroed, 16), 0u);
  EXPECT_EQ(u32(0), 0xEEEEEEEEu);
  call(kDelete, five);
  EXPECT_EQ(freed, std::vector<std::uint32_t>{five});
}

TEST_F(Pieces, AGuestCopyMovesOverlappingBytesAndReportsMisalignedEnds) {
  constexpr std::uint32_t kAt = 0x20000000;
  struct Case {
    std::uint32_t destination, source, count;
    std::vector<std::uint32_t> assertions;
    std::vector<int> expected;  // the 8 bytes from kAt, laid as 1..8
  };
  // In the first case a plain forward byte copy would give 1 2 1 2 1 2, so the expected 1 2 3 4
  // shows that overlap is handled. Offsets 1, 2 and 3 are reported and 0 and 4 are not, one report
  // per misaligned end, even when the count is 0. A count of 0xFFFFFFFF moves nothing.
  const std::vector<Case> cases = {
      {kAt + 2, kAt, 4, {0x534BD8}, {1, 2, 1, 2, 3, 4, 7, 8}},
      {kAt, kAt + 4, 4, {}, {5, 6, 7, 8, 5, 6, 7, 8}},
      {kAt + 1, kAt + 3, 0, {0x534BD8, 0x534BD8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {kAt, kAt + 4, 0xFFFFFFFF, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    // The previous case may have moved these bytes, so they are laid again.
    for (int i = 0; i < 8; ++i) a.put<std::uint8_t>(kAt + i, static_cast<std::uint8_t>(i + 1));
    forget_calls();
    kits->gen_objs.mem_copy(c.destination, c.source, c.count);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(a.get<std::uint8_t>(kAt + i));
    EXPECT_EQ(got, c.expected) << std::hex << c.destination << " " << c.count;
    EXPECT_EQ(assertions(), c.assertions) << std::hex << c.destination << " " << c.count;
  }
}

TEST_F(Pieces, FindComparesBeforeItsEndTest) {
  lay_small_set();
  struct Case {
    std::uint32_t id, column;
    std::int32_t row;
  };
  // The last id, 0x10A, has the low byte 10: a search that compared bytes alone would wrongly
  // answer row 0.
  for (const Case& c : std::vector<Case>{{10, 0, 0},    // the first of two matches
                                         {20, 0, 1},
                                         {31, 1, 2},
                                         {32, 2, -1},   // column 2 ends at row 1
                                         {255, 2, 1},   // 255 finds the row that ends the column
                                         {255, 0, 4},
                                         {99, 0, -1},
                                         {0x10A, 0, -1}}) {  // above 255: never a match
    EXPECT_EQ(static_cast<std::int32_t>(call(kFind, c.id, c.column)), c.row) << c.id << " in " << c.column;
  }
}

TEST_F(Pieces, APieceTableWithoutItsEndRowStopsTheGame) {
  // One row more than the 65536 steps allowed, so the search for 9 meets neither a match nor an
  // end before it reaches its limit.
  for (std::uint32_t row = 0; row <= 0x10000; ++row) a.put<std::uint8_t>(L::kPieceRecords + L::kPieceRecordBytes * row, 7);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->gen_objs.piece_find(9, 0); }),
            "endless loop in EditorPieces_Find: the piece record table did not end within 65536 steps");
}

TEST_F(Pieces, LookupsAnswerForPiecesInAndOutOfTheTable) {
  lay_small_set();
  struct Case {
    std::uint32_t routine;
    std::vector<std::uint32_t> words;
    std::uint32_t result;
    std::vector<std::uint32_t> assertions;
  };
  // The routines fail in different ways: some answer -1, others 0, and a missing turn row is not
  // reported at all. The assertion list therefore has to be compared along with the result.
  const std::vector<Case> cases = {
      {kThemeId, {20, 3}, 23, {}},
      {kThemeId, {10, 1}, 11, {}},
      {kThemeId, {99, 1}, kMinusOne, {0x52B584}},
      {kListIndex, {11}, 2, {}},  // the empty position and base 20 are passed over
      {kListIndex, {21}, 1, {}},
      {kListIndex, {41}, 0, {0x52B5D8}},  // base 40 is not in the list
      {kListIndex, {99}, 0, {0x52B5F4}},
      {kTranslate, {0}, kMinusOne, {}},
      {kTranslate, {1}, 21, {}},
      {kTranslate, {2}, 11, {}},
      {kTranslate, {4}, kMinusOne, {0x52B620}},  // a base without a record
      {kKind, {11}, 0x10, {}},
      {kKind, {21}, 0x01, {}},
      {kTurned, {11, 1, 3}, 102, {}},  // byte 1 + ((1 - 3) & 3): two quarter turns
      {kTurned, {11, 0, 0}, 100, {}},
      {kTurned, {21, 5, 0}, 111, {}},
      {kTurned, {41, 1, 0}, 0, {}},  // no turn row for base 40
      {kTurned, {99, 1, 0}, 0, {0x52B678}},
  };
  for (const Case& c : cases) {
    forget_calls();
    std::uint32_t got = 0;
    // The number of words picks the call, so a case needs one to three of them; with any other
    // number nothing would be called and got would stay 0.
    if (c.words.size() == 1) got = call(c.routine, c.words[0]);
    if (c.words.size() == 2) got = call(c.routine, c.words[0], c.words[1]);
    if (c.words.size() == 3) got = call(c.routine, c.words[0], c.words[1], c.words[2]);
    EXPECT_EQ(got, c.result) << std::hex << c.routine << " " << c.words[0];
    EXPECT_EQ(assertions(), c.assertions) << std::hex << c.routine << " " << c.words[0];
  }
  forget_calls();
  // An unknown id gets kind 3 and a log line instead of an assertion, so it does not fit the table
  // above.
  EXPECT_EQ(call(kKind, 99), 3u);
  EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{0x52B64C}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Pieces, SpecialPiecesAreThoseOfTheLayerTablesAsWholeWords) {
  put_u32(0x5614B0, 77);
  put_u32(0x561184, 78);
  // 0x150 and 0x50 share their low byte, so the answers below differ only if the whole word is
  // compared.
  put_u32(0x561490, 0x150);
  EXPECT_EQ(call(kIsSpecial, 77), 1u);
  EXPECT_EQ(call(kIsSpecial, 78), 1u);
  EXPECT_EQ(call(kIsSpecial, 79), 0u);
  EXPECT_EQ(call(kIsSpecial, 0x50), 0u);
  EXPECT_EQ(call(kIsSpecial, 0x150), 1u);
}

TEST_F(Pieces, SetupFillsEveryThemePieceWordTheCategoriesAndTheCount) {
  // Every base piece of the theme words, its id in theme t being base + t.
  const std::vector<std::uint8_t> bases = {21, 36, 23, 43, 118, 42, 34, 114, 115, 148, 116, 84, 133, 35};
  std::vector<PieceRow> rows;
  // Column 3 is 255 in all the records, which makes theme 3 a theme without pieces.
  for (std::uint8_t b : bases) {
    rows.push_back({{b, static_cast<std::uint8_t>(b + 1), static_cast<std::uint8_t>(b + 2), 255}, 0});
  }
  lay_records(rows);
  // Category rows are 34 bytes long, and setup copies a row's first byte to its last: 9 becomes 5
  // and 1 becomes 7. The row that starts with 255 ends the walk, so its 44 stays.
  lay_bytes(L::kCategories, {5});
  a.put<std::uint8_t>(L::kCategories + 33, 9);
  a.put<std::uint8_t>(L::kCategories + 34, 7);
  a.put<std::uint8_t>(L::kCategories + 34 + 33, 1);
  a.put<std::uint8_t>(L::kCategories + 68, 255);
  a.put<std::uint8_t>(L::kCategories + 68 + 33, 44);
  call(kSetup, 2);
  EXPECT_EQ(u32(L::kTheme), 2u);
  for (const auto& slot : L::kSlots) EXPECT_EQ(u32(slot.word), slot.base_id + 2u) << std::hex << slot.word;
  EXPECT_EQ(a.get<std::uint8_t>(L::kCategories + 33), 5);
  EXPECT_EQ(a.get<std::uint8_t>(L::kCategories + 34 + 33), 7);
  EXPECT_EQ(a.get<std::uint8_t>(L::kCategories + 68 + 33), 44);  // past the end row
  // The count is the number of records before the first 255 in the theme's column, here all 14.
  EXPECT_EQ(u32(L::kThemePieceCount), 14u);
  EXPECT_TRUE(assertions().empty());
  // Theme 3: record 0 has no id there, so the count is 0.
  call(kSetup, 3);
  EXPECT_EQ(u32(L::kThemePieceCount), 0u);
  EXPECT_EQ(u32(0x5614A8), 255u);
  // A base piece without a record is reported and leaves -1 in its word.
  rows.pop_back();  // base 35
  lay_records(rows);
  forget_calls();
  call(kSetup, 1);
  EXPECT_EQ(u32(0x561158), kMinusOne);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B584});
  EXPECT_EQ(u32(L::kThemePieceCount), 13u);
  a.put<std::uint8_t>(L::kCurrentShade, 6);
  call(kClearFlag);
  EXPECT_EQ(a.get<std::uint8_t>(L::kCurrentShade), 0);
}

}  // namespace
}  // namespace plankrun::testing

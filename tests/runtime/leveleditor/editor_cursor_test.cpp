// The placement cursor and what lies under it, by retail address, on a
// synthetic 4 x 4 park: the model and its support, the anchor kept inside
// the park, steps and turns, the level and the element boxes, the marks of
// the pieces under the footprint, gap ends, removal and the base indicator.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/cursor_park.h"

namespace plankrun::testing {
namespace {

namespace C = runtime::leveleditor::cursor_layout;
namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;

// Entry points passed to call(). kStep here is the address of the step routine, while C::kStep is
// the offset of a field in the cursor record; the same goes for the other names that carry the C::
// prefix.
constexpr std::uint32_t kConstruct = 0x4377D0, kDestruct = 0x437860, kInit = 0x4378D0, kSetLabel = 0x439110,
                        kSetModel = 0x437950, kFlagPieces = 0x438E60, kRotate = 0x437C30, kMoveTo = 0x437CD0,
                        kStep = 0x437D30, kTopPiece = 0x438E00, kFindItem = 0x438360, kTryAddItem = 0x438C50,
                        kRemoveSelected = 0x438CE0, kRemoveItemUnder = 0x438DC0, kMarkGaps = 0x438320;
// Routines the cursor calls out to. Tests look them up in the hook's record and set their results
// through hook_answers.
constexpr std::uint32_t kMarkEdges = 0x43F1B0, kSetCellFlags = 0x43F400, kLevelGenMarkGaps = 0x43F5A0,
                        kPiecesLeft = 0x435F60, kAddItem = 0x43CC30, kRemoveTop = 0x43CF20,
                        kRemoveItemsAt = 0x43CE00, kVectorConstruct = 0x500400, kVectorDestruct = 0x50030C;
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

using EditorCursor = CursorPark;

// In a park of four by four cells the centre is cell 2, 2. The anchor still reads 0, 0 here: it is
// tied to the target by a later move, not by the initialiser.
TEST_F(EditorCursor, InitialisingCentresTheTargetWithAOneCellFootprint) {
  EXPECT_EQ(target(), (std::vector<int>{2, 0, 2}));
  EXPECT_EQ(anchor(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(word(C::kFootWidth), 1);
  EXPECT_EQ(word(C::kFootDepth), 1);
  EXPECT_EQ(word(C::kStep), 4);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + C::kRefresh), 1);
  EXPECT_EQ(u32(cursor + C::kElPiece), kMinusOne);
  EXPECT_EQ(u32(cursor + C::kGenerator), generator);
  // The first word is stored whole, but the second is cut to its low half, so 0x12340007 leaves 7.
  call(kSetLabel, cursor, 0x00050006, 0x12340007);
  EXPECT_EQ(u32(cursor + C::kLookXY), 0x00050006u);
  EXPECT_EQ(a.get<std::uint16_t>(cursor + C::kLookZ), 7);
}

TEST_F(EditorCursor, ItsElementsAndIndicatorBlocksAreBuiltAndTornDownThroughTheVectorSeams) {
  EXPECT_EQ(call(kConstruct, cursor), cursor);
  call(kDestruct, cursor);
  // The words are base, record size, count and the routines for one record. Four elements of 148
  // bytes start the cursor, and 64 blocks of 76 bytes run from 0x2F0 to 5616, the end of the
  // record. Tearing down goes in the reverse order.
  EXPECT_EQ(hooked_words(kVectorConstruct),
            (Calls{{cursor, 148, 4, 0x437840, 0x437850}, {cursor + 0x2F0, 76, 64, 0x47FDB0, 0x47FE20}}));
  EXPECT_EQ(hooked_words(kVectorDestruct), (Calls{{cursor + 0x2F0, 76, 64, 0x47FE20}, {cursor, 148, 4, 0x437850}}));
}

TEST_F(EditorCursor, AModelTakesItsSizesShadesAndASupportForATallSquare) {
  EXPECT_EQ(call(kSetModel, cursor, kSmall), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + 0x1C), 40);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + 0x1E), 41);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + 0x1F), 2);  // the level slot
  EXPECT_EQ(u32(cursor + 0x24), 0xFF00u);
  EXPECT_EQ(a.get<std::uint16_t>(cursor + 0x1A), kSmall);
  EXPECT_EQ(word(C::kStep), 4);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + C::kRefresh), 1);

  // Element 0 lies at the start of the cursor, so cursor + 0x20 is its link. The support takes
  // element 1, and a zero link ends the list there.
  call(kSetModel, cursor, kTallSquare);
  EXPECT_EQ(u32(element(1) + C::kElPiece), kSupport);
  EXPECT_EQ(word(148 + C::kElLocalLevel), 2);
  EXPECT_EQ(u32(cursor + 0x20), element(1));  // the elements in use form a list
  EXPECT_EQ(u32(element(1) + 0x20), 0u);
  EXPECT_EQ(a.i32s(cursor + C::kModelWidth, 4), (std::vector<int>{2, 3, 2, 3}));
  // This model gets no support, so the element used by the previous one has to be cleared to -1;
  // otherwise the old support would stay under the new piece.
  call(kSetModel, cursor, kTallLong);
  EXPECT_EQ(u32(element(1) + C::kElPiece), kMinusOne);
  call(kSetModel, cursor, kTwoCell);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + 0x1C), 129);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + 0x1E), 129);
}

TEST_F(EditorCursor, TheFootprintIsKeptInsideThePark) {
  call(kSetModel, cursor, kSmall);
  // Cells 0 to 3 exist. Column -1 arrives as 0xFFFFFFFF and must be taken as negative: it is
  // brought to 0, not to the far edge as a large number would be.
  const struct {
    std::uint32_t column, row;
    std::vector<int> target;
  } moves[] = {{kMinusOne, 0, {0, 0, 0}}, {4, 3, {3, 0, 3}}, {3, 4, {3, 0, 3}}};
  for (const auto& m : moves) {
    call(kMoveTo, cursor, m.column, 0, m.row);
    EXPECT_EQ(target(), m.target);
  }
  call(kSetModel, cursor, kBig);
  // The anchor of this larger model lies one cell before its target. Target 0, 0 would put it at
  // -1, so the two are moved together and the target ends at 1, 1.
  call(kMoveTo, cursor, 0, 0, 0);
  EXPECT_EQ(anchor(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(target(), (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(EditorCursor, AFootprintOfMixedParityAnchorsByItsRotation) {
  call(kSetModel, cursor, kWide);
  // The footprint is two cells wide and one deep. Across its even width the anchor lies one before
  // the target, 2 - 1 = 1; along its odd depth it is the target's own row, 2.
  call(kMoveTo, cursor, 2, 0, 2);
  EXPECT_EQ(anchor(), (std::vector<int>{1, 0, 2}));
  // The word is a number of quarter turns to add. A half turn keeps the size at two by one, yet
  // the anchor row drops from 2 to 1, so the anchor depends on the rotation as well as on the
  // size.
  call(kRotate, cursor, 2);
  EXPECT_EQ(anchor(), (std::vector<int>{1, 0, 1}));
  // Rotation 2: the element's box mirrors inside the footprint.
  EXPECT_EQ(a.i32s(cursor + C::kElBoxColumn, 6), (std::vector<int>{1, 0, 1, 2, 1, 1}));
  // Two turns plus three make five, which wraps to rotation 1 and swaps width and depth.
  call(kRotate, cursor, 3);  // rotation 1: two rows deep
  EXPECT_EQ(word(C::kFootWidth), 1);
  EXPECT_EQ(word(C::kFootDepth), 2);
  EXPECT_EQ(a.i32s(cursor + C::kElBoxColumn, 6), (std::vector<int>{word(C::kAnchorColumn), 0, word(C::kAnchorRow), 1, 1, 2}));
}

TEST_F(EditorCursor, ATurnFromTheLastQuarterWrapsItsRotationButNotItsAngle) {
  call(kSetModel, cursor, kSmall);
  call(kRotate, cursor, 3);
  call(kRotate, cursor, 1);
  EXPECT_EQ(word(C::kRotation), 0);
  // The rotation goes from 3 to 4 and wraps to 0, but the angle carries on: 7168 is 4096 plus
  // three quarters of 1024, and the end is 1024 more. A wrapped end of 4096 would make the piece
  // turn three quarters backwards.
  EXPECT_EQ(word(C::kAngleFrom), 7168);
  EXPECT_EQ(word(C::kAngleTo), 8192);
  // A turn sets C::kStep to 0, while the initialiser and a model change leave 4, so the step
  // starts over for the new movement.
  EXPECT_EQ(word(C::kStep), 0);
}

TEST_F(EditorCursor, StepsFollowTheDirectionPairsAndATwoCellPieceStepsTwo) {
  call(kSetModel, cursor, kSmall);
  call(kMoveTo, cursor, 1, 0, 1);
  // Bits 1 and 2 move the column down and up, bits 4 and 8 the row. The rows build on each other:
  // 2 then 8 lead to 2, 2, and 1 | 4 comes back to 1, 1. With both bits of a pair set, that axis
  // stays put, which is why 3, 12 and -1 change nothing.
  const struct {
    std::uint32_t bits;
    std::vector<int> target;
  } steps[] = {{2, {2, 0, 1}}, {8, {2, 0, 2}}, {1 | 4, {1, 0, 1}}, {3, {1, 0, 1}}, {12, {1, 0, 1}}, {kMinusOne, {1, 0, 1}}};
  for (const auto& s : steps) {
    EXPECT_EQ(call(kStep, cursor, s.bits), 1u);
    EXPECT_EQ(target(), s.target) << s.bits;
  }
  call(kSetModel, cursor, kTwoCell);
  call(kMoveTo, cursor, 2, 0, 2);  // the odd anchor 1 comes down to 0 with its target
  EXPECT_EQ(anchor(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(target(), (std::vector<int>{1, 0, 1}));
  // A step of two keeps the anchor even, from 0 to 2. Together with its width of two, the piece
  // then fills the last two columns and rows of the park.
  call(kStep, cursor, 2 | 8);
  EXPECT_EQ(target(), (std::vector<int>{3, 0, 3}));
  EXPECT_EQ(anchor(), (std::vector<int>{2, 0, 2}));
}

TEST_F(EditorCursor, TheLevelIsOnTopOfTheTallestStackUnderTheFootprint) {
  call(kSetModel, cursor, kWide);
  call(kMoveTo, cursor, 2, 0, 1);
  EXPECT_EQ(word(C::kAnchorLevel), 0);
  // The height is given by row and column, so this is row 1, column 2, the second of the two cells
  // covered. A height of 3 puts the anchor on level 2, and one level is 170 units up, with up
  // being negative.
  set_height(1, 2, 3);
  call(kMoveTo, cursor, 2, 0, 1);
  EXPECT_EQ(word(C::kAnchorLevel), 2);
  EXPECT_EQ(word(C::kElWorldY), -(2 * 170 * 4096));
  // The animation's ends: the footprint's centre and the target cell's corner.
  EXPECT_EQ(word(C::kCentreXTo), (340 + (1 - 2) * 340) * 4096);
  // Column c starts at (c - 2) * 340 and row r at (2 - r) * 340, so z falls as rows rise. Row 1
  // starts at 340 and its middle is 340 - 170 = 170. The factor 4096 turns whole units into the
  // stored fraction format.
  EXPECT_EQ(word(C::kCentreZTo), ((2 - 1) * 340 - 170) * 4096);
  EXPECT_EQ(word(C::kCellXTo), (2 - 2) * 340 * 4096);
  EXPECT_EQ(word(C::kCellZTo), (2 - 1) * 340 * 4096);
}

TEST_F(EditorCursor, MarkingTouchesOnlyOrdinaryPiecesInsideTheGrid) {
  const std::uint32_t small = piece(kSmall, 0, 0, 0), tall = piece(kTallSquare, 1, 0, 0);
  call(kSetModel, cursor, kBig);
  // The anchor is written straight into the record, because a move would bring it back inside the
  // park. Cells at -1 are then skipped without an assertion.
  put_u32(cursor + C::kAnchorColumn, static_cast<std::uint32_t>(-1));
  put_u32(cursor + C::kAnchorRow, static_cast<std::uint32_t>(-1));
  hooked.clear();
  call(kFlagPieces, cursor, 1);
  EXPECT_EQ(hooked_words(kMarkEdges), (Calls{{generator, small, 1}}));
  EXPECT_EQ(hooked_words(kSetCellFlags), (Calls{{generator, small, 1}}));
  EXPECT_EQ(a.get<std::uint8_t>(u32(small + 552) + 1), 0x04);
  EXPECT_EQ(a.get<std::uint8_t>(u32(tall + 552) + 1), 0);
  // Starting with all bits set shows what unmarking takes away: 0xFFFF - 0xFBDF is 0x0420, the bit
  // 0x0400 set by marking and 0x0020 besides.
  a.put<std::uint16_t>(u32(small + 552), 0xFFFF);
  call(kFlagPieces, cursor, 0);
  EXPECT_EQ(a.get<std::uint16_t>(u32(small + 552)), 0xFBDF);
  EXPECT_TRUE(assertions().empty());
  // Column 4 is the first past the grid. Unlike a negative column, it raises an assertion, and no
  // piece is marked.
  put_u32(cursor + C::kAnchorColumn, 4);
  hooked.clear();
  call(kFlagPieces, cursor, 1);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52A7A8}));
  EXPECT_TRUE(hooked_words(kMarkEdges).empty());
}

TEST_F(EditorCursor, AHeightPastTheFiveStackSlotsReadsNoFurther) {
  // Column 1's height byte says nine levels; past its five stack slots lies
  // column 2's stack, with a piece on its level 0.
  const std::uint32_t next = piece(kSmall, 2, 0, 1);
  call(kSetModel, cursor, kSmall);
  call(kMoveTo, cursor, 1, 0, 1);
  // The height is changed after the move, so the move does not take the anchor's level from it.
  // The lookup must end after slot 4 and answer 0, not the neighbour's piece.
  set_height(1, 1, 9);
  EXPECT_EQ(call(kTopPiece, cursor), 0u);
  hooked.clear();
  call(kFlagPieces, cursor, 1);
  EXPECT_TRUE(hooked_words(kMarkEdges).empty());
  EXPECT_EQ(a.get<std::uint8_t>(u32(next + 552) + 1), 0);
}

TEST_F(EditorCursor, GapsAreFoundOnlyWhenCompleteAndEndZeroWins) {
  call(kSetModel, cursor, kSmall);
  call(kMoveTo, cursor, 1, 0, 2);
  const std::uint32_t end = block(4, 0xEE);
  // With no piece under the cursor there is nothing to match, and the answer is -1.
  EXPECT_EQ(call(kFindItem, cursor, end), kMinusOne);  // no piece
  const std::uint32_t p = piece(kSmall, 1, 0, 2);
  call(kMoveTo, cursor, 1, 0, 2);
  EXPECT_EQ(call(kTopPiece, cursor), p);
  const std::uint32_t gaps = block(440, 0);
  put_u32(C::kGapTable, gaps);
  // A gap entry is 44 bytes long, with a signed kind at 12. All ten are set to -128, an unused
  // entry, before the cases fill some in.
  for (int i = 0; i < 10; ++i) a.put<std::uint8_t>(gaps + 44 * i + 12, 0x80);
  // The six bytes hold column, level and row in pairs, end 0 before end 1. So {0, 1, 0, 0, 0, 2}
  // has end 0 at 0, 0, 0 and end 1 at 1, 0, 2.
  const auto gap = [&](int i, std::int8_t kind, std::vector<int> ends) {
    for (int k = 0; k < 6; ++k) a.put<std::uint8_t>(gaps + 44 * i + k, static_cast<std::uint8_t>(ends[k]));
    a.put<std::int8_t>(gaps + 44 * i + 12, kind);
  };
  gap(1, -127, {1, 1, 0, 0, 2, 2});  // only end 0 placed
  gap(3, 5, {0, 1, 0, 0, 0, 2});     // end 1 on the piece
  // Gap 1 has both ends on the piece, but its negative kind leaves it out, so the search goes on
  // to gap 3.
  EXPECT_EQ(call(kFindItem, cursor, end), 3u);
  EXPECT_EQ(u32(end), 1u);
  gap(2, 4, {1, 1, 0, 0, 2, 2});  // both ends on the piece
  // A zero pointer for the end is accepted. Gap 2 now comes before gap 3, and with both ends on
  // one piece end 0 is reported.
  EXPECT_EQ(call(kFindItem, cursor, 0), 2u);
  EXPECT_EQ(call(kFindItem, cursor, end), 2u);
  EXPECT_EQ(u32(end), 0u);
}

TEST_F(EditorCursor, AGapEndNeedsAFreePieceAndANewGapNeedsRoom) {
  call(kSetModel, cursor, kSmall);
  const std::uint32_t index = block(4, 0xEE);
  EXPECT_EQ(call(kTryAddItem, cursor, kMinusOne, index), 0u);  // no piece
  const std::uint32_t p = piece(kSmall, 2, 0, 2);
  call(kMoveTo, cursor, 2, 0, 2);
  // With none left, a new gap is refused before kAddItem is called, and the index keeps its fill.
  // The second end of open gap 6 needs no further room and goes through.
  hook_answers[kPiecesLeft] = {0};
  hook_answers[kAddItem] = {6};
  EXPECT_EQ(call(kTryAddItem, cursor, kMinusOne, index), 0u);
  EXPECT_EQ(u32(index), 0xEEEEEEEEu);
  EXPECT_EQ(call(kTryAddItem, cursor, 6, index), 1u);  // the second end of an open gap
  EXPECT_EQ(hooked_words(kAddItem), (Calls{{2, 0, 2, 6}}));
  EXPECT_EQ(u32(index), 6u);
  // Here there is room but kAddItem itself fails. Its -1 still reaches the index, so a caller has
  // to go by the return value and not by a changed index.
  hook_answers[kPiecesLeft] = {3};
  hook_answers[kAddItem] = {kMinusOne};
  EXPECT_EQ(call(kTryAddItem, cursor, kMinusOne, index), 0u);
  EXPECT_EQ(u32(index), kMinusOne);
  // A nonzero word at 564 means the piece already holds a gap end: adding is refused and removal
  // goes ahead. With 0 it is the reverse, and there is nothing to remove.
  put_u32(p + 564, 1);
  hooked.clear();
  EXPECT_EQ(call(kTryAddItem, cursor, kMinusOne, index), 0u);
  EXPECT_EQ(call(kRemoveItemUnder, cursor), 1u);
  EXPECT_EQ(hooked_words(kRemoveItemsAt), (Calls{{2, 0, 2}}));
  put_u32(p + 564, 0);
  EXPECT_EQ(call(kRemoveItemUnder, cursor), 0u);
  // Points the piece at a different model, in a table of 36-byte entries that starts 24 bytes into
  // the generator. That model takes no gap ends even when the piece is free.
  put_u32(p + 548, generator + 24 + 36 * kNoItems);
  EXPECT_EQ(call(kTryAddItem, cursor, kMinusOne, index), 0u);
  EXPECT_TRUE(hooked_words(kAddItem).empty());
}

TEST_F(EditorCursor, RemovalTriesTallPiecesOnlyWhenNothingElseWent) {
  call(kSetModel, cursor, kWide);
  call(kMoveTo, cursor, 2, 0, 1);
  hooked.clear();
  // The low byte of 0x100 is 0, so each call counts as having removed nothing. Both cells are
  // tried with a last word of 0, then both again with 1 for tall pieces.
  hook_answers[kRemoveTop] = {0x100};  // only the low byte counts
  EXPECT_EQ(call(kRemoveSelected, cursor), 0u);
  EXPECT_EQ(hooked_words(kRemoveTop), (Calls{{generator, 1, 1, 0x7FF00950, 0},
                                              {generator, 2, 1, 0x7FF00950, 0},
                                              {generator, 1, 1, 0x7FF00950, 1},
                                              {generator, 2, 1, 0x7FF00950, 1}}));
  // The cursor is moved to its own target again, which works out its level anew from the stacks as
  // they now stand.
  EXPECT_EQ(hooked_words(kMoveTo).back(), (std::vector<std::uint32_t>{cursor, 2, 0, 1}));
  hooked.clear();
  // One success out of two cells is enough to return 1 and to skip the pass for tall pieces.
  hook_answers[kRemoveTop] = {1, 0};
  EXPECT_EQ(call(kRemoveSelected, cursor), 1u);
  EXPECT_EQ(hooked_words(kRemoveTop).size(), 2u);
}

TEST_F(EditorCursor, GapMarkersFollowThePieceUnderTheGapTool) {
  const std::uint32_t p = piece(kSmall, 2, 0, 2);
  call(kSetModel, cursor, kSmall);
  call(kMoveTo, cursor, 2, 0, 2);
  // The piece lies under the cursor, yet the markers are called with 0, since an ordinary model is
  // selected. The gap tool passes the piece itself, and 0 again once it moves to an empty cell.
  EXPECT_EQ(hooked_words(kLevelGenMarkGaps).back(), (std::vector<std::uint32_t>{generator, 0}));
  call(kSetModel, cursor, kGapTool);
  hooked.clear();
  call(kMarkGaps, cursor);
  EXPECT_EQ(hooked_words(kLevelGenMarkGaps), (Calls{{generator, p}}));
  call(kMoveTo, cursor, 0, 0, 0);
  EXPECT_EQ(hooked_words(kLevelGenMarkGaps).back(), (std::vector<std::uint32_t>{generator, 0}));
}

TEST_F(EditorCursor, TheBaseIndicatorLinksTheFootprintsBlocksAndMarksTheTallest) {
  call(kSetModel, cursor, kSmall);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + C::kIndicatorShown), 0);
  const std::uint32_t blocks = cursor + 0x2F0;
  // Blocks lie in lines of eight: 0x260 is 8 * 0x4C. The link to the next block is at offset 32.
  const auto block_at = [&](int i, int j) { return blocks + 0x260 * i + 0x4C * j; };
  put_u32(block_at(0, 3) + 32, 0x1234);  // outside the footprint: kept
  set_height(1, 1, 2);
  // This height lies outside the footprint of two by three blocks, so it must not draw the mark
  // away from block 1, 1.
  set_height(2, 2, 2);
  call(kSetModel, cursor, kBase);
  call(kMoveTo, cursor, 1, 0, 1);
  ASSERT_EQ(anchor(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(a.get<std::uint8_t>(cursor + C::kIndicatorShown), 1);
  std::vector<std::uint32_t> order;
  // The limit of ten ends the walk if the links ever run in a circle, so a wrong list fails the
  // comparison and does not hang the test.
  for (std::uint32_t b = blocks; b != 0 && order.size() < 10; b = u32(b + 32)) order.push_back(b);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{block_at(0, 0), block_at(0, 1), block_at(0, 2), block_at(1, 0),
                                               block_at(1, 1), block_at(1, 2)}));
  EXPECT_EQ(u32(block_at(0, 3) + 32), 0x1234u);
  std::vector<int> tallest;
  for (std::uint32_t b : order) tallest.push_back((a.get<std::uint8_t>(b + 5) & 0x10) != 0);
  EXPECT_EQ(tallest, (std::vector<int>{0, 0, 0, 0, 1, 0}));
  // Block 1, 1 is one cell on from the anchor: x is -2 * 340 + 340 = -340 units, z is 340 and y is
  // one level up, -170.
  EXPECT_EQ(a.i32(block_at(1, 1) + 8), (340 * (0 - 2) + 340) * 4096);
  EXPECT_EQ(a.i32(block_at(1, 1) + 16), (2 - 1) * 340 * 4096);
  EXPECT_EQ(a.i32(block_at(1, 1) + 12), -(170 * 4096));
  // A one-cell footprint over flat ground: one block, marked, ending the list.
  model(kBase, C::kShowsBase, {1, 1, 1, 1});
  call(kSetModel, cursor, kBase);
  call(kMoveTo, cursor, 3, 0, 3);
  // The first block was linked to a neighbour by the larger footprint, so a zero here shows that
  // the list is ended afresh.
  EXPECT_EQ(u32(blocks + 32), 0u);
  EXPECT_NE(a.get<std::uint8_t>(blocks + 5) & 0x10, 0);
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

TEST_F(EditorCursor, AnOversizedBaseStaysInsideTheCursorAndRowsOutsideAreNotRead) {
  const std::uint32_t after = block(76, 0xAB);  // the next block after the cursor record
  ASSERT_EQ(after, cursor + 5616);
  // A ninth line of blocks would start at 0x2F0 + 8 * 0x260 = 5616, which is the first byte of the
  // block after the cursor. Its fill must survive, and the two assertions are looked up by value
  // because others may stand beside them.
  model(kBase, runtime::leveleditor::cursor_layout::kShowsBase, {1, 1, 9, 1});
  call(kSetModel, cursor, kBase);
  EXPECT_EQ(hex(after, 8), "abababababababab");
  const std::vector<std::uint32_t> seen = assertions();
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0x52A7BCu), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0x52A730u), seen.end());
}

TEST_F(EditorCursor, TheDrawingScaleIsTheRetailFactorTimesTheCursorsHeight) {
  const float half = 0.5f;
  std::uint32_t bits = 0;
  // The factor goes in as the bit pattern of a float; a plain conversion of 0.5 to an integer
  // would store 0.
  std::memcpy(&bits, &half, sizeof bits);
  put_u32(0x518910, bits);
  put_u32(cursor + runtime::leveleditor::cursor_layout::kElWorldY, static_cast<std::uint32_t>(-4096 * 3));
  // The height is -12288 as an integer, and half of that is -6144, sign included.
  EXPECT_EQ(editor().cursor_scaled(cursor), -6144.0f);
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

TEST_F(EditorCursor, ElementsAreObjectRecordsAndAnUpdateLeavesNothingPending) {
  const std::uint32_t el = element(2);
  // The element routines pass the call on to the object ones. The constructor returns the element
  // whatever the hook answers, while the destructor hands back that answer, here 0x99.
  hook_answers[0x47FE20] = {0x99};
  EXPECT_EQ(call(0x437840u, el), el);
  EXPECT_EQ(call(0x437850u, el), 0x99u);
  EXPECT_EQ(hooked_words(0x47FDB0), (Calls{{el}}));
  EXPECT_EQ(hooked_words(0x47FE20), (Calls{{el}}));
  call(kSetModel, cursor, kSmall);
  // The flag asks for one refresh. The update carries it out and clears it without moving the
  // target.
  a.put<std::uint8_t>(cursor + runtime::leveleditor::cursor_layout::kRefresh, 1);
  call(0x437DC0u, cursor);
  EXPECT_EQ(a.get<std::uint8_t>(cursor + runtime::leveleditor::cursor_layout::kRefresh), 0);
  EXPECT_EQ(target(), (std::vector<int>{2, 0, 2}));
  a.put<std::uint8_t>(cursor + runtime::leveleditor::cursor_layout::kIndicatorShown, 1);
  call(0x439130u, cursor);  // a piece without a base
  EXPECT_EQ(a.get<std::uint8_t>(cursor + runtime::leveleditor::cursor_layout::kIndicatorShown), 0);
}

}  // namespace
}  // namespace plankrun::testing

// Placing the held piece, the cursor's animation and its drawing, by retail
// address on the synthetic park of the cursor tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/cursor_park.h"

namespace plankrun::testing {
namespace {

namespace C = runtime::leveleditor::cursor_layout;
namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kPlace = 0x438610, kAnimate = 0x438410, kDraw = 0x4385B0, kDrawBase = 0x439540,
                        kSetModel = 0x437950, kMoveTo = 0x437CD0, kRotate = 0x437C30, kFlagPieces = 0x438E60;
constexpr std::uint32_t kPiecesLeft = 0x435F60, kSpareNodes = 0x440170, kZoneRoom = 0x43F710,
                        kPlacePiece = 0x43C770, kTurnedId = 0x444450, kColoursMatch = 0x444510,
                        kSetTransparency = 0x43FDA0, kRenderObjects = 0x45F530, kSin = 0x4F39B0, kCos = 0x4F3980;

class CursorPlace : public CursorPark {
 protected:
  CursorPlace() {
    for (const std::uint32_t budget : {kPiecesLeft, kSpareNodes, kZoneRoom}) hook_answers[budget] = {1};
    // The edge code of every side of a piece is the code's entry here, 0 when it has none.
    hook_work[kTurnedId] = [this](const std::vector<std::uint32_t>& w) {
      const auto found = edge_codes.find(w.at(0));
      return found == edge_codes.end() ? 0u : found->second;
    };
    run_natives.insert(kColoursMatch);
  }
  std::uint32_t placed(std::uint32_t code, std::uint32_t column, std::uint32_t row) {
    call(kSetModel, cursor, code);
    call(kMoveTo, cursor, column, 0, row);
    hooked.clear();
    return call(kPlace, cursor);
  }
  std::map<std::uint32_t, std::uint32_t> edge_codes;
};

TEST_F(CursorPlace, TheBudgetsAreAskedInTurnAndTheFirstEmptyOneRefuses) {
  hook_answers[kPiecesLeft] = {0};
  EXPECT_EQ(placed(kSmall, 1, 1), 0u);
  EXPECT_EQ(hooked_order({kPiecesLeft, kSpareNodes, kZoneRoom}), (std::vector<std::uint32_t>{kPiecesLeft}));
  hook_answers[kPiecesLeft] = {1};
  hook_answers[kZoneRoom] = {0};
  EXPECT_EQ(placed(kSmall, 1, 1), 0u);
  EXPECT_TRUE(hooked_words(kPlacePiece).empty());
  hook_answers[kZoneRoom] = {5};
  EXPECT_EQ(placed(kSmall, 1, 1), 1u);
  EXPECT_EQ(hooked_words(kPlacePiece), (Calls{{generator, 1, 1, 0, 0, kSmall}}));
}

TEST_F(CursorPlace, TheSeventhCountedPieceIsRefused) {
  put_u32(C::kCountedPieceCode, kSmall);
  put_u32(generator + C::kCountedPieces, 6);
  EXPECT_EQ(placed(kSmall, 1, 1), 0u);
  put_u32(generator + C::kCountedPieces, 5);
  EXPECT_EQ(placed(kSmall, 1, 1), 1u);
}

TEST_F(CursorPlace, StacksHoldFiveLevelsAndATallPieceRaisesItsCells) {
  model(kTallLong, C::kTall, {1, 1, 1, 1});  // a tall piece one level high
  set_height(1, 1, 4);
  EXPECT_EQ(placed(kTallLong, 1, 1), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(cell(1, 1) + 15), 5);
  EXPECT_EQ(a.get<std::int16_t>(cell(1, 1) + 2 * 4), -1);
  EXPECT_EQ(placed(kTallLong, 1, 1), 0u);  // level 4 has no room above it
  EXPECT_EQ(placed(kSmall, 1, 1), 1u);     // an ordinary piece still goes on level 4
  EXPECT_EQ(hooked_words(kPlacePiece), (Calls{{generator, 1, 1, 4, 0, kSmall}}));
}

TEST_F(CursorPlace, ACellOfHeightZeroIsRefusedAndATallPieceMarksNoMoreThanFiveLevels) {
  // Height 0: no stack slot below level 0 to test (the word before the
  // stack is column 0's top slot, empty here).
  set_height(1, 1, 0);
  EXPECT_EQ(placed(kSmall, 1, 1), 0u);
  EXPECT_TRUE(hooked_words(kPlacePiece).empty());
  // A tall element four levels high whose box level (corrupt) starts it on
  // level 2: the levels past the fifth slot are not marked into the cell's
  // rotation bytes.
  set_height(1, 1, 1);
  model(kTallLong, C::kTall, {1, 1, 1, 1});
  call(kSetModel, cursor, kTallLong);
  call(kMoveTo, cursor, 1, 0, 1);
  put_u32(cursor + C::kElHeight, 4);
  put_u32(cursor + C::kElBoxLevel, 2);
  hooked.clear();
  EXPECT_EQ(call(kPlace, cursor), 1u);
  EXPECT_EQ(hooked_words(kPlacePiece), (Calls{{generator, 1, 1, 2, 0, kTallLong}}));
  EXPECT_EQ(a.i16s(cell(1, 1) + 6, 2), (std::vector<int>{-1, -1}));
  EXPECT_EQ(a.bytes(cell(1, 1) + 10, 5), std::string(5, '\0'));
}

TEST_F(CursorPlace, AnOrdinaryPieceTakesItsSlotAndLeavesTheHeight) {
  EXPECT_EQ(placed(kSmall, 2, 2), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(cell(2, 2) + 15), 1);
  put_u32(stack(2, 2, 0), 0x1234);  // what park generation wrote
  EXPECT_EQ(placed(kSmall, 2, 2), 0u);
  // A footprint over uneven cells is refused; a two-cell piece never leaves level 0.
  set_height(0, 1, 2);
  EXPECT_EQ(placed(kWide, 1, 0), 0u);
  for (const auto& [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) set_height(r, c, 2);
  EXPECT_EQ(placed(kTwoCell, 0, 0), 0u);
}

TEST_F(CursorPlace, EdgesAreTestedAgainstTheOneNeighbourOnEachSide) {
  edge_codes = {{kSmall, 0x12}, {kWide, 0x21}, {kBig, 0x12}};
  const std::uint32_t left = piece(kWide, 0, 0, 1);
  set_height(1, 0, 1);  // it stands on level 0 of a cell the test leaves flat
  EXPECT_EQ(placed(kSmall, 1, 1), 1u);
  EXPECT_EQ(hooked_words(kTurnedId), (Calls{{kSmall, 2, 0}, {kWide, 0, 0}}));
  put_u32(left + 548, generator + 24 + 36 * kBig);
  EXPECT_EQ(placed(kSmall, 1, 1), 0u);  // 0x12 against 0x12
  edge_codes[kBig] = 0;                 // no constraint
  EXPECT_EQ(placed(kSmall, 1, 1), 1u);
  // At column 0 and row 0 only the far neighbours are looked at.
  edge_codes = {{kSmall, 0x12}, {kWide, 0x12}};
  piece(kWide, 1, 0, 0);
  piece(kWide, 0, 0, 1);
  set_height(0, 1, 1);
  set_height(1, 0, 1);
  EXPECT_EQ(placed(kSmall, 0, 0), 0u);
  EXPECT_EQ(hooked_words(kTurnedId).at(0), (std::vector<std::uint32_t>{kSmall, 0, 0}));
}

TEST_F(CursorPlace, ATurnIsShownInFourStepsAndTheAngleWraps) {
  hook_work[kSin] = [](const std::vector<std::uint32_t>&) { return 0u; };
  hook_work[kCos] = [](const std::vector<std::uint32_t>&) { return 4096u; };
  call(kSetModel, cursor, kSmall);
  call(kRotate, cursor, 3);
  call(kRotate, cursor, 1);  // from 7168 to 8192
  hooked.clear();
  std::vector<int> shown;
  for (int frame = 0; frame < 6; ++frame) {
    call(kAnimate, cursor);
    shown.push_back(a.i32(cursor + C::kAngleShown));
  }
  EXPECT_EQ(shown, (std::vector<int>{3072, 3328, 3584, 3840, 0, 0}));
  EXPECT_EQ(a.i32(cursor + C::kStep), 4);
  // Flagged on each of the four frames, and once more after the last.
  EXPECT_EQ(hooked_words(kFlagPieces).size(), 5u);
  EXPECT_EQ(a.get<std::uint16_t>(cursor + 22), 4096);
  EXPECT_EQ(a.i32(cursor + 8), a.i32(cursor + C::kCentreXShown));
}

TEST_F(CursorPlace, ATwoCellPieceIsDrawnSeeThroughAndTheBaseRestoresWhatItChanged) {
  call(kSetModel, cursor, kTwoCell);
  hooked.clear();
  call(kDraw, cursor);
  const std::uint32_t record = generator + 24 + 36 * kTwoCell;
  EXPECT_EQ(hooked_order({kSetTransparency, kRenderObjects}),
            (std::vector<std::uint32_t>{kSetTransparency, kRenderObjects, kSetTransparency}));
  EXPECT_EQ(hooked_words(kSetTransparency), (Calls{{record, 1}, {record, 0}}));
  EXPECT_EQ(hooked_words(kRenderObjects), (Calls{{cursor}}));  // no base for this piece

  const std::uint32_t block_model = block(4, 0);
  put_u32(C::kBaseBlockModel, kSupport);
  put_u32(generator + 24 + 36 * kSupport + 4, block_model);
  a.put<std::uint16_t>(block_model, 0x0001);
  put_u32(L::kFaceColourOverride, 0xFF7070);
  a.put<std::uint8_t>(cursor + C::kIndicatorShown, 1);
  hook_work[kRenderObjects] = [&](const std::vector<std::uint32_t>&) {
    EXPECT_EQ(u32(L::kFaceColourOverride), 128u);
    EXPECT_EQ(a.get<std::uint16_t>(block_model), 0x0401);
    return 0u;
  };
  hooked.clear();
  call(kDrawBase, cursor);
  EXPECT_EQ(hooked_words(kRenderObjects), (Calls{{cursor + 0x2F0}}));
  EXPECT_EQ(a.get<std::uint16_t>(block_model), 0x0001);
  EXPECT_EQ(u32(L::kFaceColourOverride), 0xFF7070u);
}

}  // namespace
}  // namespace plankrun::testing

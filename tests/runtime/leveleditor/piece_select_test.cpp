// Piece selection and the memory budget by retail address, over small piece
// and category tables: the category walk, the size-4 rule with its fallback,
// steps wrapping inside a category, the four text lines, and the budget.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/panel_fixture.h"

namespace plankrun::testing {
namespace {

namespace P = runtime::leveleditor::panel_layout;
namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;

// These tests drive the piece panel's routines by address over tables laid in test memory, then
// read back the panel's words, its four text lines and the assertion texts. Selecting a category
// fixes a piece range and a current piece; setting or stepping a piece works inside that range and
// lays the piece lines out again. Host and engine records build up across calls, so loops clear
// the ones they go on to check. The budget tests answer the memory, node and zone queries through
// hooks and check the totals, the count left and the exhausted flag.
constexpr std::uint32_t kSetPiece = 0x436C60, kStepPiece = 0x436DA0, kSetCategory = 0x436E30,
                        kChangeCategory = 0x436FA0, kPieceChar = 0x4371D0, kSetLibrary = 0x4371F0,
                        kSetLimits = 0x437220, kPiecesLeft = 0x435F60, kRefreshBudget = 0x435F20,
                        kSelectable = 0x436E00;
constexpr std::uint32_t kMemGetFree = 0x46F2C0, kSpareNodes = 0x440170, kZoneRoom = 0x43F710;
constexpr std::uint32_t kNoSelectableText = 0x52A6B0, kNoCandidateText = 0x52A6E4, kLimitsText = 0x52A710;
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;

class PieceSelect : public PanelFixture {
 protected:
  // Writes the range directly instead of going through kSetCategory, so a test can use one that
  // differs from the category's own, such as pieces 1 and 2 alone.
  void in_category(std::uint32_t category, std::uint32_t first, std::uint32_t count) {
    put_u32(panel + P::kCategory, category);
    put_u32(panel + P::kFirstPiece, first);
    put_u32(panel + P::kCategoryPieces, count);
  }
  void park(std::uint32_t size) { put_u32(panel + P::kSize, size); }
};

TEST_F(PieceSelect, ACategoryTakesItsRangeAndRememberedPieceAndLaysOutItsLines) {
  call(kSetCategory, panel, 1);
  EXPECT_EQ(value(P::kFirstPiece), 3);
  EXPECT_EQ(value(P::kCategoryPieces), 2);
  EXPECT_EQ(value(P::kCategory), 1);
  EXPECT_EQ(value(P::kPiece), 4);
  EXPECT_EQ(remembered(1), 0x21);
  // The position counts from 1 inside the category: piece 4 in a range starting at 3 gives 4 - 3 +
  // 1 = 2.
  EXPECT_EQ(line(P::kPieceText1), "2/2");
  EXPECT_EQ(line(P::kPieceText2), "Bowl");
  EXPECT_EQ(line(P::kCategoryText1), "2 of 3");
  EXPECT_EQ(line(P::kCategoryText2), "Pools");
  // Piece lines right-aligned 6 before the right image, category lines 6 after the left one;
  // line 1 above the panel top, line 2 below it.
  EXPECT_EQ(a.i32s(panel + P::kPieceText1X, 2), (std::vector<int>{400 - 24 - 6, 400 - 32 - 6}));
  EXPECT_EQ(a.i32s(panel + P::kPieceText1Y, 2), (std::vector<int>{28 - 10 - 1, 29}));
  EXPECT_EQ(a.i32s(panel + P::kCategoryText1X, 4), (std::vector<int>{66, 66, 17, 29}));
  // The piece lines are measured first, each in the panel font.
  const std::uint32_t font = panel + P::kPanelFont;
  EXPECT_EQ(hooked_words(kTextWidth), (Calls{{font, panel + P::kPieceText1}, {font, panel + P::kPieceText2}}));
  // Only the two upper lines need a height, because they are placed upward from the panel top: 28
  // - 10 - 1 = 17. The lower lines sit at 29 whatever their height.
  EXPECT_EQ(hooked_words(kTextExtent), (Calls{{font, panel + P::kPieceText1}, {font, panel + P::kCategoryText1}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(PieceSelect, TheCandidateIsTheLaterMatchOrElseTheCategorysFirstPiece) {
  const struct {
    std::uint32_t theme, category;
    std::uint8_t remembered;
    std::int32_t piece;
    std::string piece_line;
    bool asserted;
  } cases[] = {
      {2, 1, 0xA0, 4, "2/2", false},  // Pool and Bowl share the code in theme 2
      {0, 2, 0x77, 5, "1/1", true},   // no piece has the remembered code
      {1, 0, 0x52, 2, "3/3", false},  // the theme picks the byte compared
  };
  for (const auto& c : cases) {
    a.host.seen.clear();
    put_u32(panel + P::kTheme, c.theme);
    // Plants the remembered code in the category's record. The selection looks for it among the
    // pieces' codes for the current theme.
    a.put<std::uint8_t>(P::kCategoryRecords + P::kCategoryBytes * c.category + P::kCategoryLast, c.remembered);
    call(kSetCategory, panel, c.category);
    EXPECT_EQ(value(P::kPiece), c.piece) << c.category;
    EXPECT_EQ(line(P::kPieceText1), c.piece_line) << c.category;
    EXPECT_EQ(assertions(), c.asserted ? std::vector<std::uint32_t>{kNoCandidateText} : std::vector<std::uint32_t>{});
  }
}

TEST_F(PieceSelect, TheLargestParkRefusesFlaggedPiecesAndFallsBackToTheFirst) {
  // Piece 1 is refused only once the size is 4, so the same call is made before and after the size
  // changes.
  EXPECT_EQ(call(kSelectable, panel, 1), 1u);
  park(4);
  EXPECT_EQ(call(kSelectable, panel, 1), 0u);
  EXPECT_EQ(call(kSelectable, panel, 2), 1u);
  in_category(0, 0, 3);
  call(kSetPiece, panel, 1);
  EXPECT_EQ(value(P::kPiece), 0);
  EXPECT_EQ(remembered(0), 0x10);
  EXPECT_EQ(line(P::kPieceText2), "Ramp");
  EXPECT_TRUE(assertions().empty());

  // A first piece that is refused too is used all the same, after the assertion.
  in_category(0, 1, 2);
  // The range now starts at piece 1 itself, so the fallback lands on the refused piece. Its
  // position is 1 - 1 + 1 = 1 of 2.
  call(kSetPiece, panel, 1);
  EXPECT_EQ(value(P::kPiece), 1);
  EXPECT_EQ(line(P::kPieceText1), "1/2");
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{kNoSelectableText}));
}

TEST_F(PieceSelect, StepsWrapInsideTheCategoryAndSkipRefusedPieces) {
  // With size 4, piece 1 is passed over in both directions: 0 + 1 goes on to 2, and 2 - 1 goes on
  // to 0. A step of 0 keeps a selectable piece, but from the refused piece 1 it ends on 0.
  const struct {
    std::uint32_t size;
    std::int32_t from, step, to;
  } cases[] = {
      {0, 2, 1, 0},  {0, 0, -1, 2}, {0, 0, 1, 1}, {4, 0, 1, 2},
      {4, 2, -1, 0}, {0, 1, 0, 1},  {4, 1, 0, 0}, {4, -1, 0, 2},  // outside the category: its last piece
  };
  for (const auto& c : cases) {
    park(c.size);
    in_category(0, 0, 3);
    put_u32(panel + P::kPiece, static_cast<std::uint32_t>(c.from));
    call(kStepPiece, panel, static_cast<std::uint32_t>(c.step));
    EXPECT_EQ(value(P::kPiece), c.to) << c.size << " " << c.from << " " << c.step;
    EXPECT_EQ(line(P::kPieceText1), std::to_string(c.to + 1) + "/3");
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(PieceSelect, ACategoryWithNothingSelectableKeepsTheCurrentPiece) {
  // Both pieces carry the flag that size 4 refuses, so a search in either direction must end
  // without a match.
  lay_tables({{{0x10, 0x10, 0x10, 0x10}, "Rail", 0x80}, {{0x11, 0x11, 0x11, 0x11}, "Ledge", 0x80}},
             {{0x10, "Street", 0x10}});
  park(4);
  for (const std::uint32_t step : {1u, 0u, kMinusOne}) {
    a.host.seen.clear();
    hooked.clear();
    in_category(0, 0, 2);
    // Starting from piece 1 tells keeping the current piece apart from falling back to the first
    // one, which is what kSetPiece does.
    put_u32(panel + P::kPiece, 1);
    call(kStepPiece, panel, step);
    EXPECT_EQ(value(P::kPiece), 1);
    EXPECT_TRUE(hooked.empty());  // nothing selected, nothing measured
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{kNoSelectableText}));
  }
}

TEST_F(PieceSelect, CategoryStepsWrapAtBothEnds) {
  const struct {
    std::uint32_t from;
    std::int32_t step;
    std::int32_t to;
    std::string position, name;
  } cases[] = {
      {0, -1, 2, "3 of 3", "Tools"},
      {2, 1, 0, "1 of 3", "Street"},
      {1, 0, 1, "2 of 3", "Pools"},
      {1, 1, 2, "3 of 3", "Tools"},
  };
  for (const auto& c : cases) {
    // Only the category index is planted. The step works from it, and a step of 0 selects the same
    // category again.
    put_u32(panel + P::kCategory, c.from);
    call(kChangeCategory, panel, static_cast<std::uint32_t>(c.step));
    EXPECT_EQ(value(P::kCategory), c.to);
    EXPECT_EQ(line(P::kCategoryText1), c.position);
    EXPECT_EQ(line(P::kCategoryText2), c.name);
  }
}

TEST_F(PieceSelect, ALongNameIsCutToItsFieldAndLeavesThePieceLinesWhole) {
  lay_tables({{{0x10, 0, 0, 0}, "x", 0}}, {{0x10, "Street", 0x10}});
  // A name that runs on through its remembered code and the end record.
  const std::string name = std::string(32, 'N') + '\x10' + '\xFF' + std::string(30, 'M');
  put_text(P::kCategoryRecords + P::kCategoryName, name);
  call(kSetCategory, panel, 0);
  // The 39 characters are the 32 N's, the remembered code, the end record's 0xFF and the first
  // five M's.
  EXPECT_EQ(line(P::kCategoryText2), name.substr(0, 39));
  EXPECT_EQ(line(P::kPieceText1), "1/1");
  EXPECT_EQ(line(P::kPieceText2), "x");
}

TEST_F(PieceSelect, ThePieceCodeFollowsTheThemeAndTheLibraryKeepsWhatItIsNotGiven) {
  put_u32(panel + P::kTheme, 1);
  put_u32(panel + P::kPiece, 4);
  // The code is the piece's byte for the current theme: piece 4 gives 0x61 in theme 1, while in
  // theme 2 it is 0xA0.
  EXPECT_EQ(call(kPieceChar, panel), 0x61u);
  // A given value of minus one leaves that word as it was. A size that is already minus one also
  // stays so, even when 3 is given.
  const struct {
    std::uint32_t theme, size, given_theme, given_size, want_theme, want_size;
  } cases[] = {
      {0, 2, 3, 1, 3, 1},
      {2, 2, kMinusOne, 4, 2, 4},
      {1, kMinusOne, 2, 3, 2, kMinusOne},
  };
  for (const auto& c : cases) {
    put_u32(panel + P::kTheme, c.theme);
    put_u32(panel + P::kSize, c.size);
    call(kSetLibrary, panel, c.given_theme, c.given_size);
    EXPECT_EQ(word(P::kTheme), c.want_theme);
    EXPECT_EQ(word(P::kSize), c.want_size);
  }
}

TEST_F(PieceSelect, ScriptedTheMeasuresCarryTheirLinesAndTakeTheQueuedValues) {
  // Without the hook the measuring calls take the scripted answers in call order: 20 for "1/2", 30
  // for "Pool", then 12 as the height.
  editor().engine_hook = nullptr;
  replay();
  a.services.scripted["engine_0044a4d0"] = {20, 30};
  a.services.scripted["engine_0044a540"] = {12};
  in_category(1, 3, 2);
  call(kSetPiece, panel, 3);
  EXPECT_EQ(a.i32s(panel + P::kPieceText1X, 2), (std::vector<int>{400 - 20 - 6, 400 - 30 - 6}));
  EXPECT_EQ(value(P::kPieceText1Y), 28 - 12 - 1);
  std::vector<std::string> texts;
  for (const auto& c : a.services.calls) {
    // Dropping 13 characters leaves the last two digits of the routine's name, "d0" for a width
    // and "40" for a height.
    if (c.name == "engine_0044a4d0" || c.name == "engine_0044a540") texts.push_back(c.name.substr(13) + " " + c.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"d0 1/2", "d0 Pool", "40 1/2"}));
}

class Budget : public PieceSelect {
 protected:
  // The piece budget is indexed by the park size, here 3. The zone and reserve tables share entry
  // 13 for this size and theme.
  Budget() {
    put_u32(L::kParkSize, 3);
    put_u32(L::kParkTheme, 2);
    put_u32(P::kPieceBudgets + 4 * 3, 900);
    put_u32(P::kZoneTable + 4 * 13, 1500);
    put_u32(P::kReserveTable + 4 * 13, 1000);
    put_text(kLimitsText, "limits");
  }
  // Free memory is stated relative to the reserve of 1000, so -1000 means nothing is free at all.
  void room(std::int32_t beyond_reserve) { hook_answers[kMemGetFree] = {static_cast<std::uint32_t>(1000 + beyond_reserve)}; }
};

TEST_F(Budget, TheLimitsAreThoseOfTheParkInForce) {
  // The panel's size differs from the park's 3, so a total of 900 shows that the park's size picks
  // the entry.
  put_u32(panel + P::kSize, 0);
  call(kSetLimits, panel);
  EXPECT_EQ(word(P::kPieceTotal), 900u);
  // The zone total is the table's 1500 plus the reserve of 1000.
  EXPECT_EQ(word(P::kZoneTotal), 2500u);
  EXPECT_EQ(args_of("printf_log"), (Calls{{kLimitsText}}));
}

TEST_F(Budget, PiecesLeftKeepsAMarginBeyondTheReserve) {
  const struct {
    // The result is the room beyond the reserve less 25400, so 30000 leaves 4600. A negative
    // result becomes 0 while the room is above 20000: 20001 gives 0, but 20000 gives the full
    // -5400.
    std::int32_t beyond, left;
  } cases[] = {{25399, 0}, {25400, 0}, {25401, 1}, {20001, 0}, {20000, -5400}, {30000, 4600}, {-1000, -26400}};
  for (const auto& c : cases) {
    room(c.beyond);
    EXPECT_EQ(static_cast<std::int32_t>(call(kPiecesLeft)), c.left) << c.beyond;
  }
  EXPECT_EQ(hooked_words(kMemGetFree).front(), (std::vector<std::uint32_t>{1}));
}

TEST_F(Budget, TheBudgetAsksItsThreeLimitsInOrderAndRequestsTheFullMessage) {
  const std::uint32_t editor = block(L::kEditorBytes, 0);
  // The refresh is handed the editor and reaches the panel through this pointer.
  put_u32(editor + L::kPanel, panel);
  // The checks stop at the first limit that has run out, so the list of queries grows with each
  // limit that passes. Room of 25400 leaves 0 pieces and ends after the memory query; 25401 leaves
  // 1 and goes on to the spare nodes.
  const struct {
    std::int32_t beyond;
    std::uint32_t spare, zones;
    std::uint8_t flag;
    std::uint32_t kind;
    std::vector<std::uint32_t> asked;
  } cases[] = {
      {25401, 0, 5, 1, 4, {kMemGetFree, kSpareNodes}},
      {25400, 9, 5, 1, 4, {kMemGetFree}},
      {25401, 9, 0, 1, 4, {kMemGetFree, kSpareNodes, kZoneRoom}},
      {25401, 9, 5, 0, 2, {kMemGetFree, kSpareNodes, kZoneRoom}},  // the kind asked before stays
  };
  for (const auto& c : cases) {
    hooked.clear();
    room(c.beyond);
    hook_answers[kSpareNodes] = {c.spare};
    hook_answers[kZoneRoom] = {c.zones};
    // The flag starts set, so the last case shows it being cleared. The kind starts at 2, which
    // tells a request for 4 apart from no request.
    a.put<std::uint8_t>(L::kBudgetExhausted, 1);
    put_u32(panel + P::kRequestedKind, 2);
    call(kRefreshBudget, editor);
    EXPECT_EQ(a.get<std::uint8_t>(L::kBudgetExhausted), c.flag);
    EXPECT_EQ(word(P::kRequestedKind), c.kind);
    EXPECT_EQ(hooked_order({kMemGetFree, kSpareNodes, kZoneRoom}), c.asked);
  }
}

}  // namespace
}  // namespace plankrun::testing

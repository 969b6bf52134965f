// The two-player games' overlay through its natives: the flat triangle and
// its room in the primitive buffer, the turned and stretched arrow, the score
// boxes with their pulsing labels, and the texts they draw with.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/frontend/goal_screens.h"
#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kPush = 0x4B8610, kRotatedLine = 0x4B8720, kArrow = 0x4B8930, kBox = 0x4B8CA0,
                        kBoxes = 0x4B8EF0;
constexpr std::uint32_t kPrimitives = 0x62000000, kDisplayBuffer = 0x62100000, kTable = 0x62200000;
constexpr std::uint32_t kWinner = 0x61000000, kOther = 0x61000100, kHeading = 0x61000200;

class Overlay : public CompetitionArena {
 protected:
  Overlay() {
    // The next free byte is kept at 0x560FD0 and the end of the room at 0x568628. A push advances
    // the first and compares it with the second, so tests set the end to control how many
    // triangles fit.
    put_u32(0x560FD0, kPrimitives);
    put_u32(0x568628, kPrimitives + 0x1000);
    put_u32(0x560FD4, kDisplayBuffer);
    put_u32(kDisplayBuffer + 132, kTable);  // the address of the table's entry 0
    put_u32(kTable, 0x1234);
    screen(512, 240);
    a.put_text(kWinner, "WINNER");
    a.put_text(kOther, "LOSER");
    a.put_text(kHeading, "PLAYER");
    put_u32(0x52E29C, kWinner);
    put_u32(0x52E2A0, kOther);
    put_u32(0x52EAF4, kHeading);
    for (std::uint32_t i = 0; i < 3; ++i) {
      a.put_text(0x61000300 + 0x40 * i, "row " + std::to_string(i));
      put_u32(0x52E49C + 4 * i, 0x61000300 + 0x40 * i);
    }
  }
  void screen(std::uint32_t width, std::uint32_t height) {
    put_u32(0x29DA394, width);
    put_u32(0x29DA398, height);
  }
  // Sine and cosine are fixed point with 4096 as one. The answers ignore the angle passed in, so a
  // test has to check that argument separately.
  void angle(std::int32_t sin, std::int32_t cos) {
    a.host.answers["engine_004f39b0"] = static_cast<std::uint32_t>(sin);
    a.host.answers["engine_004f3980"] = static_cast<std::uint32_t>(cos);
  }
  std::vector<int> corners(std::uint32_t p) const { return a.i16s(p + 8, 6); }
  // The texts drawn, in order.
  Strings drawn() const {
    Strings out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "engine_004739e0") out.push_back(call.text);
    }
    return out;
  }
};

TEST_F(Overlay, ATriangleScalesToTheHostScreenAndNeedsAllOfItsTwentyFourBytes) {
  screen(1024, 480);
  // Exactly one triangle's 24 bytes remain, and that must be enough: the limit itself is still
  // usable.
  put_u32(0x568628, kPrimitives + 24);
  call(kPush, 100, 120, -7, -10, 0x10005, 0, 0x208020);
  EXPECT_EQ(u32(0x560FD0), kPrimitives + 24);
  EXPECT_EQ(u32(kPrimitives + 4), 0x20208020u);
  // y divides as unsigned by 240; x is cut to 16 bits first.
  EXPECT_EQ(corners(kPrimitives), (std::vector<int>{200, 240, -14, 4349, 10, 0}));
  EXPECT_EQ(u32(kPrimitives + 20), 0xBF800000u);
  // Linked at the head of the entry the display buffer points at; the
  // buffer's pointer stays.
  EXPECT_EQ(u32(kPrimitives), 0x1234u);
  EXPECT_EQ(u32(kTable), kPrimitives);
  EXPECT_EQ(u32(kDisplayBuffer + 132), kTable);

  // One byte short of a second triangle. The push must then change nothing: the free pointer, the
  // marker 0xAAAA and the head of the list all stay.
  put_u32(0x568628, kPrimitives + 24 + 23);
  put_u32(kPrimitives + 24 + 4, 0xAAAA);
  call(kPush, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(u32(0x560FD0), kPrimitives + 24);
  EXPECT_EQ(u32(kPrimitives + 24 + 4), 0xAAAAu);
  EXPECT_EQ(u32(kTable), kPrimitives);

  // The next triangle goes ahead of the first in the same entry.
  put_u32(0x568628, kPrimitives + 48);
  call(kPush, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(u32(kPrimitives + 24), kPrimitives);
  EXPECT_EQ(u32(kTable), kPrimitives + 24);
  EXPECT_EQ(u32(kDisplayBuffer + 132), kTable);
}

TEST_F(Overlay, TheArrowPointsUpAtAngleZeroAndTurnsWithAStretchedHorizontal) {
  angle(0, 4096);
  call(kArrow, 100, 50, 20, 7, 2, 0, 0x208020);
  EXPECT_EQ(args_of("engine_0048ab20"), (std::vector<Words>{{100, 50, 100, 30, 0x208020}}));
  // The head's base lies 7 below the tip, at y 37. Its half width of 2 is stretched by 16 / 10 to
  // 3, which gives x 103 and 97.
  EXPECT_EQ(corners(kPrimitives), (std::vector<int>{103, 37, 97, 37, 100, 30}));
  EXPECT_EQ(args_of("engine_004f39b0"), (std::vector<Words>{{0}, {0}}));

  // A quarter turn: the shaft lies along x, 20 units stretched to 32.
  forget_calls();
  angle(4096, 0);
  // The end point (0, -20) turns to x = 20 with sine 4096 and cosine 0, and 20 * 16 / 10 = 32 puts
  // it at 132. The y offset becomes 0, so the line stays at 50.
  call(kRotatedLine, 100, 50, 0, 0, 0, -20, 1024, 0);
  EXPECT_EQ(args_of("engine_0048ab20"), (std::vector<Words>{{100, 50, 132, 50, 0}}));
  // Each division truncates toward zero, in turn.
  angle(-2896, 2896);
  forget_calls();
  // The products are x = 7 * 2896 - 3 * 2896 = 11584 and y = -7 * 2896 - 3 * 2896 = -28960.
  // Rounding once at the end would give x 4, not 3, so the order of the divisions matters.
  call(kRotatedLine, 0, 0, 0, 0, 7, -3, 3584, 5);
  // x: 11584 / 4096 = 2, x 16 / 10 = 3; y: -28960 / 4096 = -7 (not -8).
  EXPECT_EQ(args_of("engine_0048ab20"), (std::vector<Words>{{0, 0, 3, static_cast<std::uint32_t>(-7), 5}}));
}

TEST_F(Overlay, ThePointerSitsInTheViewportOfItAndTurnsByTheTwoHeadings) {
  struct Case {
    std::uint32_t split;
    bool second_is_it;
    std::int32_t x, y;
  };
  put_u32(0x527D54, 240);
  // Split 2 stacks the views, so x stays at 256 and y changes; split 3 moves both. Splits 0 and 1
  // put the views side by side at one height.
  for (const Case& c : std::vector<Case>{{2, false, 256, 30}, {2, true, 256, 150}, {3, false, 128, 30},
                                         {3, true, 384, 150}, {0, false, 128, 80}, {1, true, 384, 80}}) {
    put_u32(0x56A928, c.split);
    put_u32(0x56DB5C, c.second_is_it ? kSecondSkater : kSkater);
    forget_calls();
    call(0x4B8A90);
    const auto lines = args_of("engine_0048ab20");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(static_cast<std::int32_t>(lines[0][0]), c.x) << c.split << c.second_is_it;
    EXPECT_EQ(static_cast<std::int32_t>(lines[0][1]), c.y) << c.split << c.second_is_it;
    // The second arrow starts one unit to the right of the first, which thickens the pointer.
    EXPECT_EQ(static_cast<std::int32_t>(lines[1][0]), c.x + 1);
    const std::uint32_t viewer = c.second_is_it ? kSecondSkater : kSkater;
    // XOR with both skaters' addresses leaves the one who is not the viewer. The second difference
    // therefore runs between the two skaters' vectors at offset 8, with the viewer's passed last.
    EXPECT_EQ(args_of("engine_004cabf0").at(1), (Words{0x7FF00400, (viewer ^ kSkater ^ kSecondSkater) + 8, viewer + 8}));
  }

  // Replay: the differences and the view transforms come from the script.
  put_u32(kSkater + 0x29B0, 0x66000000);
  replay();
  a.services.scripted["engine_004cabf0"] = {5, 6, 7, 8, 9, 10};
  a.services.scripted["engine_00465f60"] = {11, 12, 13, 14, 15, 16};
  a.services.scripted["engine_004e8560"] = {100, 300};
  call(0x4B8990, kSkater, kSecondSkater, 200, 100);
  EXPECT_EQ(args_of("engine_004cabf0"),
            (std::vector<Words>{{0x7FF00400, kSkater + 8, 0x66000000 + 8}, {0x7FF00400, kSecondSkater + 8, kSkater + 8}}));
  std::vector<std::string> texts;
  for (const auto& call : a.services.calls) {
    if (call.name == "engine_00465f60") texts.push_back(call.text);
  }
  ASSERT_EQ(texts.size(), 2u);
  // The scripted difference is 5, 6, 7, but the transform receives 5, 0, 7: the middle component
  // is dropped first, so height has no influence on the heading.
  EXPECT_EQ(texts[0], std::string("\5\0\0\0\0\0\0\0\7\0\0\0", 12));
  EXPECT_EQ(texts[1], std::string("\x08\0\0\0\0\0\0\0\x0a\0\0\0", 12));
  EXPECT_EQ(args_of("engine_004e8560"), (std::vector<Words>{{13, 11}, {16, 14}}));
  // The two headings are subtracted and wrapped to 12 bits: 100 - 300 = -200, and -200 & 4095 =
  // 3896. Two arrows with a shaft and a head each ask for the sine four times.
  EXPECT_EQ(args_of("engine_004f39b0"), (std::vector<Words>{{3896}, {3896}, {3896}, {3896}}));
}

TEST_F(Overlay, AViewTransformWithNothingToAnswerItLeavesTheVectorAsItIs) {
  a.host.during = [](const SeenCall& call) {
    // The exception is raised inside the host call, so the native has to absorb it and go on. With
    // both headings answered as 7 the angle is 0, and both arrows are still drawn.
    if (call.name == "engine_00465f60") throw runtime::ServiceFault("no native at 0x465f60");
  };
  a.host.answers["engine_004e8560"] = 7;
  call(0x4B8990, kSkater, kSecondSkater, 200, 100);
  EXPECT_EQ(args_of("engine_00465f60").size(), 2u);
  EXPECT_EQ(args_of("engine_0048ab20").size(), 2u);
  EXPECT_EQ(args_of("engine_004f39b0").at(0), (Words{0}));
}

TEST_F(Overlay, TheBoxLabelPulsesWithATriangleWaveUnlessThePlayerIsRemote) {
  struct Case {
    std::uint32_t tick, h;
  };
  put_u32(kSkater + 0x2CC4, 1);
  // The wave has a period of 30 ticks. It climbs by 2 a tick to 30 at tick 15 and falls by 2 after
  // it, so tick 16 gives 28 and tick 30 starts again at 0.
  for (const Case& c : std::vector<Case>{{0, 0}, {10, 20}, {15, 30}, {16, 28}, {29, 2}, {30, 0}}) {
    put_u32(0x56E31C, c.tick);
    forget_calls();
    call(kBox, kSkater, 30, 40, 128, 100, 20, 3, -2, 7, 0, 1);
    EXPECT_EQ(args_of("engine_00473580").at(0), (Words{128 + c.h, 100, (20 - c.h + 30) & 0xFF, 0})) << c.tick;
    EXPECT_EQ(args_of("engine_004734f0").at(0), (Words{256 + 2 * c.h})) << c.tick;
  }
  EXPECT_EQ(drawn(), (Strings{"WINNER", "PLAYER 2", "row 0", "row 1", "row 2", "3", "-2", "7"}));
  std::vector<Words> draws;
  for (const SeenCall& call : a.host.seen) {
    if (call.name == "engine_004739e0") draws.push_back({call.args[0], call.args[1]});
  }
  // The label comes first, then the heading, the three row names in the left column and their
  // values at x 194 on the same heights.
  EXPECT_EQ(draws, (std::vector<Words>{{128, 70}, {50, 95}, {50, 120}, {50, 140}, {50, 160}, {194, 120}, {194, 140},
                                       {194, 160}}));
  EXPECT_EQ(args_of("engine_004734b0"), (std::vector<Words>{{0}, {1}, {2}}));

  // A remote player's label is drawn plain; role 2 draws none.
  a.host.answers["engine_004de010"] = 1;
  put_u32(0x56E31C, 10);
  forget_calls();
  call(kBox, kSkater, 30, 40, 128, 100, 20, 3, -2, 7, 0, 0);
  EXPECT_EQ(args_of("engine_004734f0"), (std::vector<Words>{{296}, {256}, {256}}));
  EXPECT_EQ(args_of("engine_004de010"), (std::vector<Words>{{kSkater}}));
  EXPECT_EQ(drawn().at(0), "LOSER");
  forget_calls();
  // Role 1 draws the winner's text and role 0 the loser's. With role 2 the heading becomes the
  // first text, and the remote question is not asked at all.
  call(kBox, kSkater, 30, 40, 128, 100, 20, 3, -2, 7, 0, 2);
  EXPECT_EQ(drawn().at(0), "PLAYER 2");
  EXPECT_TRUE(args_of("engine_004de010").empty());
}

TEST_F(Overlay, TheBoxesLabelTheLastRoundsWinnerAndShowTheCountersByValue) {
  put_u32(kSecondSkater + 0x2CC4, 1);
  a.put<std::int32_t>(0x56B7DC, 4);
  a.put<std::int32_t>(0x56B7E0, 5);
  // The middle row is crossed: the first box shows the word at 0x56B79C and the second the one
  // just before it, while the other two rows follow address order. Six different values make a
  // swap visible.
  a.put<std::int32_t>(0x56B79C, 6);
  a.put<std::int32_t>(0x56B798, 7);
  a.put<std::int32_t>(0x56B7B0, -1);
  a.put<std::int32_t>(0x56B7B4, 2);
  put_u8(0x6A3D48, 1);
  call(kBoxes);
  EXPECT_EQ(args_of("engine_004734f0").at(0), (Words{224}));
  EXPECT_EQ(drawn(), (Strings{"LOSER", "PLAYER 1", "row 0", "row 1", "row 2", "4", "6", "-1", "WINNER", "PLAYER 2",
                              "row 0", "row 1", "row 2", "5", "7", "2"}));
}

TEST_F(Overlay, ScoresInTenthsAndLongLinesAreShownAsTheRetailTextsAre) {
  using runtime::frontend::GoalScreens;
  EXPECT_EQ(GoalScreens::score_text(857), "85.7");
  EXPECT_EQ(GoalScreens::score_text(40), "4.0");
  // Quotient and remainder are printed separately, and both keep the sign: -15 / 10 is -1 and -15
  // % 10 is -5.
  EXPECT_EQ(GoalScreens::score_text(-15), "-1.-5");
  kits->screens_kit.goal_screens.mess_line(3, 4, std::string(300, 'x'));
  ASSERT_EQ(drawn().size(), 1u);
  EXPECT_EQ(drawn()[0], std::string(255, 'x'));
  // The text goes through a buffer of 256 bytes, so 255 characters fit and the last byte holds the
  // terminator.
  EXPECT_EQ(a.get<std::uint8_t>(0x7FF00400 + 255), 0);
  EXPECT_EQ(args_of("engine_004739e0"), (std::vector<Words>{{3, 4, 0x7FF00400, 0}}));
}

}  // namespace
}  // namespace plankrun::testing

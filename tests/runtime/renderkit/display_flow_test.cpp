/*
 * Runs the display-buffer natives against a recording host and checks the engine calls they make,
 * the four state words in each buffer record, and the words at 0x560FD4 and 0x560FD8 that name the
 * current and the previous buffer. The fixture fills two records by hand and makes the second one
 * current. State carries over between the natives a test runs, so clearing the call log starts a
 * new step, not a new scene.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kFirst = 0x560FE0, kSecond = 0x561094;
constexpr std::uint32_t kFirstTable = 0x710000, kSecondTable = 0x720000;

struct DisplayFlow : RenderNatives {
  DisplayFlow() {
    a.put(kFirst + 132, kFirstTable);
    a.put(kSecond + 132, kSecondTable);
    a.put(kFirst + 176, std::uint32_t{0x730000});
    a.put(kSecond + 176, std::uint32_t{0x740000});
    // The table length in entries of 8 bytes. Drawing is given the last entry, 8 * 4098 - 8 =
    // 32776 bytes into the table.
    a.put(0x561154, std::uint32_t{4098});
    a.put(0x560FD4, kSecond);
    a.put(0x560FD8, kFirst);
    a.put(0x563A60, std::uint32_t{0x00112233});
    a.put(0x56114C, std::uint32_t{0x00445566});
    a.put_i16s(kSecond + 148, {0, 256, 512, 480});
    // Entry 1 starts out linked to entry 0, so the test can see the closing packet spliced in
    // between: entry 1 then points at the packet, and the packet at entry 0.
    a.put(kSecondTable + 8, kSecondTable);
  }
  std::uint32_t flags(std::uint32_t buffer) const {  // on display, busy, drawing, drawn as four bits
    return u32(buffer + 112) | u32(buffer + 116) << 1 | u32(buffer + 120) << 2 | u32(buffer + 124) << 3;
  }
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const SeenCall& call : a.host.seen) out.push_back(call.name);
    return out;
  }
};

TEST_F(DisplayFlow, TwoRendersPutTheFirstSubmittedBufferOnDisplay) {
  a.put(0x56E31C, std::uint32_t{77});
  native(0x42FFC0).thunk.words0();
  const std::string rectangle("\x00\x00\x00\x01\x00\x02\xE0\x01", 8);
  // The first argument is the word at 0x563A60 with its outer colour bytes swapped, 0x00112233 to
  // 0x00332211, while the word at 0x56114C goes through unchanged.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004d0bc0", {0x00332211, 0x00445566}, ""},
                                                {"engine_004e87f0", {kSecond + 156, kSecond + 148}, rectangle},
                                                {"engine_004f39e0", {kSecondTable, 4098}, ""},
                                                {"engine_004e8700", {kSecond}, ""},
                                                {"engine_004d3160", {kSecondTable + 8 * 4098 - 8}, ""},
                                                {"engine_004e8740", {1}, ""},
                                                {"engine_004d0c30", {}, ""}}));
  EXPECT_EQ(u32(kSecondTable + 8), kSecond + 156);  // the closing packet at entry 1
  EXPECT_EQ(u32(kSecond + 156), kSecondTable);
  EXPECT_EQ(u32(kSecond + 172), 0xBF800000u);
  EXPECT_EQ(flags(kSecond), 0b1000u);  // drawn
  EXPECT_EQ(u32(0x560FD4), kFirst);
  EXPECT_EQ(u32(0x560FD8), kSecond);

  a.host.seen.clear();
  native(0x42FFC0).thunk.words0();
  // The second render moves this buffer from drawn to on display and draws the other one. The 77
  // stored before the first render is now in its record.
  EXPECT_EQ(flags(kSecond), 0b0001u);  // on display
  EXPECT_EQ(u32(kSecond + 128), 77u);
  EXPECT_EQ(flags(kFirst), 0b1000u);
  EXPECT_EQ(a.host.seen.at(3), (SeenCall{"engine_004e86f0", {kFirst + 92}, ""}));
  EXPECT_EQ(u32(0x560FD4), kSecond);
}

TEST_F(DisplayFlow, ADrawStillInProgressKeepsTheBufferDrawingAndIsReported) {
  // A non-zero answer stands for a draw that is still running, so both flags must survive as they
  // were set: busy 2 plus drawing 4 gives 0b0110.
  a.host.answers["engine_004e8740"] = 1;
  a.put(kSecond + 120, std::uint32_t{1});
  a.put(kSecond + 116, std::uint32_t{1});
  native(0x42FED0).thunk.words0();
  EXPECT_EQ(u32(0x560FC8), kSecond);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004e8740", {0}, ""},
                                                {"engine_004e8740", {1}, ""},
                                                {"assert", {0x527DEC}, ""},
                                                {"assert", {0x527DD4}, ""},
                                                {"engine_004d3b00", {kSecondTable, 4098}, ""},
                                                {"engine_00466be0", {}, ""}}));
  EXPECT_EQ(u32(0x560FD0), 0x740000u);
  EXPECT_EQ(flags(kSecond), 0b0110u);
}

TEST_F(DisplayFlow, VblankReportsBothBuffersDrawnAndBothBusy) {
  // Both drawn: reported, then each is shown in turn, the second last.
  a.put(kFirst + 124, std::uint32_t{1});
  a.put(kSecond + 124, std::uint32_t{1});
  // Showing a buffer clears its drawn word and takes the other off display. The first goes 0b1000,
  // 0b0001, 0b0000; the second, shown last, ends at 0b0001.
  native(0x42FD20).thunk.words0();
  EXPECT_EQ(calls(), (std::vector<std::string>{"assert", "engine_004e86f0", "engine_004e86f0"}));
  EXPECT_EQ(a.host.seen.at(0).args, (std::vector<std::uint32_t>{0x527DA0}));
  EXPECT_EQ(flags(kFirst), 0b0000u);
  EXPECT_EQ(flags(kSecond), 0b0001u);

  // Both busy: reported; the one not on display starts drawing.
  a.host.seen.clear();
  a.put(kFirst + 116, std::uint32_t{1});
  a.put(kSecond + 116, std::uint32_t{1});
  native(0x42FD20).thunk.words0();
  // Starting to draw trades busy for drawing, so the first buffer goes from 0b0010 to 0b0100,
  // while the second keeps its busy word.
  EXPECT_EQ(calls(), (std::vector<std::string>{"assert", "engine_004e8700", "engine_004d3160"}));
  EXPECT_EQ(a.host.seen.at(0).args, (std::vector<std::uint32_t>{0x527D80}));
  EXPECT_EQ(a.host.seen.at(1).args, (std::vector<std::uint32_t>{kFirst}));
  EXPECT_EQ(flags(kFirst), 0b0100u);
  EXPECT_EQ(flags(kSecond), 0b0011u);
}

TEST_F(DisplayFlow, RenderPausesForABusyPreviousBufferAndReportsItWhenStillBusy) {
  a.put(kFirst + 116, std::uint32_t{1});  // the previous buffer
  native(0x42FFC0).thunk.words0();
  const std::vector<std::string> seen = calls();
  // Ends the test when there are too few calls, since the iterator range below needs three
  // elements.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
            (std::vector<std::string>{"engine_004d0bc0", "engine_004c9300", "assert"}));
  EXPECT_EQ(a.host.seen.at(1).args, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(a.host.seen.at(2).args, (std::vector<std::uint32_t>{0x527E4C}));
}

TEST_F(DisplayFlow, TheSkyColourSetsBothBackgroundClears) {
  native(0x42FC70).thunk.words0();
  for (std::uint32_t buffer : {kFirst, kSecond}) {
    // The low byte 1 turns the clear on and the colour bytes follow in reverse: 0x00445566 lands
    // in memory as 01 44 55 66.
    EXPECT_EQ(u32(buffer + 24), 0x66554401u);
  }
  a.put(0x56114C, std::uint32_t{0xFFFFFFFF});
  native(0x42FC70).thunk.words0();
  EXPECT_EQ(u32(kFirst + 24), 0x66554400u);  // the colour bytes stay
  EXPECT_EQ(u32(kSecond + 24), 0x66554400u);
}

TEST_F(DisplayFlow, DisplayDrawPresentsTheCurrentBufferWithoutFlipping) {
  native(0x430510).thunk.words0();
  EXPECT_EQ(calls(), (std::vector<std::string>{"engine_004d0bc0", "engine_004e87a0", "engine_004e86f0",
                                               "engine_004e8700", "engine_004f39e0", "engine_004d3160",
                                               "engine_004d0c30"}));
  EXPECT_EQ(a.host.seen.at(2).args, (std::vector<std::uint32_t>{kSecond + 92}));
  a.put(0x561148, std::uint32_t{1});
  a.host.seen.clear();
  native(0x430510).thunk.words0();
  // With 0x561148 set, this call takes position 5, where engine_004d3160 stood in the first run.
  EXPECT_EQ(calls().at(5), "engine_004e8740");
  EXPECT_EQ(u32(0x560FD4), kSecond);

  a.host.seen.clear();
  native(0x4301A0).thunk.words0();
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004e8790", {0x42FCD0}, ""}}));
}

}  // namespace
}  // namespace plankrun::testing

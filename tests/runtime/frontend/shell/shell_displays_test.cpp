// The shell's displays: the demo line's blink and placement, the career
// points line's two formats and its clamp, the HORSE words, the two-frame
// picture and the screen clear.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;

constexpr std::uint32_t kBlink = 0x44B320, kPrintDemo = 0x44B240, kDisplayScreen = 0x44B3A0, kHorse = 0x44B570,
                        kClear = 0x44BDE0;
constexpr std::uint32_t kCounter = 0x52BF3C;
constexpr std::uint32_t kText = 0x20000000;

class ShellDisplays : public ShellArena {
 protected:
  // The word at 0x52E484 holds a guest address, not characters, so the text is put at kText and
  // the word is pointed at it. The blink test then finds kText itself among the draw arguments.
  ShellDisplays() {
    put_u32(0x52E484, kText);
    put_text(kText, "DEMO");
  }
};

TEST_F(ShellDisplays, TheDemoLineBlinksAndSitsByThePlayers) {
  struct Case {
    int counter;
    std::uint32_t players;
    int stored;
    Words xs;
  };
  // Each call takes one from the counter. Reaching exactly 0 reloads 48, so 1 is stored as 48,
  // while 0 just goes on to -1 and draws nothing. The line is drawn while the stored value is 13
  // or more: 14 becomes 13 and draws, 13 becomes 12 and does not. One player gives a single line
  // at x 256, two players give lines at 128 and 384.
  for (const Case& c : {Case{1, 1, 48, {256}}, Case{14, 1, 13, {256}}, Case{13, 1, 12, {}}, Case{2, 1, 1, {}},
                        Case{0, 1, -1, {}}, Case{48, 2, 47, {128, 384}}}) {
    put_u32(kCounter, static_cast<std::uint32_t>(c.counter));
    put_u32(0x533F3C, c.players);
    forget_calls();
    call(kBlink);
    EXPECT_EQ(static_cast<int>(u32(kCounter)), c.stored) << c.counter;
    Words xs;
    for (const Words& args : args_of("engine_0044a070")) {
      // The x argument is compared with itself here, so this checks the other four words only. The
      // x values are gathered and checked as a list after the loop, which also fixes the number of
      // lines drawn.
      EXPECT_EQ(args, (Words{0x5619E0, args.at(1), 20, kText, 0}));
      xs.push_back(args.at(1));
    }
    EXPECT_EQ(xs, c.xs) << c.counter;
    for (const std::string& text : texts_of("engine_0044a070")) EXPECT_EQ(text, "DEMO");
  }
  // The font must be constructed at 0x5619E0, the same object that the blink hands to its draw
  // calls as their first argument.
  call(0x44B180);
  EXPECT_EQ(args_of("font_construct"), (std::vector<Words>{{0x5619E0}}));
}

TEST_F(ShellDisplays, ThePointsLineTakesItsFormatByTheValue) {
  // Mode 1 together with status 14 is the state in which the line is printed. The end of the test
  // changes one of the two at a time and expects no calls at all.
  put_u32(0x533F38, 1);
  put_u32(0x561BFC, 14);
  // The record number is reached in two steps: the word at 0x56A858 points at a block, and the
  // block holds the number at 0x2CC0. The 2 put there selects the record that the loop fills, at
  // 260 bytes a record.
  put_u32(0x56A858, 0x20001000);
  put_u32(0x20001000 + 0x2CC0, 2);
  put_u32(0x52E924, 0x20000100);
  put_text(0x20000100, "Points");
  put_text(0x52C610, "%s %d");
  put_text(0x52C618, "%s %d,%03d");
  struct Case {
    std::uint32_t points;
    const char* line;
  };
  // 999 is the last value to use the plain format. From 1000 on the value is split into thousands
  // and a three-digit remainder, so 1234 prints as 1 and 234. 2000000 is first held to 999999 and
  // prints as 999,999.
  for (const Case& c : {Case{5, "Points 5"}, Case{999, "Points 999"}, Case{1234, "Points 1,234"},
                        Case{2000000, "Points 999,999"}}) {
    put_u32(0x568A6C + 260 * 2 + 8, c.points);
    forget_calls();
    call(kPrintDemo);
    // One byte more than the line is compared, so the closing zero in the guest buffer is checked
    // as well.
    EXPECT_EQ(a.bytes(0x561BD0, std::string(c.line).size() + 1), std::string(c.line) + '\0');
    EXPECT_EQ(texts_of("engine_004739e0"), std::vector<std::string>{c.line});
    EXPECT_EQ(args_of("engine_004739e0"), (std::vector<Words>{{480, 32, 0x561BD0, 0}}));
    EXPECT_EQ(args_of("engine_004734b0"), (std::vector<Words>{{2}, {0}}));
    EXPECT_EQ(args_of("engine_004734f0"), (std::vector<Words>{{192}}));
  }
  for (auto [mode, status] : {std::pair{2u, 14u}, std::pair{1u, 15u}}) {
    put_u32(0x533F38, mode);
    put_u32(0x561BFC, status);
    forget_calls();
    call(kPrintDemo);
    EXPECT_TRUE(call_names().empty());
  }
}

TEST_F(ShellDisplays, TheHorseWordsShowEachPlayersLetters) {
  put_text(0x56A478, "HORSE");
  put_u32(0x52E488, 0x20000200);
  put_u32(0x52E48C, 0x20000210);
  put_text(0x20000200, "P1");
  put_text(0x20000210, "P2");
  struct Case {
    std::uint32_t first, second;
    std::vector<std::string> lines;
  };
  // The count gives the number of letters shown, and dashes fill the rest of the five places: 2
  // gives HO---. A count past the word's length, such as 9, shows the whole word and no more.
  for (const Case& c : {Case{2, 0, {"P1", "HO---", "P2", "-----"}}, Case{9, 5, {"P1", "HORSE", "P2", "HORSE"}}}) {
    // The routine gets one address and reads both counts from it, the second player's in the word
    // after the first's.
    put_u32(0x20000300, c.first);
    put_u32(0x20000304, c.second);
    forget_calls();
    call(kHorse, 0x20000300);
    EXPECT_EQ(texts_of("engine_004739e0"), c.lines);
  }
  // The calls are forgotten at the start of each pass, so these are the last case's four lines.
  // Both letter lines go through the same scratch address, which is why their texts are compared
  // as they stood at each call and not read back from memory afterwards.
  EXPECT_EQ(args_of("engine_004739e0"), (std::vector<Words>{{86, 32, 0x20000200, 0},
                                                            {86, 48, 0x7FF00400, 0},
                                                            {426, 32, 0x20000210, 0},
                                                            {426, 48, 0x7FF00400, 0}}));
  EXPECT_EQ(args_of("engine_00473580"), (std::vector<Words>{{80, 80, 128, 0}, {128, 80, 80, 0}}));
}

TEST_F(ShellDisplays, TheScreenClearMakesFourStubCallsAndEndsTheFade) {
  put_u32(0x56E310, 9);
  call(kClear);
  EXPECT_EQ(u32(0x56E310), 0u);
  EXPECT_EQ(call_names(), (Names{"engine_004e8730", "engine_004e8740", "engine_004e8730", "engine_004e8740"}));
  // Both calls pass the same scratch address, so only the bytes captured at each call tell them
  // apart. The explicit length of 8 keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(args_of("engine_004e8730"), (std::vector<Words>{{0x7FF00400, 0, 0, 0}, {0x7FF00400, 0, 0, 0}}));
  EXPECT_EQ(texts_of("engine_004e8730"),
            (std::vector<std::string>{std::string("\0\0\0\0\0\2\xff\1", 8), std::string("\0\0\xff\1\0\2\1\0", 8)}));
}

TEST_F(ShellDisplays, APictureIsShownForTwoFramesAndFreed) {
  put_text(0x20000400, "LOGO.BMP");
  put_u32(0x560FD4, 0x20002000);
  put_u32(0x20002000 + 0x88, 0x20003000);
  // The host answers let the load succeed: a block for the picture, a file handle, and a loader
  // result equal to the block. That shared address is then expected in both draws and in the final
  // crt_delete.
  a.host.answers = {{"crt_new", 0x21000000}, {"file_open", 0x22000000}, {"engine_004d74a0", 0x21000000}};
  call(kDisplayScreen, 0x20000400);
  const Names frame = {"engine_004f7ce0", "engine_004f5ff0", "engine_004dae00", "engine_004304b0",
                       "engine_00466be0", "engine_004d7990", "engine_004e8740", "engine_004c9300",
                       "engine_00430510"};
  Names expected = {"crt_new", "file_open", "engine_004d74a0"};
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.push_back("engine_004d78c0");
  expected.push_back("crt_delete");
  EXPECT_EQ(call_names(), expected);
  EXPECT_EQ(args_of("engine_004d7990"), (std::vector<Words>{{0x21000000, 0x20003000, 0, 0},
                                                            {0x21000000, 0x20003000, 0, 0}}));
  EXPECT_EQ(args_of("crt_delete"), (std::vector<Words>{{0x21000000}}));

  // With no block to load into, the file is not opened and nothing is freed, yet both frames still
  // run and the draw gets a null picture.
  a.host.answers["crt_new"] = 0;
  forget_calls();
  call(kDisplayScreen, 0x20000400);
  expected = {"crt_new"};
  expected.insert(expected.end(), frame.begin(), frame.end());
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(call_names(), expected);
  EXPECT_EQ(args_of("engine_004d7990")[0], (Words{0, 0x20003000, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing

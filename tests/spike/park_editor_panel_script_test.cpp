// The park editor's panel and piece selection in the real game process with
// the real game library: a layout sets its widgets' homes, updates slide the
// strip and the meter and bring a message in, and the selection walks small
// piece and category tables laid by the script, measuring in a real font.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

// The text's bytes and its NUL as a "bytes" command's hexadecimal.
std::string hex_text(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : text + '\0') {
    out += digits[static_cast<unsigned char>(c) >> 4];
    out += digits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// A font at `font` whose every character is a glyph 6 wide (spaced 1), 8 high with an ascent of 6.
std::string font_lines(const std::string& font) {
  return "alloc g 8\n"
         "bytes g+4 060806\n"
         "set32 " + font + "+0x34 g\n"
         "set32 " + font + "+0x30 4096\n"
         "set32 " + font + "+0x0c 1\n";
}

TEST(ParkEditorPanelScript, ALayoutSetsTheHomesAndUpdatesSlideTheStripMeterAndMessage) {
  const std::string lines = run_test_script(
      "set32 0x527d50 512\n"
      "set32 0x527d54 240\n"
      "alloc p 1112\n"
      "set32 p+8 43\n"
      "alloc w 176\n"
      "set32 p+0x144 w\n"
      "alloc t 48\n"
      "set32 p+0x160 t\n"
      "call 0x436fd0 c p 2\n"
      "val mode [p+16]\n"
      "val target [p+4]\n"
      "val home [w+12]\n"
      "val title [t+12]\n"
      "val meter [p+0x420]\n"
      "call 0x436fd0 c p 9\n"
      "val stored [p+16]\n"
      "val kept [w+12]\n"
      // A panel without widgets on its way in, with a message wanted.
      "alloc q 1112\n"
      "set32 q 0xffffffd5\n"
      "set32 q+4 3\n"
      "set32 q+0x41c 552\n"
      "set32 q+0x420 485\n"
      "set32 q+0x440 2\n"
      "set32 q+0x444 520\n"
      "set32 q+0x448 520\n"
      "set8 q+0x438 1\n"
      "alloc m 16\n"
      "bytes m " + hex_text("Hi %d") + "\n"
      "set32 0x52e8f8 m\n" + font_lines("q+0x184") +
      "call 0x4369d0 c q\n"
      "val y1 [q]\n"
      "val meter1 [q+0x41c]\n"
      "val state1 [q+0x440]\n"
      "mem line 0x5613c0 5\n"
      "val width [q+0x44c]\n"
      "val height [q+0x450]\n"
      "val box_target [q+0x448]\n"
      "call 0x4369d0 c q\n"
      "val y2 [q]\n"
      "val meter2 [q+0x41c]\n"
      "val box2 [q+0x444]\n"
      "set8 q+0x438 0\n"
      "call 0x4369d0 c q\n"
      "val state3 [q+0x440]\n"
      "val box_away [q+0x448]\n");
  EXPECT_EQ(lines,
            "val mode 00000002\n"
            "val target ffffffd5\n"
            "val home 000000e0\n"
            "val title 0000002a\n"
            "val meter 00000228\n"
            "val stored 00000009\n"
            "val kept 000000e0\n"
            "val y1 ffffffe0\n"
            "val meter1 00000206\n"
            "val state1 00000000\n"
            "mem line 4869203000\n"
            "val width 0000001c\n"
            "val height 00000008\n"
            "val box_target 000000f2\n"
            "val y2 ffffffe8\n"
            "val meter2 000001f5\n"
            "val box2 0000017d\n"
            "val state3 00000001\n"
            "val box_away 00000208\n"
            "end\n");
}

// A piece record: its codes in the four themes, its name and its flags.
std::string piece(int index, const std::string& codes, const std::string& name, const std::string& flags) {
  const std::string at = "0x528820+" + std::to_string(37 * index);
  return "bytes " + at + " " + codes + "\nbytes " + at + "+4 " + hex_text(name) + "\nbytes " + at + "+36 " + flags +
         "\n";
}
// A category record: the first piece's code, its name and its remembered piece code.
std::string category(int index, const std::string& first, const std::string& name, const std::string& last) {
  const std::string at = "0x529e38+" + std::to_string(34 * index);
  return "bytes " + at + " " + first + "\nbytes " + at + "+1 " + hex_text(name) + "\nbytes " + at + "+33 " + last +
         "\n";
}

TEST(ParkEditorPanelScript, TheSelectionWalksTheTablesAndSkipsWhatTheLargestParkRefuses) {
  const std::string lines = run_test_script(
      "bytes 0x5256dc " + hex_text("%s") + "\n"
      "bytes 0x52a6a0 " + hex_text("%d/%d") + "\n"
      "bytes 0x52a6d4 " + hex_text("%d of %d") + "\n" +
      piece(0, "105090d0", "Ramp", "00") + piece(1, "115191d1", "Rail", "80") + piece(2, "206090e0", "Pool", "00") +
      "bytes 0x528820+111 ff\n" + category(0, "10", "Street", "11") + category(1, "20", "Pools", "20") +
      "bytes 0x529e38+68 ff\n"
      "alloc p 1112\n"
      "set32 p+0x174 3\n"
      "set32 p+0x178 2\n"
      "set32 p+0x168 4\n"
      "set32 p+0xc 28\n"
      "set32 p+0x138 60\n"
      "set32 p+0x140 400\n" + font_lines("p+0x184") +
      // Category 0 remembers the rail, which the largest park refuses: its first piece instead.
      "call 0x436fa0 c p 0\n"
      "val piece [p+0x170]\n"
      "val first [p+0x17c]\n"
      "val count [p+0x180]\n"
      "mem remembered 0x529e38+33 1\n"
      "mem position p+0x14 7\n"
      "mem name p+0x9c 5\n"
      "val x1 [p+0x114]\n"
      "val x2 [p+0x118]\n"
      "val y1 [p+0x124]\n"
      "val y2 [p+0x128]\n"
      "val cx [p+0x64]\n"
      // Stepping on skips the rail and wraps to the ramp; a step back wraps to the last category.
      "call 0x436da0 c p 1\n"
      "val stepped [p+0x170]\n"
      "call 0x436fa0 c p 0xffffffff\n"
      "val category [p+0x16c]\n"
      "val chosen [p+0x170]\n"
      "mem pools p+0x3c 6\n"
      "call c=0x4371d0 c p\n"
      "val code c\n"
      "set32 p+0x168 0\n"
      "call 0x436c60 c p 1\n"
      "val rail [p+0x170]\n");
  EXPECT_EQ(lines,
            "val piece 00000000\n"
            "val first 00000000\n"
            "val count 00000002\n"
            "mem remembered 10\n"
            "mem position 31206f66203200\n"
            "mem name 52616d7000\n"
            "val x1 00000175\n"
            "val x2 0000016e\n"
            "val y1 00000013\n"
            "val y2 0000001d\n"
            "val cx 00000042\n"
            "val stepped 00000000\n"
            "val category 00000001\n"
            "val chosen 00000002\n"
            "mem pools 506f6f6c7300\n"
            "val code 00000020\n"
            "val rail 00000001\n"
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing

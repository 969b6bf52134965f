// The render kit's transforms, texture wibble, matrix angles and colour
// pulses in the real game process with the real game library, called by
// retail address from a test script.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(RenderKitScript, AnObjectTransformFromAnglesAndFromAHeldOrientation) {
  // Angles of 0 give the identity; the translation is the position shifted
  // right by 12 arithmetically (-4097 gives -2). A held orientation is copied
  // with its second column negated.
  const std::string lines = run_test_script(
      "alloc o 12000\n"
      "set32 o+8 0xffffefff\n"
      "set32 o+12 0xffffffff\n"
      "set32 o+16 28672\n"
      "set16 o+20 0\nset16 o+22 0\nset16 o+24 0\n"
      "set8 o+216 0\n"
      "call 0x461bf0 c o\n"
      "mem matrix o+280 18\n"
      "mem translation o+300 12\n"
      "set8 o+216 1\n"
      "bytes o+11864 010002000300040005000600070008000900\n"
      "call 0x461bf0 c o\n"
      "mem held o+280 18\n");
  EXPECT_EQ(lines,
            "mem matrix 001000000000000000100000000000000010\n"
            "mem translation feffffffffffffff07000000\n"
            "mem held 0100feff03000400fbff06000700f8ff0900\nend\n");
}

TEST(RenderKitScript, WibbleReadsTheSineRowOfTheHighNibbleAtThePhaseShiftedColumn) {
  // Row 1, column 4 + phase 1, sign-extended; a byte below 16 has no wibble.
  const std::string lines = run_test_script(
      "set16 0x563bc6 0xfed4\n"
      "set32 0x563b30 1\n"
      "alloc f 8\n"
      "set8 f+2 0x11\n"
      "set8 f+3 0x0f\n"
      "call u=0x461c90 c f\n"
      "call v=0x461cc0 c f\n"
      "val u u\n"
      "val v v\n");
  EXPECT_EQ(lines, "val u fffffed4\nval v 00000000\nend\n");
}

TEST(RenderKitScript, MatrixAnglesOfTheIdentityAndOfAWrappedRoot) {
  // Entries of -32768 wrap the 32-bit sum of squares to a root of 0: the
  // first angle is the table arctangent of 5 over 0 (1023), the second of
  // -32768 over -32768 (-1535).
  const std::string lines = run_test_script(
      "alloc m 32\n"
      "bytes m+8 001000000000000000100000000000000010\n"
      "call 0x4657c0 c m m+8\n"
      "mem identity m 6\n"
      "bytes m+8 00000000008000000000fbff000000000080\n"
      "call 0x4657c0 c m m+8\n"
      "mem wrapped m 6\n");
  EXPECT_EQ(lines, "mem identity 000000000000\nmem wrapped ff0301fa0000\nend\n");
}

TEST(RenderKitScript, AColourPulseStepsItsKeysAndBlendsThePaletteWord) {
  // Region 2's palette and pulse list: palette 1 has keys of 3 and 2 frames
  // and is in key 0 with 2 frames spent. Four frames later (6 >= 3, then
  // 3 >= 2) it is in key 0 with 1 frame left; t = 4096 / 3 blends the word.
  const std::string lines = run_test_script(
      "alloc p 16\n"
      "alloc l 32\n"
      "set32 0x56d4d8 p\n"
      "set32 0x56d4e0 l+8\n"
      "set32 l 7\n"
      "set32 l+4 12\n"
      "bytes l+8 010200020064c803ff28c802\n"
      "set8 0x6a3e77 0x2c\n"
      "set32 0x563af0 104\n"
      "set32 0x564374 100\n"
      "call 0x462170 c 2\n"
      "mem key l+10 2\n"
      "val colour [p+4]\n"
      "same pulsed [0x563a58] p\n"
      "same face [0x563a84] p\n");
  EXPECT_EQ(lines, "mem key 0001\nval colour 2cc85054\nsame pulsed 1\nsame face 1\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

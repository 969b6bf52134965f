// The HUD's drawing primitives and a letter pick-up in the real game process
// with the real game library, called by retail address from a test script:
// a flat quad in its ordering-table entry, a framed picture placed, claimed
// and scaled at 640 x 480, a split-screen offset in the scratch window and
// the first letter of the word.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(HudDrawingScript, QuadsFramesOffsetsAndLettersReachGuestMemory) {
  const std::string lines = run_test_script(
      "alloc b 180\n"
      "alloc t 64\n"
      "alloc p 256\n"
      "alloc f 16\n"
      "alloc w 16\n"
      "alloc s 12000\n"
      "set32 0x29da394 640\n"
      "set32 0x29da398 480\n"
      "set32 0x527d54 240\n"
      "set32 0x560fd4 b\n"
      "set32 b+132 t\n"
      "set32 0x560fd0 p\n"
      "set32 0x568628 p+200\n"
      "call 0x48b620 c 8 20 100 30 255 32 48 1\n"
      "mem flat p+4 24\n"
      "same linked [t+8] p\n"
      "set32 f 0x0a1403fe\n"
      "set32 f+4 w\n"
      "set32 w 0x11111111\n"
      "set32 w+4 0x22222222\n"
      "set32 w+8 0x44443333\n"
      "call 0x48b540 c 100 50 p+28 f\n"
      "call q=0x48b2c0 c f\n"
      "same claimed q p+28\n"
      "mem frame p+28 44\n"
      "same window [p+72] w\n"
      "same head [t] p+28\n"
      "set32 0x7ff01820 0\n"
      "set32 0x7ff01824 0\n"
      "call 0x48c760 c 6 0x7ff01820 0x7ff01824\n"
      "val offset_x [0x7ff01820]\n"
      "val offset_y [0x7ff01824]\n"
      "set32 0x56a960 s\n"
      "call r=0x48d7c0 c 3\n"
      "val all r\n"
      "val timer [0x56b75c]\n"
      "mem letters s+0x2994 5\n");
  EXPECT_EQ(lines,
            "mem flat ff2030280a002800870028000a00640087006400000080bf\n"
            "same linked 1\n"
            "same claimed 1\n"
            "mem frame 000000008080802c7a006a001111111193006a00222222227a007e00"
            "3333444493007e0044440000000080bf\n"
            "same window 1\n"
            "same head 1\n"
            "val offset_x 00000080\n"
            "val offset_y 0000003c\n"
            "val all 00000000\n"
            "val timer 00000028\n"
            "mem letters 0000000100\n"
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing

// The skater screens' widget routines in the real game process with the real
// game library, called by retail address from a test script: the stepping
// row's wrap, the preview lights, the colour chunk search and the replay and
// career check.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(SkaterWidgetsScript, AStepperWrapsOverItsOptionsAndTheLightsAreAdjusted) {
  // Three labels, option 2: right wraps to 1, left from 1 back to 2. The
  // default light-1 red -3 halves to -1, light-2 red 0x4000 doubles to
  // 0x8000, a back red of 1001 grows to 1501.
  const std::string lines = run_test_script(
      "alloc o 260\n"
      "set32 o+244 3\n"
      "set32 o+16 2\n"
      "call 0x418d30 s o 1\n"
      "val right [o+16]\n"
      "call 0x418d30 s o 0\n"
      "val left [o+16]\n"
      "set16 0x53dc32 0xfffd\n"
      "set16 0x53dc34 0x4000\n"
      "set32 0x53dc44 1001\n"
      "alloc r 52\n"
      "call 0x418200 c r\n"
      "mem colours r+22 4\n"
      "val back [r+40]\n");
  EXPECT_EQ(lines,
            "val right 00000001\n"
            "val left 00000002\n"
            "mem colours ffff0080\n"
            "val back 000005dd\nend\n");
}

TEST(SkaterWidgetsScript, TheColourChunkIsFoundPastAnotherChunkAndAReplayCounts) {
  // A chunk of tag 0x52454948 and 12 data bytes, then the colour chunk.
  const std::string lines = run_test_script(
      "alloc p 64\n"
      "bytes p 484945520c0000000000000000000000000000005247427300000000ffffffff\n"
      "call f=0x418330 c p\n"
      "same found f p+28\n"
      "bytes p ffffffff\n"
      "call e=0x418330 c p\n"
      "val ended e\n"
      "set8 0x560080 1\n"
      "call v=0x419420 c\n"
      "val replay v\n");
  EXPECT_EQ(lines,
            "same found 1\n"
            "val ended 00000000\n"
            "val replay 00000001\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

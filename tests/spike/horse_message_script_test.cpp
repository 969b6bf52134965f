// The HORSE message in the real game process with the real game library,
// called by retail address from a test script: the zoom's counter, the sound
// word and the hold word of one frame from 0 and from 480 (empty lines: the
// script process has no message font).

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(HorseMessageScript, TheMessageZoomsInAndPlaysItsSoundOnceAtFullSize) {
  const std::string lines = run_test_script(
      "alloc t 16\n"
      "alloc c 4\n"
      "set32 0x561730 0\n"
      "set32 0x568650 0\n"
      "call 0x44e630 c t t+8 c 386\n"
      "val small [c]\n"
      "val quiet [0x561730]\n"
      "set32 c 480\n"
      "call 0x44e630 c t t+8 c 386\n"
      "val full [c]\n"
      "val played [0x561730]\n"
      "val hold [0x568650]\n");
  EXPECT_EQ(lines,
            "val small 00000020\n"
            "val quiet 00000000\n"
            "val full 00000200\n"
            "val played 00000001\n"
            "val hold 0000002d\n"
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing

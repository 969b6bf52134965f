// The skater's contact and recovery natives in the real game process, on a
// skater record from the retail heap and by retail address: the bail's hold
// with its press count, the trick flags without a pending stack, the basis of
// state 8, the nollie outside the ground states, the silent landing on
// terrain 6, and the trigger check of a skater that did not move with its
// one-time registration of the sweep's destructor.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(SkaterContactScript, ContactAndRecoveryRoutinesRunInTheGameProcess) {
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "alloc s 13624\n"
      "alloc pad 256\n"
      "set32 s+0x2ccc pad\n"
      // A bailing skater with two presses in the last 20 clock frames.
      "set32 0x5685f4 1000\n"
      "set32 s+0x2f64 1\n"
      "set32 s+0x50 0xfffff830\n"
      "set32 s+0x58 77\n"
      "set32 s+0x2b14 5\n"
      "set8 s+0x2a35 1\n"
      "set32 s+0x2a38 999\n"
      "set8 s+0x2a2d 1\n"
      "set32 s+0x2a30 990\n"
      "call 0x49d8a0 t s\n"
      "val speed [s+0x108]\n"
      "val vy [s+0x50]\n"
      "val ax [s+0x58]\n"
      // The trick flags of a running, unlanded trick with no pending stack.
      "set32 s+0x29c8 7\n"
      "set32 s+0x2c68 1\n"
      "set32 s+0x2c70 1\n"
      "call 0x496300 t s\n"
      "val running [s+0x29c8]\n"
      "val active [s+0x2c68]\n"
      "val takeoff [s+0x2c70]\n"
      // State 8: forward y 3496 is raised before the basis is squared.
      "set32 s+0x30f4 3000\n"
      "set32 s+0x30f8 3496\n"
      "set32 s+0x3108 0xfffff000\n"
      "call 0x4995d0 t s\n"
      "val contact [s+0x2ec0]\n"
      "val fx [s+0x30f4]\n"
      "val fy [s+0x30f8]\n"
      // In the air the nollie and a pending press are dropped.
      "set32 s+0x30b8 1\n"
      "set32 s+0x31f4 1\n"
      "set8 pad+0x51 1\n"
      "call 0x49e570 t s\n"
      "val nollie [s+0x31f4]\n"
      "mem press pad+0x51 1\n"
      "call 0x49a1e0 c 6\n"
      // An unmoved skater: the guard bit set once, the sweep vector cleared.
      "set32 0x56b780 5\n"
      "call 0x49d740 t s\n"
      "call 0x49d740 t s\n"
      "mem guard 0x56b7e4 1\n"
      "val sweep [0x56b780]\n"
      "val triggering [0x56a954]\n");
  // Speed 0x10000 + 2 x 21845 / 3; the upward velocity stopped; forward
  // (3000, 3796, 0) normalised; the nollie off and the press used up.
  EXPECT_EQ(lines,
            "val speed 000138e3\nval vy 00000000\nval ax 00000000\n"
            "val running 00000000\nval active 00000000\nval takeoff 00000000\n"
            "val contact 00000005\nval fx 000009eb\nval fy 00000c8d\n"
            "val nollie 00000000\nmem press 00\n"
            "mem guard 01\nval sweep 00000000\nval triggering 00000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

// The competition's displays in the real game process with the real game
// library, called by retail address from a test script: the prize figure pays
// the player's career once, and the judging display marks the heat score shown
// once the dropped judges have faded (the message font has one glyph without
// an image, so nothing reaches the screen).

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(CompetitionScript, ThePrizeIsPaidOnceAndTheHeatScoreShowsAfterTheFade) {
  // Player 1 skates character 3, whose career record is at 0x568d78; every
  // text word of the displays and of the prompt banner names one empty text.
  const std::string lines = run_test_script(
      "alloc g 64\n"
      "set32 0x56a9d4 g\n"
      "alloc k 0x3000\n"
      "set32 0x56a858 k\n"
      "set32 k+0x2cc0 3\n"
      "alloc t 16\n"
      "set32 0x52e68c t\n"
      "set32 0x52e680 t\n"
      "set32 0x52e690 t\n"
      "set32 0x52e694 t\n"
      "set32 0x52e698 t\n"
      "set32 0x52e6a4 t\n"
      "set32 0x52eb08 t\n"
      "set32 0x568d7c 100\n"
      "set32 0x55fed8 200\n"
      "set8 0x55ff92 0\n"
      "call 0x41ba50 s 0x55fe28 1500\n"
      "call 0x41ba50 s 0x55fe28 1500\n"
      "val cash [0x568d7c]\n"
      "val spending [0x568d80]\n"
      "set32 0x55fed0 99\n"
      "call 0x41b590 s 0x55fe28\n"
      "val faded [0x55fedc]\n"
      "set32 0x55fed0 100\n"
      "call 0x41b590 s 0x55fe28\n"
      "val shown [0x55fedc]\n");
  EXPECT_EQ(lines,
            "val cash 00000640\n"
            "val spending 000005dc\n"
            "val faded 00000000\n"
            "val shown 00010000\n"
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing

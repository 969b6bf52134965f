// The handicap and level select screens' natives in the real game process
// with the real game library, called by retail address from a test script:
// the banner's name cut, the globe's new targets, the level select's step
// and callback record, the mode menu's result, and the handicap step and a
// panel's poll.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(SelectScreensScript, TheNativesAnswerAtTheirRetailAddresses) {
  const std::string lines = run_test_script(
      // "AB CDEFGHIJKL": "AB", then the long word's nine letters and "...".
      "alloc src 32\n"
      "alloc dst 32\n"
      "bytes src 414220434445464748494a4b4c00\n"
      "call r=0x45a120 c dst src 0\n"
      "val first r\n"
      "mem line1 dst 3\n"
      "call r=0x45a120 c dst src+2 1\n"
      "val second r\n"
      "mem line2 dst 13\n"
      // The globe takes level 3's turn and marker as its targets.
      "alloc g 164\n"
      "set32 0x53c268+1284 777\n"
      "set32 0x53c26c+1284 42\n"
      "call 0x45a6b0 s g 3\n"
      "val target [g+140]\n"
      "val marker [g+132]\n"
      // The level select's step hands its result on and answers the done flag.
      "alloc o 1576\n"
      "alloc out 4\n"
      "set32 o+1572 5\n"
      "set8 o+1568 1\n"
      "call r=0x459d90 s o out\n"
      "val done r\n"
      "val result [out]\n"
      "alloc rec 16\n"
      "call 0x4588c0 c rec\n"
      "val exit [rec]\n"
      "val entry [rec+12]\n"
      // The mode menu's accepted id and player.
      "alloc m 576\n"
      "set32 m+564 4\n"
      "set32 m+572 1\n"
      "call r=0x45b080 s m out\n"
      "val chosen r\n"
      "val player [out]\n"
      // A ready panel stays ready; without the second pad the window leaves.
      "alloc p 868\n"
      "set8 p+860 1\n"
      "call r=0x4554f0 s p\n"
      "val ready r\n"
      "alloc w 848\n"
      "set32 0x56b2b0 0\n"
      "call r=0x455e90 s w\n"
      "val leave r\n");
  EXPECT_EQ(lines,
            "val first 00000002\n"
            "mem line1 414200\n"
            "val second 0000000a\n"
            "mem line2 434445464748494a4b2e2e2e00\n"
            "val target 00000309\n"
            "val marker 0000002a\n"
            "val done 00000001\n"
            "val result 00000005\n"
            "val exit 004588e0\n"
            "val entry 004588f0\n"
            "val chosen 00000004\n"
            "val player 00000001\n"
            "val ready 00000001\n"
            "val leave 00000002\n"
            "end\n");
}

}  // namespace
}  // namespace plankrun::testing

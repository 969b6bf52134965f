// Park generation in the real game process with the real game library: the
// piece tables looked up and set up for a theme, a zero-filled block from the
// retail heap, and a gap member's edge and curtain, called by retail address
// from a test script.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ParkGenerationScript, ThePieceTablesAnswerForATheme) {
  // Two piece records (ids by theme, kind) and the end row; the piece list
  // (empty, 20, 10, end); one turn row for base 10.
  const std::string lines = run_test_script(
      "set8 0x528820 10\nset8 0x528821 11\nset8 0x528822 12\nset8 0x528823 13\nset8 0x528844 0x10\n"
      "set8 0x528845 20\nset8 0x528846 21\nset8 0x528847 22\nset8 0x528848 23\nset8 0x528869 0x01\n"
      "set32 0x52886a 0xffffffff\n"
      "bytes 0x52a0c0 ff140afe\n"
      "bytes 0x529e18 0a64656667ff\n"
      "call f=0x4441c0 c 20 0\n"
      "val find f\n"
      "call 0x444020 c 1\n"
      "val theme [0x5614c8]\n"
      "val count [0x56118c]\n"
      "call t=0x444450 c 11 1 3\n"
      "val turned t\n"
      "call i=0x4442b0 c 21\n"
      "val position i\n"
      "call p=0x444380 c 2\n"
      "val translated p\n"
      "call k=0x444410 c 21\n"
      "val kind k\n");
  EXPECT_EQ(lines,
            "val find 00000001\n"
            "val theme 00000001\n"
            "val count 00000002\n"
            "val turned 00000066\n"
            "val position 00000001\n"
            "val translated 0000000b\n"
            "val kind 00000001\nend\n");
}

TEST(ParkGenerationScript, AGapMembersEdgeAndCurtainStandOnItsPiece) {
  // The retail heap over the host's zone block; a 16 x 16 park; a 1 x 1 piece
  // at column 0, row 0; its gap member on side 0; a zero-filled block.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "call z=0x4436a0 c 5\n"
      "mem zeroed z 8\n"
      "set32 0x528398 16\nset32 0x52839c 16\nset32 0x561488 340\nset32 0x56148c 170\n"
      "alloc p 568\n"
      "set8 p+8 1\nset8 p+10 1\n"
      "alloc g 88\n"
      "call 0x4410b0 s g\n"
      "set32 g+4 p\n"
      "call 0x4410e0 s g 0 0 0\n"
      "mem edge g+32 24\n"
      "call c=0x441240 s g\n"
      "val constants c\n"
      "alloc d 2148\n"
      "alloc o 76\n"
      "set32 g+20 o\n"
      "set8 g+57 1\n"
      "call n=0x441270 s g d\n"
      "val size n\n"
      "mem head d 8\n"
      "val z [o+16]\n");
  EXPECT_EQ(lines,
            "mem zeroed 0000000000000000\n"
            "mem edge b4f6ffff4c090000b4f6ffffa00a00000000000054010000\n"
            "val constants 00000864\n"
            "val size 00000864\n"
            "mem head 1804310048004800\n"
            "val z 009f6000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

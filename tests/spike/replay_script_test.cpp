// The replay kit in the real game process: a stream written, flushed and
// read back, short vectors scaled and measured, and two close highlights
// merged, all by retail address.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ReplayScript, BitsVectorsAndHighlightsAnswerTheirRetailAddresses) {
  // The retail heap over the host's zone block; the first stream record's
  // cursor on a fresh block; the first player's skater.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "alloc s 64\n"
      "set32 0x56e5e4 s\n"
      "set32 0x56e5ec s\n"
      "set32 0x56e5f0 0\n"
      "set32 0x56e5f4 32\n"
      "call 0x4ccc70 c 0x56e5d8 5 3\n"
      "call 0x4ccc70 c 0x56e5d8 0x2aaaaaaa 30\n"
      "call 0x4cbf70 c 0x56e5d8\n"
      "val w0 [s]\n"
      "val w1 [s+4]\n"
      "set32 0x56e5ec s\n"
      "set32 0x56e5f4 0\n"
      "call r=0x4cd5a0 c 0x56e5d8 3\n"
      "val a r\n"
      "call r=0x4cd5a0 c 0x56e5d8 30\n"
      "val b r\n"
      "call r=0x4ccc40 c 0xfffff800\n"
      "val n r\n"
      "alloc v 32\n"
      "set16 v 1000\n"
      "set16 v+2 0xfffd\n"
      "set16 v+4 40\n"
      "set16 v+8 100\n"
      "call 0x4cb130 c v+16 v+8 v\n"
      "val xy [v+16]\n"
      "maskval z [v+20] 0xffff\n"
      "set16 v 0xfed4\n"
      "set16 v+2 400\n"
      "set16 v+4 0\n"
      "call r=0x4cadc0 c v\n"
      "val length r\n"
      "alloc k 64\n"
      "set32 0x56a858 k\n"
      "set32 0x56e5f8 100\n"
      "call 0x4cb580 c k\n"
      "set32 0x56e5f8 150\n"
      "call 0x4cb5c0 c k 5\n"
      "set32 0x56e5f8 160\n"
      "call 0x4cb580 c k\n"
      "set32 0x56e5f8 200\n"
      "call 0x4cb5c0 c k 3\n"
      "set32 0x56e5f8 500\n"
      "call 0x4cb6e0 c\n"
      "val h0 [0x56e62c]\n"
      "val w0 [0x56e630]\n"
      "val w1 [0x56e638]\n");
  // 5 in 3 bits then 0x2AAAAAAA in 30; -2048 needs 12 bits; (1000, -3, 40)
  // times 100 cut to 16 bits; |(-300, 400, 0)|; the moments 85..158 and
  // 145..208 merged with the weight 5 + 3.
  EXPECT_EQ(lines,
            "val w0 55555555\nval w1 00000001\nval a 00000005\nval b 2aaaaaaa\nval n 0000000c\n"
            "val xy fed486a0\nval z 00000fa0\nval length 000001f4\n"
            "val h0 00d00055\nval w0 00000008\nval w1 00000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

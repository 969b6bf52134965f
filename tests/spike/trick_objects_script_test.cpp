// Trick objects and the end-of-round event in the real game process with
// the real game library, called by retail address from a test script: a
// trick record made from a laid node, a map line queued as a primitive, the
// colour pulse of its item, a start tip and a versus round counted.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(TrickObjectsScript, ARecordFromItsNodeJoinsTheListAndItsMapLineIsQueued) {
  const std::string lines = run_test_script(
      // Node 0 of type 12 without links, its checksum 0x1234 at +4.
      "alloc node 16\n"
      "set16 node 12\n"
      "set32 node+4 0x1234\n"
      "alloc tab 8\n"
      "set32 tab node\n"
      "set32 0x56e210 tab\n"
      "set32 0x56e214 1\n"
      "alloc rec 24\n"
      "call 0x4bd760 t rec 0 0\n"
      "same head [0x56db90] rec\n"
      "val sum [rec+4]\n"
      // A map line from (10, -100) to (100, -200) at scale 15872.
      "alloc prims 64\n"
      "alloc disp 256\n"
      "alloc ot 8\n"
      "set32 disp+132 ot\n"
      "set32 0x560fd4 disp\n"
      "set32 0x560fd0 prims\n"
      "set32 0x568628 prims+64\n"
      "set32 0x541570 15872\n"
      "set32 0x541568 0\n"
      "set32 0x54156c 0\n"
      "set32 0x29da394 512\n"
      "set32 0x29da398 240\n"
      "call 0x4bdea0 c 10 0xffffff9c 100 0xffffff38 0x123456\n"
      "same linked [ot] prims\n"
      "val command [prims+4]\n"
      "val first [prims+8]\n"
      "val second [prims+12]\n"
      // Claimed, its item pulses blue by the frame clock outside the versus modes.
      "alloc item 64\n"
      "set32 item+0x24 0x11223344\n"
      "set8 rec+10 1\n"
      "set32 rec+20 item\n"
      "set32 0x533f38 2\n"
      "set32 0x56db8c 0\n"
      "set32 0x56e320 100\n"
      "call 0x4bdd00 c\n"
      "val colour [item+0x24]\n");
  EXPECT_EQ(lines,
            "same head 1\n"
            "val sum 00001234\n"
            "same linked 1\n"
            "val command 40123456\n"
            "val first 003e000a\n"
            "val second 007c0064\n"
            "val colour 1122332e\nend\n");
}

TEST(TrickObjectsScript, TheEndOfRoundEventCountsAVersusRoundOnce) {
  const std::string lines = run_test_script(
      "alloc one 0x3200\n"
      "alloc two 0x3200\n"
      "set32 0x56a858 one\n"
      "set32 0x56a85c two\n"
      "set32 0x533f38 8\n"
      "set32 one+0x2cdc 300\n"
      "set32 two+0x2cdc 100\n"
      "set32 two+0x3144 7\n"
      "set32 0x568658 0\n"
      "set8 0x6a3d49 0\n"
      "call 0x466c10 c\n"
      "call 0x466c10 c\n"
      "val won [0x56b7dc]\n"
      "val lost [0x56b798]\n"
      "val streak [0x56b7b4]\n"
      "val best [0x56b7a4]\n"
      "val ending [0x568818]\n"
      "val cleared [two+0x3144]\n");
  EXPECT_EQ(lines,
            "val won 00000001\n"
            "val lost 00000001\n"
            "val streak ffffffff\n"
            "val best 0000012c\n"
            "val ending 00000050\n"
            "val cleared 00000000\nend\n");
}

TEST(TrickObjectsScript, AStartTipIsLoadedWithItsFirstTitle) {
  const std::string lines = run_test_script(
      "set32 0x56a46c 1\n"
      "set32 0x56dbf0 0\n"
      "set32 0x56a40c 0\n"
      "set32 0x56a414 0\n"
      "set32 0x56a898 0\n"
      "set32 0x53c288 0\n"
      "set32 0x52e290 0x52e000\n"
      "call 0x4c4950 t 0x56db98 4\n"
      "val title [0x56dc28]\n"
      "val countdown [0x56dc38]\n"
      "val remembered [0x56a40c]\n");
  EXPECT_EQ(lines,
            "val title 0052e000\n"
            "val countdown 000000c8\n"
            "val remembered 00000010\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

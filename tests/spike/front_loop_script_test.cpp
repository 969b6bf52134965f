// The front-end loop's natives in the real game process with the real game
// library, called by retail address from test scripts: texture-set entries,
// the skater slot sync, the shell switches and the end of a run with its
// high-score table.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

std::string run_script(const std::string& script, bool lenient = false) {
  SpikeRun spike;
  const std::string script_path = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  write_file(script_path, script);
  spike.library = std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so";
  spike.env["PN_ORACLE_SCRIPT"] = script_path;
  spike.env["PN_ORACLE_OUT"] = out;
  if (lenient) spike.env["PN_RESOLVER_LENIENT"] = "1";  // the skater input reset has no native yet
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_file(out);
}

TEST(FrontLoopScript, TextureSetEntriesAndTheSlotSync) {
  const std::string lines = run_script(
      // Character 5 takes its later texture sets from the second table.
      "set8 0x53ac44 2\n"
      "call r=0x4547f0 c 3 7\n"
      "val plain r\n"
      "call r=0x4547f0 c 3 8\n"
      "val past r\n"
      "call r=0x4547f0 c 5 12\n"
      "val flagged r\n"
      // Both players' slots are 0: player 0's last slot is 0 (unchanged),
      // player 1's is 9 (changed).
      "set8 0x55faf9 9\n"
      "set8 0x55fb36 0x11\n"
      "set8 0x55fafa 0x21\n"
      "set8 0x55fb0e 0x22\n"
      "set8 0x55fb22 0x23\n"
      "call 0x454760 c\n"
      "mem saved_a 0x56a2dc 2\n"
      "mem current 0x55fb36 6\n"
      "mem last 0x55faf8 2\n");
  EXPECT_EQ(lines,
            "val plain 0053a92c\n"
            "val past 0053a94c\n"
            "val flagged 0053c0f8\n"
            "mem saved_a 1121\n"
            "mem current 112100220023\n"
            "mem last 0000\nend\n");
}

TEST(FrontLoopScript, TheSwitchesFreezeTheRunAndTheEndOfARunEntersTheTable) {
  const std::string lines = run_script(
      "set32 0x5616e0 9\n"
      "call 0x44e5c0 c\n"
      "val status [0x561bfc]\n"
      "val paused [0x561c04]\n"
      "val frames [0x5616e0]\n"
      "set32 0x56865c 256\n"
      "call 0x44e950 c\n"
      "val frames [0x5616e0]\n"
      "call 0x44e3f0 c\n"
      "val slide [0x56172c]\n"
      "val offset [0x561934]\n"
      // A single session on level 3 whose table holds 500 and 100.
      "alloc x 0x3200\n"
      "set32 0x56a858 x\n"
      "alloc list 64\n"
      "set32 0x56a960 list\n"
      "set32 0x533f38 3\n"
      "set32 0x533f3c 1\n"
      "set32 0x56a898 3\n"
      "set32 0x569f80 500\n"
      "set32 0x569f88 100\n"
      "set32 x+0x16c 300\n"
      "set32 x+0x2cc0 6\n"
      "set8 0x56a408 0x41\n"
      "set32 0x561bfc 0\n"
      "call 0x44e0f0 c\n"
      "val status [0x561bfc]\n"
      "val rank [0x52bf34]\n"
      "mem table 0x569f7c 24\n",
      true);
  EXPECT_EQ(lines,
            "val status 00000033\n"
            "val paused 00000001\n"
            "val frames 00000000\n"
            "val frames 0000000b\n"
            "val slide 0000020a\n"
            "val offset fffffff6\n"
            // Over the empty career an unlock announcement starts (53) and its status stays.
            "val status 00000035\n"
            "val rank 00000001\n"
            "mem table 00000000f4010000410000062c0100000000000064000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

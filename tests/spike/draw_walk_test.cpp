// The game process walks an ordering table through the real game library
// without any video table: the state words, the counters' effects and the
// retail vertex buffer are the game's to read.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(DrawWalk, AFrameRunsWithoutAVideoTable) {
  SpikeRun spike;
  spike.library = built_game_library();
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // A three-entry table in the host's zone block, a 30 x 12 tile of depth
  // 0.5 linked between its last two entries, the retail viewport record the
  // fog start reads, one scene, the list, the present.
  write_file(script,
             "call 0x4d3b00 c 0x4f00100 3\n"
             "set32 0x563a38 0x4f00300\n"
             "set16 0x4f0030a 1\n"
             "set32 0x4f00200 0x4f00108\n"
             "set32 0x4f00204 0x60302010\n"
             "set16 0x4f00208 100\n"
             "set16 0x4f0020a 50\n"
             "set16 0x4f0020c 30\n"
             "set16 0x4f0020e 12\n"
             "set32 0x4f00210 0x3f000000\n"
             "set32 0x4f00110 0x4f00200\n"
             "call 0x4d3b40 c 0 0xff000000\n"
             "call 0x4d3160 c 0x4f00110\n"
             "val scenes [0x6a04b8]\n"
             "val polygons [0x6a0068]\n"
             "val depth [0x549dac]\n"
             "val x0 [0x549e30]\n"
             "val x2 [0x549e58]\n"
             "val y2 [0x549e5c]\n"
             "call 0x4d0c30 c\n"
             "val open [0x6a04c4]\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  spike.env["PN_RESOLVER_LENIENT"] = "1";  // the retail fog set-up has no native yet
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // 100.0, then the third corner (130, 62) as floats; the scene closed (its
  // list-drawn byte, the next one up, stays set).
  EXPECT_EQ(read_file(out),
            "val scenes 00000001\nval polygons 00000001\nval depth 00000002\n"
            "val x0 42c80000\nval x2 43020000\nval y2 42780000\nval open 00000100\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

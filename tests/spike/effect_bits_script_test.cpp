// Effect bits in the real game process: a pixel bit from the retail heap,
// moved by the move pass through its guest vtable, marked dead and removed,
// and the camera generator seeded and drawn from, all by retail address.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(EffectBitsScript, ABitIsMovedDiesAndIsRemovedInTheGameProcess) {
  SpikeRun spike;
  spike.library = built_game_library();
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // The retail heap over the host's zone block; the pixel class's vtable
  // (ScalarDelete, default Move) at its retail word; the lists start empty.
  write_file(script,
             "set32 0x562018 0x4f00020\n"
             "call 0x458690 c 16\n"
             "set32 0x518434 0x405fd0\n"
             "set32 0x518438 0x403f90\n"
             "call b=0x403d30 c 60\n"
             "call 0x405fb0 t b\n"
             "set32 b+28 0x100\n"
             "val head [0x55f6e4]\n"
             "val count [0x55f72c]\n"
             "val bytes [0x55f728]\n"
             "call 0x407270 c\n"
             "call 0x407270 c\n"
             "val x [b+16]\n"
             "val vx [b+28]\n"
             "call 0x403e40 t b\n"
             "call 0x407270 c\n"
             "val x [b+16]\n"
             "call 0x403bd0 c\n"
             "val head [0x55f6e4]\n"
             "val count [0x55f72c]\n"
             "val bytes [0x55f728]\n"
             "call 0x40b4e0 c 0\n"
             "call r=0x40b500 c 1000\n"
             "val rand r\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string lines = read_file(out);
  const std::size_t head = lines.find("val head ");
  ASSERT_NE(head, std::string::npos) << lines;
  const std::string bit = lines.substr(head + 9, 8);
  EXPECT_NE(bit, "00000000");
  // Two moves: x 0x100 + 0x80, the velocity halved twice; none once dead;
  // the block and its count given back; 981 is the seeded first draw.
  EXPECT_EQ(lines, "val head " + bit +
                       "\nval count 00000001\nval bytes 00000040\nval x 00000180\nval vx 00000040\nval x 00000180\n"
                       "val head 00000000\nval count 00000000\nval bytes 00000000\nval rand 000003d5\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

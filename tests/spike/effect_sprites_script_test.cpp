// Animated sprites and skater dust in the real game process: a simple
// animation played once from the retail heap, moved by the move pass
// through its guest vtable until it dies and is removed, and a landing
// burst started and its parameters looked up, all by retail address.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(EffectSpritesScript, ASimpleAnimationPlaysOnceAndIsRemoved) {
  // The retail heap over the host's zone block; the simple animation's
  // vtable at its retail word; a six-frame animation at index 2 and an
  // animation step of one frame a move.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\ncall 0x458690 c 16\n"
      "set32 0x518444 0x406490\nset32 0x518448 0x406570\n"
      "alloc an 64\nset32 an 6\nset32 0x55f6fc an+4\nset32 0x56865c 512\n"
      "alloc pos 12\nset32 pos 0x1000\nset32 pos+4 0x2000\nset32 pos+8 0x3000\n"
      "call b=0x403d30 c 108\n"
      "call 0x4064b0 t b pos 2 300 1 1 0xffffffff\n"
      "val end [b+104]\nval z [b+24]\nval head [0x55f6f0]\n"
      "call 0x407270 c\ncall 0x407270 c\ncall 0x407270 c\ncall 0x407270 c\n"
      "val frame [b+76]\nval dead [b+52]\n"
      "call 0x407270 c\n"
      "val dead [b+52]\n"
      "call 0x403bd0 c\n"
      "val head [0x55f6f0]\nval count [0x55f72c]\nval bytes [0x55f728]\n");
  const std::size_t head = lines.find("val head ");
  ASSERT_NE(head, std::string::npos) << lines;
  const std::string bit = lines.substr(head + 9, 8);
  EXPECT_NE(bit, "00000000");
  // End frame -1 is the last of six; frame 4 after four moves (the frame
  // byte above the flags and count bytes); dead on the fifth.
  EXPECT_EQ(lines, "val end 00000005\nval z 00003000\nval head " + bit +
                       "\nval frame 00040600\nval dead 00010101\nval dead 01010101\n"
                       "val head 00000000\nval count 00000000\nval bytes 00000000\nend\n");
}

TEST(EffectSpritesScript, ALandingBurstTakesItsCountAndTheTerrainsParameters) {
  const std::string lines = run_test_script(
      "alloc r 64\nalloc o 48\n"
      "set32 r+52 0\nset32 r+56 0\nset32 r+60 0\n"
      "set32 o 0\nset32 o+8 0\nset32 o+16 0\nset32 o+24 0\nset32 o+32 0\nset32 o+40 0\n"
      "call 0x431260 t r 6 0\n"
      "val emit [r+60]\nval kind [r+56]\n"
      "call 0x4318a0 t r 3 o o+8 o+16 o+24 o+32 o+40\n"
      "val scale [o]\nval grey [o+8]\nval fade [o+16]\nval growth [o+24]\nval count [o+32]\nval spread [o+40]\n"
      "call 0x4317c0 t r 0 o o+8 o+16 o+24 o+32 o+40\n"
      "val scale [o]\nval count [o+32]\n");
  EXPECT_EQ(lines,
            "val emit 0000000c\nval kind 00000000\n"
            "val scale 00000100\nval grey 00000040\nval fade 00000001\nval growth 00000008\n"
            "val count 00000008\nval spread 00000010\n"
            "val scale 00000000\nval count 00000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

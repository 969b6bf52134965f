// The render kit's animation and model natives in the real game process with
// the real game library, called by retail address from test scripts: a
// channel stream, a compressed pose and a links packet on the retail heap,
// a built pose, a tween, the blockmap, the pass cleanup, the segment
// distance and a model list.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(AnimationScript, AStreamAPoseALinksPacketAndABuiltPoseOnTheRetailHeap) {
  // Region 0: one bone, its own parent; one compressed animation of two
  // frames holding x = 7.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "alloc s 16\n"
      "bytes s 33640080\n"
      "alloc o 16\n"
      "call e=0x4305f0 c s o 1 5\n"
      "same end e s+4\n"
      "mem values o 10\n"
      "alloc obj 400\n"
      "alloc m 16\n"
      "set32 m 1\n"
      "set32 0x56d43c m+4\n"
      "alloc pt 16\n"
      "set32 pt+8 1\n"
      "set32 0x56d440 pt\n"
      "alloc h 4\n"
      "set32 0x56d448 h\n"
      "alloc t 64\n"
      "set32 t 0x2c\n"
      "set32 t+8 1\n"
      "set32 t+12 16\n"
      "set32 t+16 2\n"
      "bytes t+24 0f0f0f0e07000f0f\n"
      "set32 0x56d444 t+8\n"
      "set16 0x56d460 1\n"
      "call p=0x430920 c obj\n"
      "same cached p [obj+236]\n"
      "mem pose p 24\n"
      "alloc lp 16\n"
      "set16 lp+2 1\n"
      "set16 lp+6 0xffff\n"
      "call 0x464c00 c obj lp\n"
      "mem parent lp+14 2\n"
      "set16 obj+4 4\n"
      "set16 [obj+316]+6 5\n"
      "call 0x465300 c obj\n"
      "mem built [obj+312]+18 6\n"
      "call 0x464bb0 c obj\n"
      "val pose [obj+312]\n"
      "val links [obj+320]\n");
  EXPECT_EQ(lines,
            "same end 1\n"
            "mem values 6400620060005e005c00\n"
            "same cached 1\n"
            "mem pose 001000000000000000100000000000000010070000000000\n"
            "mem parent ffff\n"
            "mem built 0c0000000000\n"
            "val pose 00000000\n"
            "val links 00000000\nend\n");
}

TEST(AnimationScript, ATweenTheBlockmapTheCleanupTheSegmentDistanceAndAModelList) {
  const std::string lines = run_test_script(
      // A one-bone key every 4 frames, at frame 2: half-way from 0 to 100.
      "alloc obj 400\n"
      "set8 obj+31 1\n"
      "alloc t 128\n"
      "set32 t 0x2a\n"
      "set32 t+8 1\n"
      "set32 t+12 16\n"
      "set32 t+16 0x3000a\n"
      "bytes t+48 640064006400640064006400640064006400640064006400\n"
      "set32 0x56d488 t+8\n"
      "set16 0x56d4a4 1\n"
      "set16 obj+244 2\n"
      "call 0x465060 c obj\n"
      "mem tween 0x567cb0 24\n"
      // A blockmap of one cell holding record 2 of region 3.
      "set32 0x537c80 3\n"
      "set32 0x56d504 0x100000\n"
      "alloc d 64\n"
      "set32 d+8 4096\n"
      "set32 d+16 0x10001\n"
      "set32 d+28 1\n"
      "set32 d+32 2\n"
      "call 0x4667e0 c 0 d\n"
      "val size [0x567f94]\n"
      "same cell [0x567fa0] d+32\n"
      "val entry [d+32]\n"
      // The cleanup of a 320 x 240 view.
      "set32 0x29da3a0 0\n"
      "set32 0x29da394 320\n"
      "set32 0x29da398 240\n"
      "alloc vw 32\n"
      "set16 vw 320\n"
      "set16 vw+2 240\n"
      "set32 0x563a38 vw\n"
      "alloc ot 32768\n"
      "set32 0x56433c ot\n"
      "alloc buf 200\n"
      "set32 0x560fd4 buf\n"
      "set32 buf+132 ot\n"
      "alloc prim 64\n"
      "set32 0x560fd0 prim\n"
      "set32 0x568628 prim+40\n"
      "call 0x45f3f0 c\n"
      "mem rect prim+4 12\n"
      "same linked [ot+32760] prim\n"
      "val depth [prim+16]\n"
      // Two segments crossing at the origin.
      "alloc v 96\n"
      "set32 v 0xfff60000\n"
      "set32 v+12 0xa0000\n"
      "set32 v+28 0xfff60000\n"
      "set32 v+40 0xa0000\n"
      "call r=0x465830 c v v+12 v+24 v+36 v+48 v+60 v+64 v+76\n"
      "val distance r\n"
      "val s [v+60]\n"
      "val u [v+76]\n"
      // A model list built and torn down.
      "alloc l 64\n"
      "call 0x431190 s l\n"
      "val list [l]\n"
      "call 0x4311d0 s l\n"
      "val list [l]\n");
  EXPECT_EQ(lines,
            "mem tween 320032003200320032003200320032003200320032003200\n"
            "val size 00001000\n"
            "same cell 1\n"
            "val entry 00100098\n"
            "mem rect 000000e3000000000002f000\n"
            "same linked 1\n"
            "val depth bf800000\n"
            "val distance 00000000\n"
            "val s 00000800\n"
            "val u 00000800\n"
            "val list 0051884c\n"
            "val list 005184b4\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

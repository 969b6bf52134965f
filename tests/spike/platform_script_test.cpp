// Platforms and power-ups in the real game process with the real game
// library, called by retail address from a test script: a platform whose
// class slots name the platform's script operations runs its update, which
// scales it, sets its target, reaches the target and steps its physics; a
// power-up with a life of 61 ages through its last second.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(PlatformScript, APlatformScalesAndReachesItsTargetInItsUpdate) {
  // 0x4304 50 10; 0x4220 (10, 0, 0); 0x4107; 0x4300.
  const std::string lines = run_test_script(
      "alloc tbl 64\n"
      "set32 tbl+28 0x4a07e0\n"
      "set32 tbl+32 0x4a1060\n"
      "set32 tbl+36 0x4a1270\n"
      "alloc obj 544\n"
      "set32 obj tbl\n"
      "set16 obj+4 0x111\n"
      "set8 obj+364 1\n"
      "set16 obj+416 32\n"
      "set32 obj+516 0xffffffff\n"
      "set32 obj+520 0xffffffff\n"
      "alloc s 32\n"
      "bytes s 044332000a0020420a000000000000000000000007410043\n"
      "set32 obj+380 s\n"
      "call 0x49fef0 t obj\n"
      "val scale [obj+40]\n"
      "val frames [obj+484]\n"
      "val x [obj+8]\n"
      "val moving [obj+376]\n"
      "call 0x49fef0 t obj\n"
      "val scaled [obj+40]\n"
      "same stands [obj+380] s+22\n");
  EXPECT_EQ(lines,
            "val scale 10cc10cc\n"
            "val frames 000a000a\n"
            "val x 0000a000\n"
            "val moving 00000000\n"
            "val scaled 11981198\n"
            "same stands 1\nend\n");
}

TEST(PlatformScript, APowerupShrinksItsBobInItsLastSecond) {
  const std::string lines = run_test_script(
      "alloc tbl 16\n"
      "set32 tbl+4 0x4a8280\n"
      "alloc pu 256\n"
      "set32 pu tbl\n"
      "set16 pu+4 1\n"
      "set16 pu+234 50\n"
      "set16 pu+236 50\n"
      "set16 pu+240 61\n"
      "set32 0x56a8d4 2\n"
      "call 0x4a8620 t pu\n"
      "val first [pu+240]\n"
      "val bob [pu+236]\n"
      "call 0x4a8620 t pu\n"
      "val life [pu+240]\n"
      "val shrunk [pu+236]\n"
      "val shown [pu+4]\n");
  EXPECT_EQ(lines,
            "val first 0000003c\n"
            "val bob 00000032\n"
            "val life 0000003b\n"
            "val shrunk 00000031\n"
            "val shown 00000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

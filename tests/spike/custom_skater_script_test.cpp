// The custom-skater data in the real game process with the real game
// library: the colour model, the texture database and table on the retail
// heap, and the small string natives, called by retail address from a test
// script.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(CustomSkaterScript, ColoursTextureSetsAndStrings) {
  // (255, 0, 1) takes the red branch and wraps to just under 360 degrees;
  // 120 degrees at full saturation and value is pure green. A texture name
  // is stored lower case in an entry from the retail heap; a committed set
  // is found by its id and steps to itself; the string natives work in place.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "alloc o 16\n"
      "call 0x423cd0 c 0x1ff 0 1 o o+4 o+8\n"
      "mem hsv o 12\n"
      "call 0x423ea0 c 0x7800000 0x100000 0xff000 o o+1 o+2\n"
      "mem rgb o 3\n"
      "alloc m 27152\n"
      "alloc n 16\n"
      "bytes n 48616e642e424d5000\n"
      "call e=0x41d860 t m+26120 n\n"
      "mem name e+8 9\n"
      "call f=0x41d860 t m+26120 n\n"
      "same again f e\n"
      "val entries [m+27148]\n"
      "alloc r 68\n"
      "set32 r 5\n"
      "set32 r+4 0xffffffff\n"
      "set32 r+48 e\n"
      "set8 r+64 1\n"
      "call 0x41ef50 t m r\n"
      "call s=0x41dc30 t m 5\n"
      "same found s m+4\n"
      "call i=0x41ddb0 t m 0xffffffff 5 1\n"
      "val step i\n"
      "call 0x4b8340 c n\n"
      "mem lower n 9\n"
      "bytes n 09\n"
      "call b=0x4b8360 c n\n"
      "val blank b\n");
  EXPECT_EQ(lines,
            "mem hsv 403c7c160000100000f00f00\n"
            "mem rgb 00ff00\n"
            "mem name 68616e642e626d7000\n"
            "same again 1\n"
            "val entries 00000001\n"
            "same found 1\n"
            "val step 00000000\n"
            "mem lower 68616e642e626d7000\n"
            "val blank 00000001\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

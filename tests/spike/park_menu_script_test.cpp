// The park menu in the real game process with the real game library: a
// menu record without its list widget answers every frame with "nothing to
// take", draws nothing in a step without a widget, and is destroyed back to
// the base class; without a labels resource every row shows the empty text.
// Called by retail address from a test script.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ParkMenuScript, AMenuWithoutItsListEndsAndIsDestroyed) {
  const std::string lines = run_test_script(
      "alloc r 324\n"
      "set32 r+92 4\n"
      "call 0x433090 c r 3\n"
      "val step [r+88]\n"
      "call u=0x432c10 c r\n"
      "val drawn u\n"
      "call p=0x432c60 c r\n"
      "val result p\n"
      "val kept [r+100]\n"
      "call 0x432b60 c r 0\n"
      "val class [r]\n"
      "alloc q 324\n"
      "call 0x433160 c q\n"
      "val first [q+124]\n"
      "val last [q+320]\n");
  EXPECT_EQ(lines,
            "val step 00000003\n"
            "val drawn 00000000\n"
            "val result 00000002\n"
            "val kept 00000002\n"
            "val class 005184b4\n"
            "val first 005252f0\n"
            "val last 005252f0\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

// The object script machine in the real game process with the real game
// library, called by retail address from a test script: a fixture object
// whose class slots name the base command, field and variable routines runs
// a script that sets a field, moves itself by arithmetic on a variable,
// sets a label and yields.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ObjectScriptScript, AFixtureObjectRunsItsScriptThroughItsClassSlots) {
  // 0x2100 7; 0x4110 0x2141 3; 0x4104 0; 0x4107; 0x4100.
  const std::string lines = run_test_script(
      "alloc tbl 64\n"
      "set32 tbl+28 0x4015e0\n"
      "set32 tbl+32 0x4027f0\n"
      "set32 tbl+36 0x402bb0\n"
      "alloc obj 512\n"
      "set32 obj tbl\n"
      "set8 obj+364 1\n"
      "alloc s 32\n"
      "bytes s 002107001041412103000441000007410041\n"
      "call 0x401520 t obj s\n"
      "val hp [obj+180]\n"
      "val y [obj+12]\n"
      "same label [obj+384] s+14\n"
      "same cursor [obj+380] s+16\n"
      "val running [obj+364]\n"
      "call 0x401520 t obj [obj+380]\n"
      "val ended [obj+364]\n");
  EXPECT_EQ(lines,
            "val hp 00000007\n"
            "val y 00003000\n"
            "same label 1\n"
            "same cursor 1\n"
            "val running 00000001\n"
            "val ended 00000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

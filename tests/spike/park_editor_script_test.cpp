// The park editor in the real game process with the real game library: the
// park name, the editor command table, and the camera's presets, direction
// remap and facing, called by retail address from a test script.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ParkEditorScript, TheParkNameAndTheCommandTableAnswer) {
  const std::string lines = run_test_script(
      "bytes 0x5256dc 5b25735d00\n"
      "alloc n 8\n"
      "bytes n 41424300\n"
      "set8 0x56acfb 1\n"
      "call 0x432980 c n 1\n"
      "mem name 0x53d7b4 6\n"
      "mem card 0x56acfb 1\n"
      "alloc t 28\n"
      "call 0x4331d0 c t\n"
      "val run [t+12]\n"
      "val save [t+24]\n"
      "call 0x432860 c 4 0\n");
  EXPECT_EQ(lines,
            "mem name 5b4142435d00\n"
            "mem card 00\n"
            "val run 00433210\n"
            "val save 00433260\nend\n");
}

TEST(ParkEditorScript, TheCameraStartsOnItsPresetAndReportsItsFirstFacing) {
  const std::string lines = run_test_script(
      "alloc c 76\n"
      "call 0x437270 c c\n"
      "val preset [c]\n"
      "val pitch [c+32]\n"
      "call d=0x437650 c c 9\n"
      "val direction d\n"
      "set32 c+4 1024\n"
      "call e=0x437650 c c 1\n"
      "val turned e\n"
      "alloc o 8\n"
      "call l=0x437720 c c o\n"
      "val first l\n"
      "call m=0x437720 c c o\n"
      "val again m\n");
  EXPECT_EQ(lines,
            "val preset 00000001\n"
            "val pitch 000001c7\n"
            "val direction 00000009\n"
            "val turned 00000008\n"
            "val first 00000001\n"
            "val again 00000000\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

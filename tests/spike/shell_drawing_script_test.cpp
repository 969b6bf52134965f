// The shell's screen primitives and a text window in the real game process
// with the real game library, called by retail address from a test script:
// a filled rectangle at the top overlay entry after the reset, a line at the
// table's head, and a window's background queued by the frame's draw.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(ShellDrawingScript, APanelsRectangleAndLineAreLinkedWhereTheyBelong) {
  // A 640 x 480 display, a table whose start is its allocation (depth -1.0).
  const std::string lines = run_test_script(
      "alloc b 180\n"
      "alloc t 32776\n"
      "alloc p 256\n"
      "set32 0x29da394 640\n"
      "set32 0x29da398 480\n"
      "set32 0x560fd4 b\n"
      "set32 b+132 t\n"
      "set32 b+136 t\n"
      "set32 0x560fd0 p\n"
      "set32 0x568628 p+200\n"
      "call 0x4b0950 c\n"
      "call 0x4b0600 c 10 20 100 50 255 0 0\n"
      "mem quad p+4 24\n"
      "val depth [0x537b3c]\n"
      "same top [t+32760] p\n"
      "call 0x48ab20 c 10 20 30 40 0x123456\n"
      "mem line p+28 20\n"
      "same head [t] p+28\n");
  EXPECT_EQ(lines,
            "mem quad ff0000280c00280089002800" "0c008c0089008c00000080bf\n"
            "val depth 00000ffe\n"
            "same top 1\n"
            "mem line 00000000563412400c002800" "25005000000080bf\n"
            "same head 1\nend\n");
}

TEST(ShellDrawingScript, TextWindowBackgroundsGoToTheSecondEntry) {
  const std::string lines = run_test_script(
      "alloc b 180\n"
      "alloc t 64\n"
      "alloc w 96\n"
      "set32 0x29da394 512\n"
      "set32 0x29da398 240\n"
      "set32 0x560fd4 b\n"
      "set32 b+132 t\n"
      "set32 b+136 t\n"
      "call 0x4ba7a0 s w 7 10 20 100 40\n"
      "val lines [w+80]\n"
      "same head [0x56db70] w\n"
      "call 0x4badf0 c\n"
      "same queued [t+8] w+4\n"
      "mem quad w+8 24\n");
  EXPECT_EQ(lines,
            "val lines 00000004\n"
            "same head 1\n"
            "same queued 1\n"
            "mem quad 323232280a0014006e001400" "0a003c006e003c00000080bf\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

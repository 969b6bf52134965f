// The render kit's palettes and images in the real game process with the
// real game library: slots, a palette made with its key colour, its cache
// record on the operator new seam, and a sliced image drawn into a primitive
// area, called by retail address from a test script.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(PaletteImageScript, APaletteTakesASlotAndItsColoursAreConverted) {
  // The retail heap over the zone block; the pools; slot 1 taken first, so
  // the palette gets slot 2 (identifier 128). The palette's key colour
  // becomes 0, the rest opaque; the cache record holds the device colours
  // of the 1-5-5-5 format.
  const std::string lines = run_test_script(
      "set32 0x562018 0x4f00020\n"
      "call 0x458690 c 16\n"
      "call 0x48a0b0 c 256 80\n"
      "call s=0x48a490 c\n"
      "val slot s\n"
      "alloc p 32\n"
      "bytes p 1f7c00001f00e003\n"
      "call n=0x48a7e0 c 0xab p 1\n"
      "mem colours p 8\n"
      "val node [n]\n"
      "call f=0x48a400 c 0xab\n"
      "same found f n\n"
      "set32 0x6a04f8 5\nset32 0x6a04fc 5\nset32 0x6a0500 5\nset32 0x6a0504 1\n"
      "set32 0x6a0508 10\nset32 0x6a050c 5\nset32 0x6a0510 0\nset32 0x6a0514 15\n"
      "call r=0x4da680 c 0xab p 4\n"
      "val records [0x6a0518]\n"
      "mem device [r+8] 8\n"
      "set32 n+12 r\n"
      "call 0x48a420 c\n"
      "val records [0x6a0518]\n"
      "val list [0x56b2f0]\n");
  EXPECT_EQ(lines,
            "val slot 00000001\n"
            "mem colours 000000801f80e083\n"
            "val node 01020080\n"
            "same found 1\n"
            "val records 00000001\n"
            "mem device 0000008000fce083\n"
            "val records 00000000\n"
            "val list 00000000\nend\n");
}

TEST(PaletteImageScript, ASlicedImageIsDrawnAsOneTexturedPacket) {
  // A 64 x 32 8-bit image at (100, 50) on a 640 x 480 window, into a
  // primitive area on an ordering table of one entry.
  const std::string lines = run_test_script(
      "alloc b 512\n"
      "set32 0x29da394 640\n"
      "set32 0x29da398 480\n"
      "set32 0x560fd4 b\n"
      "set32 b+132 b+200\n"
      "set32 b+200 0\n"
      "set32 0x560fd0 b+240\n"
      "set32 0x568628 b+400\n"
      "alloc i 96\n"
      "call 0x456cd0 s i\n"
      "set16 i+64 64\n"
      "set16 i+66 32\n"
      "set8 i+88 1\n"
      "call 0x457160 s i 100 50 0\n"
      "same head [b+200] b+240\n"
      "mem quad b+244 36\n"
      "val width [i+64]\n");
  EXPECT_EQ(lines,
            "same head 1\n"
            "mem quad 8080802d7d00640000000000cd0064003f0080007d00a400001f0000cd00a4003f1f0000\n"
            "val width 00200040\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

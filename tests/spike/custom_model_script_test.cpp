// The custom skater model's stitch tables, texture spool entries and word
// splitting in the real game process with the real game library, called by
// retail address from test scripts.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

TEST(CustomModelScript, SeamCountsModelSizesAndPartMapLookups) {
  // A model of two vertices (the first a seam vertex), two normals and one
  // face whose length 7 counts as 4 bytes.
  const std::string lines = run_test_script(
      "alloc m 80\n"
      "fill m 0 80\n"
      "bytes m 0000020002000100\n"
      "set8 m+34 1\n"
      "set16 m+62 7\n"
      "alloc p 960\n"
      "fill p 0xff 960\n"
      "set32 p+8 5\n"
      "set32 p+12 9\n"
      "call n=0x425110 t m\n"
      "val seams n\n"
      "call s=0x425180 t m\n"
      "val size s\n"
      "call v=0x425200 t 5 p\n"
      "val value v\n"
      "call k=0x425270 t 9 p\n"
      "val key k\n"
      "call h=0x4252a0 t 4 p\n"
      "val has h\n");
  EXPECT_EQ(lines,
            "val seams 00000001\n"
            "val size 00000040\n"
            "val value 00000009\n"
            "val key 00000005\n"
            "val has 00000000\nend\n");
}

TEST(CustomModelScript, SpoolEntriesAreQueuedAndRenamed) {
  const std::string lines = run_test_script(
      "alloc a 16\n"
      "bytes a 612e626d7000\n"
      "alloc b 16\n"
      "bytes b 622e626d7000\n"
      "call 0x424550 s 0x5601d0\n"
      "call 0x424780 s 0x5601d0 0xaa a 2 7 1 0x5000\n"
      "call 0x424780 s 0x5601d0 0xaa b 2 8 0 0x6000\n"
      "call f=0x4248e0 s 0x5601d0\n"
      "val free f\n"
      "mem entry 0x5601d8 44\n");
  EXPECT_EQ(lines,
            "val free 00000001\n"
            // checksum, name (renamed), handle, slot, pending, flag, set id (the first), skater
            "mem entry aa000000" "622e626d700000000000000000000000" "00000000" "02000000" "00000000"
            "01000000" "07000000" "00500000\nend\n");
}

TEST(CustomModelScript, NextWordSplitsAtASpace) {
  const std::string lines = run_test_script(
      "alloc t 16\n"
      "bytes t 61622063640000\n"
      "alloc w 16\n"
      "fill w 0x55 16\n"
      "call n=0x425f20 c t w\n"
      "same next n t+3\n"
      "mem word w 3\n");
  EXPECT_EQ(lines, "same next 1\nmem word 616200\nend\n");
}

}  // namespace
}  // namespace plankrun::testing

// sprintf and _vsnprintf into guest buffers.

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/bridge/faults.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using runtime::MemoryFault;
using runtime::ServiceFault;
using testing::fault_of;
using testing::peek_text;
using testing::poke_text;
using testing::poke_word;
using testing::seam;

// Formats text through the sprintf and _vsnprintf seams and checks the answered length, the bytes
// left in guest memory and the faults for bad input. sprintf takes its values from the pushed
// words, while _vsnprintf reads them from a list in guest memory. Format, strings, list and
// destination sit at separate offsets of one committed 0x1000-byte block, whose end serves as the
// boundary for the memory faults.
constexpr std::uint32_t kSprintf = 0x5002A1;
constexpr std::uint32_t kVsnprintf = 0x500132;
constexpr std::uint32_t kDestination = 0x00400000;
constexpr std::uint32_t kFormat = 0x00400100;
constexpr std::uint32_t kString = 0x00400200;
constexpr std::uint32_t kArguments = 0x00400300;

class FormatSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::commit_guest(0x00400000, 0x1000);
    // The '#' fill makes stray writes and a missing terminator visible.
    std::memset(testing::test_arena() + kDestination, '#', 0x40);
  }
};

TEST_F(FormatSeams, SprintfWritesTheTextWithItsTerminatorAndAnswersItsLength) {
  poke_text(kFormat, "%s-%d|%04x");
  poke_text(kString, "deck");
  // "deck--1|beef" has 12 characters, so the terminator lands at index 12 and index 13 must still
  // hold the fill.
  EXPECT_EQ(seam(kSprintf, {kDestination, kFormat, kString, 0xFFFFFFFF, 0xBEEF}), 12u);
  EXPECT_STREQ(peek_text(kDestination), "deck--1|beef");
  EXPECT_EQ(peek_text(kDestination)[13], '#');
}

TEST_F(FormatSeams, SprintfFaults) {
  poke_text(kFormat, "%d %d");
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(kSprintf, {kDestination}); }), "sprintf: fewer than two arguments");
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(kSprintf, {kDestination, kFormat, 1}); }),
            "printf: the format converts more arguments than the caller pushed");
  poke_text(kFormat, "%n");
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(kSprintf, {kDestination, kFormat, 1}); }), "guest printf: %n is refused");
  // 0x00900000 lies outside the committed block, so the format itself cannot be read.
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(kSprintf, {kDestination, 0x00900000}); }),
            "sprintf: the format at 00900000 is not readable guest memory");
  poke_text(kFormat, "x");
  // "x" and its terminator need 2 bytes, but 0x00400FFF is the last committed one.
  EXPECT_EQ(fault_of<MemoryFault>([] { seam(kSprintf, {0x00400FFF, kFormat}); }),
            "guest arena: write of 2 bytes at 00400fff is outside committed guest memory");
}

TEST_F(FormatSeams, VsnprintfCountRules) {
  struct Case {
    const char* text;
    std::uint32_t count;
    std::uint32_t result;
    const char* buffer;  // the destination's first 8 bytes afterwards
  };
  // A terminator is written only when the text is shorter than the count. At equal length the
  // result is still the length; a longer text is cut at the count and answers -1. A count of 0
  // writes nothing.
  const Case cases[] = {
      {"abc", 5, 3, "abc\0####"},
      {"abcd", 5, 4, "abcd\0###"},
      {"abcde", 5, 5, "abcde###"},        // exactly count: no terminator
      {"abcdef", 5, 0xFFFFFFFF, "abcde###"},
      {"", 0, 0, "########"},
  };
  for (const Case& c : cases) {
    std::memset(testing::test_arena() + kDestination, '#', 8);
    poke_text(kFormat, "%s");
    poke_text(kString, c.text);
    // The list holds the string's guest address, not its characters.
    poke_word(kArguments, kString);
    EXPECT_EQ(seam(kVsnprintf, {kDestination, c.count, kFormat, kArguments}), c.result) << c.text;
    EXPECT_EQ(std::memcmp(peek_text(kDestination), c.buffer, 8), 0) << c.text;
  }
}

TEST_F(FormatSeams, VsnprintfReadsItsArgumentsFromTheGuestList) {
  poke_text(kFormat, "%d/%u/%c");
  poke_word(kArguments, 0xFFFFFFFE);
  poke_word(kArguments + 4, 7);
  poke_word(kArguments + 8, 'z');
  EXPECT_EQ(seam(kVsnprintf, {kDestination, 64, kFormat, kArguments}), 6u);
  EXPECT_STREQ(peek_text(kDestination), "-2/7/z");

  EXPECT_EQ(fault_of<ServiceFault>([] { seam(kVsnprintf, {kDestination, 64, kFormat}); }),
            "_vsnprintf: fewer than four arguments");
  // The list starts in the last committed word: %d reads it at 0x00400FFC, and %u then needs
  // 0x00401000, just past the end.
  EXPECT_EQ(fault_of<MemoryFault>([] { seam(kVsnprintf, {kDestination, 64, kFormat, 0x00400FFC}); }),
            "guest arena: read of 4 bytes at 00401000 is outside committed guest memory");
}

}  // namespace
}  // namespace plankrun::kitdll

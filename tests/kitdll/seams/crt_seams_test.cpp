// The C-runtime host seams: exit list and exit (in a separate process),
// array destruction, isspace, the error print and the fixed answers.

#include <gtest/gtest.h>

#include "runtime/bridge/faults.h"
#include "tests/kitdll/seam_fixture.h"
#include "tests/support/run_program.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;
using runtime::ServiceFault;
using testing::fault_of;
using testing::poke_text;
using testing::RetailCalls;
using testing::seam;

// Calls the C-runtime seams at their retail addresses and compares the result word, the recorded
// calls back and the text on standard error. The fixture commits guest memory for format strings
// and empties the call record, so the order of calls back can be compared exactly. Ending the
// process cannot be observed from inside it, so the exit case runs a separate program and judges
// its exit code and output.
constexpr std::uint32_t kFormat = 0x00400100;

class CrtSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::commit_guest(0x00400000, 0x1000);
    RetailCalls::made.clear();
    set_seam_call(&RetailCalls::record);
  }
};

// The list runs backwards: 401240, 40b5a0 (skipped), 4dab80, then 401250, whose call-back adds
// 401260; that entry runs before the oldest one, 40b5a0, is reached.
TEST(ExitSeam, RunsTheExitListLastFirstThenTheRecordsAndEndsWithTheCode) {
  const auto result = testing::run_program(EXIT_SEAM_PROGRAM, {});
  EXPECT_EQ(result.exit_code, 7);
  EXPECT_EQ(result.out,
            "atexit 0 -> ffffffff\n"
            "atexit 40b5a0 -> 0\n"
            "atexit 401250 -> 0\n"
            "atexit 4dab80 -> 0\n"
            "atexit 40b5a0 -> 0\n"
            "atexit 401240 -> 0\n"
            "call 00401240\n"
            "call 004dab80\n"
            "call 00401250\n"
            "call 00401260\n"
            "scores shut down\n"
            "stats shut down\n");
  // An entry that reaches neither a native nor a seam is skipped, reported once.
  EXPECT_EQ(result.err, "game: exit list: skipped 0040b5a0, which has neither a native nor a seam\n");
}

TEST_F(CrtSeams, VectorDestructionCallsTheDestructorLastToFirst) {
  // The words are array, element size, count and destructor, so the last element is at 0x2000 + 2
  // * 8 = 0x2010. A zero or absent destructor makes no calls.
  EXPECT_EQ(seam(0x50030C, {0x2000, 8, 3, 0x402000}), 0u);
  using Call = std::pair<std::uint32_t, std::vector<std::uint32_t>>;
  EXPECT_EQ(RetailCalls::made, (std::vector<Call>{{0x402000, {0x2010}}, {0x402000, {0x2008}}, {0x402000, {0x2000}}}));
  RetailCalls::made.clear();
  seam(0x50030C, {0x2000, 8, 3, 0});
  seam(0x50030C, {0x2000, 8, 3});
  EXPECT_TRUE(RetailCalls::made.empty());
}

TEST_F(CrtSeams, IsspaceAnswersTheSpaceBit) {
  // 0x120 has the low byte of a space but must answer 0, so the word may not be cut to a byte.
  const std::pair<std::vector<std::uint32_t>, std::uint32_t> cases[] = {
      {{0x20}, 8}, {{0x09}, 8}, {{0x0D}, 8}, {{0x41}, 0}, {{0x120}, 0}, {{0xA0}, 0}, {{}, 0}};
  for (const auto& [words, expected] : cases) EXPECT_EQ(seam(0x5009D1, words), expected);
}

TEST_F(CrtSeams, ErrorPrintFormatsOneLine) {
  poke_text(kFormat, "%s=%d");
  poke_text(0x00400200, "speed");
  CaptureStderr();
  // "speed=5" counts 7 without the added line end; "done\n" counts its own and gets no second one.
  EXPECT_EQ(seam(0x502688, {kFormat, 0x00400200, 5}), 7u);
  poke_text(kFormat, "done\n");
  EXPECT_EQ(seam(0x502688, {kFormat}), 5u);
  EXPECT_EQ(GetCapturedStderr(), "game: speed=5\ngame: done\n");

  // 2000 characters exceed the line, so the result is -1 and only the first 1023, all padding, are
  // printed.
  poke_text(kFormat, "%2000d");
  CaptureStderr();
  EXPECT_EQ(seam(0x502688, {kFormat, 1}), 0xFFFFFFFFu);
  EXPECT_EQ(GetCapturedStderr(), "game: " + std::string(1023, ' ') + "\n");

  EXPECT_EQ(seam(0x502688), 0u);
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x502688, {kFormat}); }),
            "error print: the format converts more arguments than the caller pushed");
}

TEST_F(CrtSeams, FixedAnswers) {
  EXPECT_EQ(seam(0x4EC720, {0x6A43E0, 1}), 0x6A43E0u);
  EXPECT_EQ(seam(0x4ED490), 0u);
  EXPECT_EQ(seam(0x500260), 0xFFFFFFFFu);  // atexit without a function
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x503B54); }),
            "a function of the retail C runtime or zlib that only the replaced code reaches was called");
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x4FA990, {}, "inflate"); }),
            "a function of the retail C runtime or zlib that only the replaced code reaches was called: inflate");
}

}  // namespace
}  // namespace plankrun::kitdll

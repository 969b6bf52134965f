// The frame clock's deliveries reaching the session trace and its pumps
// reaching the window table, in a process of their own that really ends.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

// One line per delivery, counted from 1, in the form the run prints them: ticks(2) is "tick
// 1\ntick 2\n", and a count of 0 gives an empty string.
std::string ticks(int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "tick " + std::to_string(i) + "\n";
  return out;
}

TEST(SessionProgram, TheTraceStopsTheRunAtItsLastDeliveryWithZero) {
  TempDir dir;
  ProgramOptions options;
  options.env = {{"PLANKRUN_SESSION_TRACE", "4"}, {"PLANKRUN_LOG_DIR", dir.path().string()},
                 {"PN_SPIKE_FRAMES", std::nullopt}};
  const ProgramResult result = run_program(SESSION_FRAMES_PROGRAM, {}, options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Four deliveries leave only three tick lines, because the fourth ends the process before its
  // own tick is printed.
  EXPECT_EQ(result.out, "session: trace 4 deliveries, every 2, 0 key events\n" + ticks(3) +
                            "session: 4 deliveries, 0 polls; stopping\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "session.done"));
  // A 32-byte header, then records at deliveries 2 and 4. Each holds the delivery, the poll count
  // and 588 block hashes: 590 words, or 2360 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir / "session.trace"), 32u + 2u * 2360u);
}

TEST(SessionProgram, AWindowCloseEndsTheRunWithZeroAfterTheRecords) {
  ProgramOptions options;
  options.env = {{"PLANKRUN_SESSION_TRACE", std::nullopt}, {"PN_SPIKE_FRAMES", std::nullopt}};
  const ProgramResult result = run_program(SESSION_FRAMES_PROGRAM, {"close", "3"}, options);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // The close comes at the third step, so two ticks precede it, and both shutdown lines must
  // follow the window's line.
  EXPECT_EQ(result.out, ticks(2) + "window: closed after 0 input polls\nscores shut down\nstats shut down\n");
}

}  // namespace
}  // namespace plankrun::testing

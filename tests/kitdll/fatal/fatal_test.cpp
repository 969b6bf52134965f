#include "kitdll/fatal/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace plankrun::testing {
namespace {

void log_to_buffered_stderr(const char* line) { std::fprintf(stderr, "host log: %s\n", line); }

TEST(FatalLine, Text) {
  EXPECT_EQ(kitdll::fatal_line("0x004f0000", "call from the program: 0x004f0000 is neither a native nor a seam"),
            "kits: FATAL in native 0x004f0000: call from the program: 0x004f0000 is neither a native nor a seam; "
            "stopping (a native that has started cannot hand over to retail)");
}

TEST(FatalDeathTest, EndsWithExitCode229AndTheReport) {
  // Without a host log the report goes to standard error.
  EXPECT_EXIT(kitdll::fatal("Career_GiveGoal", "division by zero in Career_GiveGoal"),
              ::testing::ExitedWithCode(229),
              "^kits: FATAL in native Career_GiveGoal: division by zero in Career_GiveGoal; stopping \\(a native "
              "that has started cannot hand over to retail\\)\n$");
}

TEST(FatalDeathTest, TheHostLogGetsTheLineAndItIsFlushed) {
  // The host log writes to a fully buffered stream: the line still reaches
  // it before the process ends, and nothing else is written.
  EXPECT_EXIT(
      {
        static char buffer[1 << 12];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        kitdll::set_fatal_log(&log_to_buffered_stderr);
        kitdll::fatal("Career_GiveGoal", "m");
      },
      ::testing::ExitedWithCode(229),
      "^host log: kits: FATAL in native Career_GiveGoal: m; stopping \\(a native that has started cannot hand "
      "over to retail\\)\n$");
}

}  // namespace
}  // namespace plankrun::testing

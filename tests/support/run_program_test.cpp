// The end-to-end tests' program runner: its time limit stops a child that
// hangs, not one that is slow but still moving, so a loaded machine passes.

#include "tests/support/run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace plankrun::testing {
namespace {

TEST(RunProgram, TheLimitStopsOnlyAChildThatNeitherWritesNorComputes) {
  struct Case {
    const char* what;
    const char* script;
    int exit_code;
    const char* out;
  } cases[] = {
      {"writes a line every fifth of a second, for longer than the limit",
       "i=0; while [ $i -lt 15 ]; do i=$((i+1)); echo $i; sleep 0.2; done", 0,
       "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n"},
      {"computes without a word for longer than the limit",
       "i=0; while [ $i -lt 2000000 ]; do i=$((i+1)); done; echo $i", 0, "2000000\n"},
      {"waits for ever without a word", "echo started; exec sleep 600", 128 + 9, "started\n"},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.timeout_seconds = 1;
    const ProgramResult r = run_program("/bin/sh", {"-c", c.script}, options);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

}  // namespace
}  // namespace plankrun::testing

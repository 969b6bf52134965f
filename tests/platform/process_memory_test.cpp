// The process memory figures of the diagnostics, from status texts and from
// this process itself.
#include "platform/process_memory.h"

#include <gtest/gtest.h>

namespace plankrun::platform {
namespace {

TEST(ProcessMemory, PrivateIsAnonymousPlusSwapAndPeakIsTheHighWaterMark) {
  struct Case {
    const char* text;
    double private_mb;
    double peak_mb;
  };
  const Case cases[] = {
      {"Name:\tx\nVmHWM:\t   10240 kB\nRssAnon:\t    2048 kB\nVmSwap:\t    1024 kB\n", 3.0, 10.0},
      {"RssAnon:\t512 kB\nVmHWM:\t2048 kB", 0.5, 2.0},                // no swap line, no last newline
      {"VmHWMX:\t9 kB\nXRssAnon:\t9 kB\nRssAnon:\tlots kB\n", 0.0, 0.0},  // look-alike names, no digits
      {"VmSwap:\t1024 kB\nVmSwap:\t4096 kB\n", 1.0, 0.0},             // the first line counts
      {"RssAnon", 0.0, 0.0},
      {"", 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const ProcessMemory m = parse_process_status(c.text);
    EXPECT_DOUBLE_EQ(m.private_mb, c.private_mb) << c.text;
    EXPECT_DOUBLE_EQ(m.peak_mb, c.peak_mb) << c.text;
  }
  const ProcessMemory own = process_memory();
  EXPECT_GT(own.private_mb, 0.0);
  EXPECT_GT(own.peak_mb, 0.0);
}

}  // namespace
}  // namespace plankrun::platform

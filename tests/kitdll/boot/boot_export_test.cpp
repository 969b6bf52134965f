// The boot's export keeps an escaping fault inside the library: the process
// ends through the fatal path with 229 and a line naming the boot.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace plankrun::kitdll {
namespace {

TEST(BootExport, AFaultEndsThroughTheFatalPath) {
  const auto result = testing::run_program(BOOT_EXPORT_PROGRAM, {});
  EXPECT_EQ(result.exit_code, 229);
  EXPECT_EQ(result.out, "boot: static initializers: 0 natives, 0 transcribed, 0 constructor stubs\n");
  EXPECT_EQ(result.err,
            "kits: FATAL in native standalone_boot: a seam called retail address 004f7d80, but no resolver is "
            "connected; stopping (a native that has started cannot hand over to retail)\n");
}

}  // namespace
}  // namespace plankrun::kitdll

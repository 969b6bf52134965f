// scripts/play/perf/profile.py over a light profile written as the profiler
// writes it: the stacks name functions of this very program, found by its
// file name in its own folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/modules.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plankrun {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::TempDir;
using testing::write_file;

// Volatile, so the loop's reads and writes cannot be optimised away.
volatile int g_sink = 0;

// Kept out of line so that the function has an address and a symbol of its own for the script to
// name.
[[gnu::noinline]] int profiled_leaf(int n) {
  for (int i = 0; i < n; ++i) g_sink = g_sink + i;
  return g_sink;
}

[[gnu::noinline]] int profiled_caller(int n) { return profiled_leaf(n) + profiled_leaf(n + 1); }

// "module+offset" of a code address, as the profiler names it.
std::string frame_of(const void* code) {
  // Taking the module's base off the address leaves an offset that does not depend on where the
  // module was loaded. It is written in hex without "0x", and at most 18 characters with sign and
  // terminator fit the buffer.
  std::uintptr_t base = 0;
  const auto address = reinterpret_cast<std::uintptr_t>(code);
  const std::string module = platform::module_file_of(address, base);
  char offset[24];
  std::snprintf(offset, sizeof offset, "+%llx", static_cast<unsigned long long>(address - base));
  return module + offset;
}

ProgramResult profile_script(const std::vector<std::string>& args) {
  return testing::run_program(std::string(PLANKRUN_SOURCE_DIR) + "/scripts/play/perf/profile.py", args, {});
}

TEST(ProfileScript, NamesEachStackLeafFirstAndKeepsWhatItCannotName) {
  // The sum is 12 or 15, depending on which of the two leaf calls runs first, so only its sign is
  // checked.
  ASSERT_GT(profiled_caller(3), 0);
  const std::string leaf = frame_of(reinterpret_cast<const void*>(&profiled_leaf));
  const std::string caller = frame_of(reinterpret_cast<const void*>(&profiled_caller));
  TempDir dir;
  const fs::path profile = dir / "profile.txt";
  // Two lines are malformed on purpose: "no stack" has no count, and "+zz" is no hex offset. The
  // good lines of the menu scene add up to 3 + 5 = 8 samples, and the library that does not exist
  // must be kept under its raw name.
  write_file(profile, "# Bowlside2 light profile v1: the header\n"
                      "# scene menu | every 10 ms | 8 samples\n"
                      "3 libnot_built_here.so+1a2b\n"
                      "5 " + leaf + " " + caller + "\n"
                      "no stack\n"
                      "2 " + leaf + "+zz\n"
                      "# scene level 1 | 1 samples\n"
                      "1 " + caller + "\n");
  // The script looks for modules by file name in the folder it is given, so it gets the one
  // holding this running test binary.
  const fs::path own_folder = fs::read_symlink("/proc/self/exe").parent_path();
  const ProgramResult result = profile_script({profile.string(), "--dir", own_folder.string()});
  ASSERT_EQ(result.exit_code, 0) << result.err;

  const std::string leaf_name = "profiled_leaf(int)", caller_name = "profiled_caller(int)";
  const std::size_t menu = result.out.find("# scene menu | every 10 ms | 8 samples\nleaf functions:\n");
  const std::size_t level = result.out.find("# scene level 1 | 1 samples\nleaf functions:\n");
  ASSERT_EQ(menu, 0u) << result.out;
  ASSERT_NE(level, std::string::npos) << result.out;
  // Cutting the output where the second scene starts keeps a line of one scene from satisfying a
  // check on the other.
  const std::string first = result.out.substr(0, level), second = result.out.substr(level);

  // Shares are taken of the samples that could be read: 5 of 8 is 62.5% and 3 of 8 is 37.5%, so
  // the 2 samples of the malformed line count nowhere. Stacks read from the leaf to its caller,
  // and the larger count comes first.
  const struct {
    const std::string* scene;
    std::string line;  // a part of the scene's output
  } expected[] = {
      {&first, "62.5%         5  plankrun::(anonymous namespace)::" + leaf_name + "\n"},
      {&first, "37.5%         3  libnot_built_here.so+1a2b\n"},
      {&first, "stacks:\n         5  plankrun::(anonymous namespace)::" + leaf_name +
                   " < plankrun::(anonymous namespace)::" + caller_name + "\n         3  libnot_built_here.so+1a2b\n"},
      {&second, "100.0%         1  plankrun::(anonymous namespace)::" + caller_name + "\n"},
  };
  for (const auto& e : expected) EXPECT_NE(e.scene->find(e.line), std::string::npos) << e.line << "\n" << result.out;
  // Skipped lines are reported on standard error while the exit status stays 0.
  EXPECT_EQ(result.err, "profile.py: 2 lines of " + profile.string() + " are no stack and were skipped\n");
}

TEST(ProfileScript, WhatItCannotReadEndsWithAReason) {
  TempDir dir;
  write_file(dir / "profile.txt", "# scene s | 0 samples\n");
  // A profile or build folder that cannot be used ends with status 1, a missing --dir with status
  // 2 and the usage text. The first message is compared only up to the colon, since the system's
  // own wording follows.
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string err;  // the start of standard error
  } cases[] = {
      {{(dir / "missing.txt").string(), "--dir", dir.path().string()},
       1,
       "profile.py: cannot read " + (dir / "missing.txt").string() + ": "},
      {{(dir / "profile.txt").string(), "--dir", (dir / "profile.txt").string()},
       1,
       "profile.py: the build folder " + (dir / "profile.txt").string() + " is no folder\n"},
      {{(dir / "profile.txt").string()}, 2, "usage: profile.py "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const ProgramResult result = profile_script(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
    // Nothing may reach standard output on failure, so a caller cannot take a partial report for a
    // whole one.
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace plankrun

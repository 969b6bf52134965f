// The diagnostics that end the game process: the frame limit and the dump.

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plankrun::kitdll {
namespace {

using testing::run_program;

testing::ProgramOptions with_frames(std::optional<std::string> frames) {
  testing::ProgramOptions options;
  options.env["PN_SPIKE_FRAMES"] = std::move(frames);
  return options;
}

// The value is 77 throughout because the program pokes that simulation tick and leaves the timer
// word 0, so no call moves it.
std::string ticks(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "tick " + std::to_string(i) + ": 77\n";
  return lines;
}

TEST(FrameLimit, TheCallAfterTheLimitPrintsItsLineAndEndsWithZero) {
  // Three calls return and print; the fourth ends the process inside the seam, so it has no tick
  // line. Without a limit the program makes its 100 calls and returns 1, which sets a normal end
  // apart from a diagnostic one.
  const auto result = run_program(FRAME_TICK_PROGRAM, {}, with_frames("3"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, ticks(3) + "frame limit: 3 frames of Game_FrameTick, sim tick 77, 0 input polls\n");

  const auto unlimited = run_program(FRAME_TICK_PROGRAM, {}, with_frames(std::nullopt));
  EXPECT_EQ(unlimited.exit_code, 1);
  EXPECT_EQ(unlimited.out, ticks(100));
}

TEST(GuestDump, WritesTheBytesAfterTheRequestedTicksAndEndsWithZero) {
  testing::TempDir dir;
  const std::string path = (dir / "guest.bin").string();
  // The dump ends the process inside the second call, before that call's tick line is printed,
  // hence ticks(1). The limit of 5 is not reached.
  const auto result = run_program(FRAME_TICK_PROGRAM, {"dump", path, "2"}, with_frames("5"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, ticks(1) + "dump: 8 bytes from 006a0000 after 2 ticks to " + path + "\n");
  EXPECT_EQ(testing::read_file(path), "ABCDEFGH");

  const std::string unmapped = (dir / "unmapped.bin").string();
  const auto refused = run_program(FRAME_TICK_PROGRAM, {"dump-unmapped", unmapped, "1"}, with_frames(std::nullopt));
  EXPECT_EQ(refused.exit_code, 0);
  EXPECT_EQ(refused.out, "dump: 8 bytes from 07000000 after 1 ticks to " + unmapped + "\n");
  EXPECT_EQ(refused.err, "dump: 8 bytes from 07000000 are not all committed guest memory; nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(unmapped));

  // The folder "no" does not exist, so the file cannot be created; exit code and printed line are
  // still those of a written dump.
  const auto unopened = run_program(FRAME_TICK_PROGRAM, {"dump", (dir / "no" / "x.bin").string(), "1"}, with_frames(std::nullopt));
  EXPECT_EQ(unopened.exit_code, 0);
  EXPECT_EQ(unopened.out, "dump: 8 bytes from 006a0000 after 1 ticks to " + (dir / "no" / "x.bin").string() + "\n");
}

TEST(GuestDump, AnEmptyPathNeverTriggers) {
  // A request for 1 tick would end the first call; with a null path the run goes on to the frame
  // limit.
  const auto result = run_program(FRAME_TICK_PROGRAM, {"dump-null"}, with_frames("2"));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.out, ticks(2) + "frame limit: 2 frames of Game_FrameTick, sim tick 77, 0 input polls\n");
}

}  // namespace
}  // namespace plankrun::kitdll

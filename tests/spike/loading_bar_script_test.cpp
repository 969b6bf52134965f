// The loading screen's bar and the level availability rule in the real game
// process with the real game library, called by retail address from the
// process's calls: the bar begun, painted for the time gone, shortened by
// flagged ticks and stopped.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(LoadingBarScript, TheBarRunsFromItsStartToItsEnd) {
  // Begun at tick 100 for 13 s, 201 wide; 10 ticks later a flagged step;
  // then past the end; then stopped.
  const ProgramResult r = run_call_list(
      "poke:56e31c=100,45d5e0(13,210,201,3),peek:56205c,peek:562088,peek:56208c,"
      "poke:56e31c=110,45d760(1),peek:562080,peek:562088,"
      "poke:56e31c=5000,45d690(),peek:562080,45d680(),peek:56208c");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "peek 0056205c = 0000009c\n"     // x 156
                       "peek 00562088 = 0000030c\n"     // 780 ticks
                       "peek 0056208c = 00000001\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out,
                       "peek 00562080 = 0000000a\n"     // 10 ticks gone
                       "peek 00562088 = 00000314\n"))   // 780 + 10 - 2
      << r.out;
  EXPECT_TRUE(contains(r.out,
                       "peek 00562080 = 00000314\n"     // clamped to the duration
                       "calling 0045d680 through the resolver\nreturned 00000000\n"
                       "peek 0056208c = 00000000\n"))
      << r.out;
}

TEST(LoadingBarScript, TheStartOfAModeWithoutCaptionsShowsNothingAndStartsTheBar) {
  // Game mode 6 has no caption list: nothing is drawn, the bar runs 13 s, or
  // 17 s in a custom park; the type is kept as a byte.
  const ProgramResult r = run_call_list(
      "poke:533f38=6,45d830(0x102),peek:562078,peek:562088,peek:56205c,peek:56208c,"
      "poke:5614c4=1,45d830(0),peek:562088,peek:562068");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "peek 00562078 = 00000002\n"
                       "peek 00562088 = 0000030c\n"
                       "peek 0056205c = 0000009c\n"
                       "peek 0056208c = 00000001\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "peek 00562088 = 000003fc\npeek 00562068 = 00000000\n")) << r.out;
}

TEST(LoadingBarScript, TheLevelAvailabilityRuleAnswersThroughTheResolver) {
  const ProgramResult r = run_call_list("45b8a0(13,1),45b8a0(13,0),poke:56a8e4=1,45b8a0(11,1),45b8a0(11,2)");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 0045b8a0 through the resolver\nreturned 00000000\n"
                       "calling 0045b8a0 through the resolver\nreturned 00000001\n"
                       "poke 0056a8e4 = 00000001\n"
                       "calling 0045b8a0 through the resolver\nreturned 00000000\n"
                       "calling 0045b8a0 through the resolver\nreturned 00000001\n"))
      << r.out;
}

}  // namespace
}  // namespace plankrun::testing

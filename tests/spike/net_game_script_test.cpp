// The network game in the real game process with the real game library and
// no transport: the boot's reset values, a join refused before the join
// routine, the roles of a machine without a session, the frame driver that
// changes nothing, and the message ring and point table.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(NetGameScript, WithoutATransportNoSessionForms) {
  const ProgramResult r = run_call_list(
      "4dd890(0x400000),peek:6a1934,peek:6a3d20,peek:6a3d1c,peek:6a3aac,peek:6a3b1c,"
      "4dde10(0,0x6a3abf),peek:6a3b21,4de040,4de060,4de300(7),4e02d0,peek:6a3b21,4de0a0(1,0)");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "peek 006a1934 = 00000064\npeek 006a3d20 = 0000003c\npeek 006a3d1c = 00000001\n"
                       "peek 006a3aac = 0000000a\npeek 006a3b1c = 00400000\n"
                       "calling 004dde10 through the resolver\nreturned 00000000\n"
                       "peek 006a3b21 = 00000000\n"
                       "calling 004de040 through the resolver\nreturned 00000000\n"
                       "calling 004de060 through the resolver\nreturned 00000000\n"
                       "calling 004de300 through the resolver\nreturned 00000007\n"
                       "calling 004e02d0 through the resolver\nreturned 00000000\n"
                       "peek 006a3b21 = 00000000\n"
                       "calling 004de0a0 through the resolver\nreturned 00000000\n"))
      << r.out;
}

TEST(NetGameScript, TheRingAndThePointTableWorkOnGuestMemory) {
  // A ring in the scratch window with one event in slot 3; a table given a pair.
  const ProgramResult r = run_call_list(
      "poke:7ff00014=0x2a,4df1d0(0x7ff00000,0),peek:7ff00000,4df1d0(0x7ff00000,1),4df1d0(0x7ff00000,1),"
      "4df300(0x7ff00200,9,50),4df300(0x7ff00200,9,50),4dfa00(0x7ff00200,0x7ff00300,1),peek:7ff00300,peek:7ff00304");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 004df1d0 through the resolver\nreturned 0000002a\n"
                       "peek 7ff00000 = 00000004\n"
                       "calling 004df1d0 through the resolver\nreturned 0000002a\n"
                       "calling 004df1d0 through the resolver\nreturned 00000000\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out,
                       "calling 004dfa00 through the resolver\nreturned 00000000\n"
                       "peek 7ff00300 = 00000009\npeek 7ff00304 = 00000032\n"))
      << r.out;
}

}  // namespace
}  // namespace plankrun::testing

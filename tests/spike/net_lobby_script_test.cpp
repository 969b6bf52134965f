// The network lobby's chat scroll, the default session name and the summary
// panel's Back answer in the real game process with the real game library
// and no transport: the retail format and the default name laid by the
// script, the C runtime's isspace answered by the host.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(NetLobbyScript, AChatLineIsFormattedIntoTheNewestSlotAndABlankNameGetsTheDefault) {
  // The system format "* %s" at 0x5256dc, a message "HI" at 0x9001000, a lobby record at 0x9000000;
  // a blank session name "  " and the default name "DEF".
  const ProgramResult r = run_call_list(
      "poke:5256dc=0x7325202a,poke:5256e0=0,poke:9001000=0x4948,"
      "47e3e0(0x9000000,2,0x9001000),peek:9000884,peek:9000888,peek:9000730,"
      "poke:6a3b71=0x2020,poke:535aec=0x464544,47fc70,peek:6a3b71");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  // Slot 6 at +2180 holds "* HI", its kind word at +1840 is 2.
  EXPECT_TRUE(contains(r.out, "peek 09000884 = 4948202a\npeek 09000888 = 00000000\npeek 09000730 = 00000002\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "calling 0047fc70 through the resolver\nreturned 00000000\npeek 006a3b71 = 00464544\n"))
      << r.out;
}

TEST(NetLobbyScript, WithoutASessionBackLeavesANetworkMatchAndTheSummaryStaysShut) {
  const ProgramResult r = run_call_list(
      "47fad0,poke:561c74=5,47fad0,peek:56aff8,47fc00,peek:56af20,poke:90003ac=1,47f830(0x9000300)");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 0047fad0 through the resolver\nreturned 00000000\n"
                       "poke 00561c74 = 00000005\n"
                       "calling 0047fad0 through the resolver\nreturned 00000001\n"
                       "peek 0056aff8 = 00000100\n"
                       "calling 0047fc00 through the resolver\nreturned 00000000\n"
                       "peek 0056af20 = 00000000\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "calling 0047f830 through the resolver\nreturned 00000001\n")) << r.out;
}

}  // namespace
}  // namespace plankrun::testing

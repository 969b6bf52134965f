// The menu mouse in the real game process with the real game library: the
// pointer tracked into menu space, the hit tests, a widget tint and the item
// grid's division fault, called by retail address from the process's calls.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MenuMouseScript, TheTrackedPointerReportsAReleaseAsAClick) {
  // A 640 x 480 display; the button held at the bottom-right pixel, then released.
  const ProgramResult r =
      run_call_list("poke:29da394=640,poke:29da398=480,4dbee0(639,479,1),peek:6a13fc,4dbee0(639,479,0),"
                "peek:6a13f0,peek:6a13f4,peek:6a13f8,peek:6a13fc,4dbee0(639,479,0),peek:6a13fc");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "peek 006a13fc = 00000100\n"  // moved, no click
                       "calling 004dbee0 through the resolver\nreturned 00000000\n"
                       "peek 006a13f0 = 000001ff\npeek 006a13f4 = 000000ef\npeek 006a13f8 = 00000000\n"
                       "peek 006a13fc = 00000101\n"  // the release: a click
                       "calling 004dbee0 through the resolver\nreturned 00000000\n"
                       "peek 006a13fc = 00000000\n"))
      << r.out;
}

TEST(MenuMouseScript, AZeroDisplaySizeStopsTheTrackThroughTheFatalPath) {
  const ProgramResult r = run_call_list("poke:29da394=0,poke:29da398=480,4dbee0(1,1,0)");
  EXPECT_EQ(r.exit_code, 229);
  EXPECT_TRUE(contains(r.out,
                       "kits: FATAL in native Mouse_Track: the display size is zero (retail divides by it); "
                       "stopping (a native that has started cannot hand over to retail)\n"))
      << r.out;
}

TEST(MenuMouseScript, TheHitTestsAnswerThroughTheResolver) {
  // The pointer at (10, 10): a one-point rectangle on it and beside it, and
  // circles just outside and inside the distance sqrt(200) from (0, 0).
  const ProgramResult r = run_call_list(
      "poke:6a13f0=10,poke:6a13f4=10,4dbf90(10,10,0,0),4dbf90(11,10,0,0),4dbfd0(0,0,14),4dbfd0(0,0,15)");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 004dbf90 through the resolver\nreturned 00000001\n"
                       "calling 004dbf90 through the resolver\nreturned 00000000\n"
                       "calling 004dbfd0 through the resolver\nreturned 00000000\n"
                       "calling 004dbfd0 through the resolver\nreturned 00000001\n"))
      << r.out;
}

TEST(MenuMouseScript, ATintStoresQ12FactorsInItsTarget) {
  // A widget in the scratch window whose tint target is at +0x100: tints
  // 0.5, -0.25 and 16.0 as single-precision bit patterns.
  const ProgramResult r = run_call_list(
      "poke:7ff00030=0x7ff00100,4dd6d0(0x7ff00000,0x3f000000,0xbe800000,0x41800000),"
      "peek:7ff00104,peek:7ff00128,peek:7ff0012c");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "peek 7ff00104 = 00000200\npeek 7ff00128 = fc000800\npeek 7ff0012c = 00000000\n"))
      << r.out;
}

TEST(MenuMouseScript, AnItemGridWithoutColumnsStopsWithTheDivisionFault) {
  // A grid in the scratch window with one item and no columns, after a move.
  const ProgramResult r = run_call_list("poke:6a13fc=0x100,poke:7ff00218=1,4dc530(0x7ff00200)");
  EXPECT_EQ(r.exit_code, 229);
  EXPECT_TRUE(contains(r.out,
                       "kits: FATAL in native MenuGrid_PickByMouse: division fault in the item grid; stopping (a "
                       "native that has started cannot hand over to retail)\n"))
      << r.out;
}

}  // namespace
}  // namespace plankrun::testing

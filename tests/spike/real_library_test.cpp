// The real game process with the real game library: attach, calls by retail
// address through the resolver into natives, and the fatal stop of an
// address that nothing answers.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"
#include "tests/support/pkr2_builder.h"

namespace plankrun::testing {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string real_game_library() { return std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so"; }

TEST(RealGameLibrary, CallsReachNativesByRetailAddress) {
  SpikeRun spike;
  spike.library = real_game_library();
  // Math_SinQ12(1024) at the default double precision, the truncated square
  // root of the largest int, and the maths kit's integer square root of 16.
  spike.env["PN_SPIKE_CALL"] = "4f39b0(1024),4f53b0(0x7fffffff),4e83e0(16)";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << "nothing was checked against an expected result\n" << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "kit: kits: scratch window committed in the guest arena\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "kit: kits: standalone: ")) << r.out;
  EXPECT_TRUE(contains(r.out,
                       "calling 004f39b0 through the resolver\nreturned 00000fff\n"
                       "calling 004f53b0 through the resolver\nreturned 0000b504\n"
                       "calling 004e83e0 through the resolver\nreturned 00000004\n"))
      << r.out;
}

TEST(RealGameLibrary, EngineCoreRoutinesAnswerTheGameProcess) {
  SpikeRun spike;
  spike.library = real_game_library();
  spike.retail = static_image({{0x56E280, std::string(0x40, '\0')}});  // the random words
  // Seed 0, then two draws below 100; a pulse at a quarter of its period.
  spike.env["PN_SPIKE_CALL"] = "4c9320(0),4c9340(100),4c9340(100),peek:56e2ac,4ca890(1,4,100)";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 004c9340 through the resolver\nreturned 00000062\n"
                       "calling 004c9340 through the resolver\nreturned 00000005\n"
                       "peek 0056e2ac = e7ab0e85\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "calling 004ca890 through the resolver\nreturned 00000032\n")) << r.out;
}

TEST(RealGameLibrary, ThePackagePreloadKeepsTheTablesOfThePackageOnDisk) {
  SpikeRun spike;
  spike.library = real_game_library();
  const std::string package = (spike.dir / "ALL.PKR").string();
  write_file(package, build_pkr2({{"DATA", {pkr2_raw("A.TXT", "hello")}}, {"SKATERS", {pkr2_bibd("B.BIN", "bbbb")}}}));
  // The package path where the platform set-up lays it, the retail mode text
  // of the open and the retail empty text.
  spike.retail = static_image({{0x54B348, std::string("rb\0", 3)},
                               {0x55FE10, std::string(4, '\0')},
                               {0x6A72BC, package + std::string(1, '\0')},
                               {0x6A7578, std::string(0x108, '\0')}});
  // Preload, the first words of both tables (the names "DATA" and "A.TX"),
  // then the unload.
  spike.env["PN_SPIKE_CALL"] = "4e9780(0x6a72bc),peekp:6a7678,peekp:6a767c,4e9b80(0x6a72bc),peek:6a7678,peekstr:6a7578";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "calling 004e9780 through the resolver\nreturned 00000001\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "peekp 006a7678 -> ")) << r.out;
  EXPECT_TRUE(contains(r.out, " = 41544144\npeekp 006a767c -> ")) << r.out;  // "DATA"
  EXPECT_TRUE(contains(r.out, " = 58542e41\n")) << r.out;                    // "A.TX"
  EXPECT_TRUE(contains(r.out, "peek 006a7678 = 00000000\npeekstr 006a7578 = \n")) << r.out;
}

TEST(RealGameLibrary, AnUnansweredAddressEndsThroughTheFatalPath) {
  SpikeRun spike;
  spike.library = real_game_library();
  spike.env["PN_SPIKE_CALL"] = "401000";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 229);
  EXPECT_TRUE(contains(r.out,
                       "kit: kits: FATAL in native 0x00401000: call from the program: 0x00401000 is neither a "
                       "native nor a seam with an implementation; stopping (a native that has started cannot "
                       "hand over to retail)\n"))
      << r.out;
}

}  // namespace
}  // namespace plankrun::testing

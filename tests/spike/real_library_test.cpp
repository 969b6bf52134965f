// The real game process with the real game library: attach, calls by retail
// address through the resolver into natives, and the fatal stop of an
// address that nothing answers.

#include <gtest/gtest.h>

#include <string>

#include "tests/spike/spike_process.h"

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

TEST(RealGameLibrary, PcSystemRoutinesWorkOnGuestMemoryThroughTheResolver) {
  SpikeRun spike;
  spike.library = real_game_library();
  // The screen size query, a bit utility, and the mouse bounds (a retail
  // method: the mouse object first) with an inverted horizontal range.
  spike.env["PN_SPIKE_CALL"] =
      "poke:29da394=640,poke:29da398=480,4f6d00(0x7ff00000,0x7ff00004),peek:7ff00000,peek:7ff00004,"
      "4d0a40(0x8000),poke:6a3f24=7,4ec930(0x6a3f20,10,20,5,448),peek:6a3f24,peek:6a3f28,peek:6a3f34";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "peek 7ff00000 = 00000280\npeek 7ff00004 = 000001e0\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "calling 004d0a40 through the resolver\nreturned 0000000f\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "peek 006a3f24 = 0000000a\npeek 006a3f28 = 00000014\npeek 006a3f34 = 0000000a\n"))
      << r.out;
}

TEST(RealGameLibrary, FileAndSoundSeamsAnswerTheGameProcess) {
  SpikeRun spike;
  spike.library = real_game_library();
  spike.retail = static_image({{0x55F000, std::string("sounds\\shot.wav\0", 16)}});
  write_file(spike.dir / "data" / "sounds" / "shot.wav", "RIFF....WAVE");
  spike.env["PLANKRUN_DATA_DIR"] = (spike.dir / "data").string();
  spike.env["PLANKRUN_MODS"] = "none";
  spike.env["PN_FILES_LOG"] = "1";
  // A game file opened whole, read, closed twice; the sound layer started.
  spike.env["PN_SPIKE_CALL"] =
      "4e75b0(0x55f000),4e79f0(0,0,2),4e79f0(0,8,0),4e7ad0(0,0x7ff00000,4),peek:7ff00000,4e7bc0(0),4e7bc0(0),"
      "4f27c0(0),peek:29d8360";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, "files: open " + (spike.dir / "data").string() + "/sounds/shot.wav -> ok (errno 0)\n"))
      << r.err;
  EXPECT_TRUE(contains(r.out,
                       "calling 004e75b0 through the resolver\nreturned 00000000\n"
                       "calling 004e79f0 through the resolver\nreturned 0000000c\n"
                       "calling 004e79f0 through the resolver\nreturned 00000008\n"
                       "calling 004e7ad0 through the resolver\nreturned 00000004\n"
                       "peek 7ff00000 = 45564157\n"
                       "calling 004e7bc0 through the resolver\nreturned 00000000\n"
                       "calling 004e7bc0 through the resolver\nreturned ffffffff\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "peek 029d8360 = a0d10001\n")) << r.out;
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

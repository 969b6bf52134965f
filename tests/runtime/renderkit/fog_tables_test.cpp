/*
 * Checks the routine that fills four 256 x 256 tables of words, one for alpha and one per colour
 * channel, from a fog colour, a start and a step. The alpha entry for value v and index i is a = v
 * * (start - i * step); a channel entry adds i * step * fog channel to it, and each is shifted to
 * its byte position. The colour last built is remembered, so repeating it leaves the tables alone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSetupFog = 0x4D3F50;
constexpr std::uint32_t kBuiltColour = 0x549E94;
constexpr std::uint32_t kAlpha = 0x59D340, kChannel0 = 0x5DD740, kChannel1 = 0x65FC60, kChannel2 = 0x61D82C;

struct Entry {
  std::uint32_t v, i, alpha, channel2, channel1, channel0;
};

struct FogTables : RenderNatives {
  void factors(float start, float step) {
    a.put(0x518D70, start);
    a.put(0x518D74, step);
  }
  static std::uint32_t at(std::uint32_t v, std::uint32_t i) { return 4 * (256 * v + i); }
  void expect(const Entry& e, const char* what) const {
    const std::uint32_t offset = at(e.v, e.i);
    EXPECT_EQ(u32(kAlpha + offset), e.alpha << 24) << what << " v " << e.v << " i " << e.i;
    EXPECT_EQ(u32(kChannel2 + offset), e.channel2 << 16) << what << " v " << e.v << " i " << e.i;
    EXPECT_EQ(u32(kChannel1 + offset), e.channel1 << 8) << what << " v " << e.v << " i " << e.i;
    EXPECT_EQ(u32(kChannel0 + offset), e.channel0) << what << " v " << e.v << " i " << e.i;
  }
};

TEST_F(FogTables, EachEntryBlendsTheChannelTowardTheFogColourByStep) {
  factors(1.0f, 1.0f / 256);
  call(kSetupFog, 0x00FF8040);
  EXPECT_EQ(u32(kBuiltColour), 0x00FF8040u);
  const Entry entries[] = {
      {0, 0, 0, 0, 0, 0},
      {255, 0, 255, 255, 255, 255},
      {254, 0, 254, 254, 254, 254},
      {128, 128, 64, 191, 128, 96},  // 255 / 2 + 64 = 191.5
      {100, 255, 0, 254, 127, 64},   // a = 100 / 256; 127.5 + a; 63.75 + a
      {0, 255, 0, 254, 127, 63},
  };
  for (const Entry& e : entries) expect(e, "blend");
}

TEST_F(FogTables, TheSameColourAgainBuildsNothingAndANewColourRebuilds) {
  factors(1.0f, 1.0f / 256);
  call(kSetupFog, 0x00FF8040);
  // A marker that a rebuild would overwrite: it survives the same colour and gives way to 96 once
  // the colour changes.
  a.put(kChannel0 + at(128, 128), std::uint32_t{0xDEAD});
  call(kSetupFog, 0x00FF8040);
  EXPECT_EQ(u32(kChannel0 + at(128, 128)), 0xDEADu);
  call(kSetupFog, 0x00FF8041);
  EXPECT_EQ(u32(kBuiltColour), 0x00FF8041u);
  EXPECT_EQ(u32(kChannel0 + at(128, 128)), 96u);  // 65 / 2 + 64 = 96.5
}

TEST_F(FogTables, ATopByteOfTwoKeepsTheChannelValuesAndStillBlendsTheAlpha) {
  factors(1.0f, 1.0f / 256);
  // The colour bytes match the first test, so entry {0, 255} shows the difference: 0, 0, 0 here
  // against 254, 127, 63 there.
  call(kSetupFog, 0x02FF8040);
  const Entry entries[] = {
      {37, 200, 8, 37, 37, 37},  // a = 37 x 0.21875 = 8.09375
      {255, 0, 255, 255, 255, 255},
      {0, 255, 0, 0, 0, 0},
  };
  for (const Entry& e : entries) expect(e, "plain");
}

TEST_F(FogTables, NegativeAndOutOfRangeValuesBecome255) {
  factors(0.5f, 0.1f);
  // Must differ from the colour requested next, or the request would count as already built and
  // the tables would not be filled.
  a.put(kBuiltColour, std::uint32_t{1});
  call(kSetupFog, 0x00000000);
  const Entry entries[] = {
      {2, 10, 255, 255, 255, 255},  // a = -1
      {1, 10, 0, 0, 0, 0},          // a = -0.5 truncates to 0
      {255, 0, 127, 127, 127, 127},
  };
  for (const Entry& e : entries) expect(e, "negative");
}

TEST_F(FogTables, TheStepsRoundAtTheCallersPrecision) {
  // 10 x 0.1f is 1 + 2^-26: exactly 1 in single precision, above 1 in double,
  // which leaves the blend of channel value 1 just below 1.
  factors(1.0f, 0.1f);
  for (int precision : {0, 1}) {
    kits->render_kit.geometry.math.precision = precision;
    // Forces a build on both passes; after the first, the remembered colour would equal the
    // requested 1.
    a.put(kBuiltColour, std::uint32_t{0});
    kits->render_kit.d3d_setup_fog(0x00000001);
    // In double precision the channel comes to 1 - 254 * 2^-26, which truncates to 0.
    expect({255, 10, 0, 0, 0, precision == 0 ? 1u : 0u}, precision == 0 ? "single" : "double");
  }
}

}  // namespace
}  // namespace plankrun::testing

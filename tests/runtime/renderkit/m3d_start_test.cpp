/*
 * Tests the start-up of the 3D renderer: the aspect ratio words, the fog range, and the
 * initialisation that sets both along with the work pointers and the sine table. The fixture
 * scripts what the host answers for the screen size. The tests then run a native by its address,
 * or call the render kit directly, and read the results back from fixed memory addresses. The host
 * logs the calls it sees, so a loop that compares the whole log must clear it for each case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kScratchWidth = 0x7FF01620, kScratchHeight = 0x7FF01624;
constexpr std::uint32_t kVerticalRatio = 0x563A6C, kHorizontalRatio = 0x563A70;
constexpr std::uint32_t kFogStart = 0x563A44, kFogEnd = 0x563A3C, kFogShift = 0x56209C;
constexpr std::uint32_t kSine = 0x563B3C;

struct M3dStart : RenderNatives {
  // The screen dimensions call writes the screen's size into its two words.
  void screen(std::uint32_t width, std::uint32_t height) {
    // The sizes are written through the addresses passed in the call, so the ratios come out right
    // only if the code reads back the same two words it handed over.
    a.host.during = [this, width, height](const SeenCall& call) {
      if (call.name != "engine_004f6d00") return;
      a.put(call.args.at(0), width);
      a.put(call.args.at(1), height);
    };
  }
  // The range is kept in two sets of three words; both are read so that a write to one set alone
  // shows up.
  std::vector<std::uint32_t> fog() const {
    return {u32(kFogStart), u32(kFogEnd), u32(kFogShift), u32(0x567CA4), u32(0x567CA8), u32(0x567CAC)};
  }
};

TEST_F(M3dStart, TheWindowRatioCorrectsScreensWiderThanFourToThree) {
  struct Case {
    std::uint32_t width, height, horizontal, vertical;
  };
  // Ratios are Q12, with 4096 as 1. At 1920x1080 the horizontal one is 4096 * (1920 * 3) / (1080 *
  // 4) = 5461. 1024x1024 is narrower than 4:3, so the vertical one becomes 4096 * 4 / 3 = 5461
  // instead.
  const Case cases[] = {{640, 480, 4096, 4096}, {1920, 1080, 5461, 4096}, {1024, 1024, 4096, 5461}};
  for (const Case& c : cases) {
    screen(c.width, c.height);
    native(0x464690).thunk.words2(0, 0);
    EXPECT_EQ(u32(kHorizontalRatio), c.horizontal) << c.width << "x" << c.height;
    EXPECT_EQ(u32(kVerticalRatio), c.vertical) << c.width << "x" << c.height;
    EXPECT_EQ(u32(0x5620A0), c.width);
    EXPECT_EQ(u32(0x5620B8), c.height);
  }
  EXPECT_EQ(a.host.seen.back(), (SeenCall{"engine_004f6d00", {kScratchWidth, kScratchHeight}, ""}));

  screen(0, 0);
  EXPECT_THROW(kits->render_kit.window_ratio(0, 0), runtime::RetailFailure);
}

TEST_F(M3dStart, WithoutAHostTheScreenSizeIsTwoScriptedResults) {
  a.services.host = nullptr;
  a.services.scripted["engine_004f6d00"] = {1920, 1080};
  native(0x464690).thunk.words2(0, 0);
  EXPECT_EQ(u32(kScratchWidth), 1920u);
  EXPECT_EQ(u32(kScratchHeight), 1080u);
  EXPECT_EQ(u32(kHorizontalRatio), 5461u);
}

TEST_F(M3dStart, TheFogRangeStoresStartEndAndTheDepthShiftTwice) {
  struct Case {
    std::uint32_t start, range;
    std::int32_t shift;
    bool reported;
  };
  // The rows fit a shift of 12 minus the exponent of the range rounded up to a power of two: 2048
  // is 2^11 and gives 1, 3000 rounds up to 2^12 and gives 0, 100000 to 2^17 and gives -5. A range
  // that isn't a power of two is reported but stored all the same.
  const Case cases[] = {{6000, 2048, 1, false},  {0, 4096, 0, false},  {10, 8192, -1, false},
                        {10, 16384, -2, false},  {10, 1, 12, false},   {10, 3000, 0, true},
                        {10, 100000, -5, true}};
  for (const Case& c : cases) {
    a.host.seen.clear();
    native(0x464710).thunk.words3(0xDEAD, c.start, c.range);
    const auto shift = static_cast<std::uint32_t>(c.shift);
    EXPECT_EQ(fog(), (std::vector<std::uint32_t>{c.start, c.start + c.range, shift, c.start, c.start + c.range, shift}))
        << c.range;
    const std::vector<SeenCall> report{{"assert", {0x533CCC}, ""}};
    EXPECT_EQ(a.host.seen, c.reported ? report : std::vector<SeenCall>{}) << c.range;
  }
  try {
    kits->render_kit.set_fog_range(0, 6000, 0);
    ADD_FAILURE() << "no runtime error";
  } catch (const runtime::RetailFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("M3D_SetFogRange"), std::string::npos) << failure.what();
  }
}

TEST_F(M3dStart, InitSetsTheWorkPointersTheDefaultsAndTheSineTableAtTheCallersPrecision) {
  screen(640, 480);
  for (int precision : {0, 1}) {
    kits->render_kit.geometry.math.precision = precision;
    kits->render_kit.m3d_init_at_start();
    EXPECT_EQ(u32(0x5620BC), 0x562110u);
    EXPECT_EQ(u32(0x563A68), 0x562D90u);
    EXPECT_EQ(u32(0x563A60), 0x80000000u);
    EXPECT_EQ(u32(kHorizontalRatio), 4096u);
    EXPECT_EQ(fog(), (std::vector<std::uint32_t>{6000, 8048, 1, 6000, 8048, 1}));
    EXPECT_EQ(a.i16s(kSine, 64), std::vector<int>(64, 0)) << "row 0";
    // An entry is 4096 * row / 16 * sin(2 pi * column / 64), with 64 halfwords to a row. Column 16
    // is the peak, so row 15 gives 4096 * 15 / 16 = 3840; precision 1 lands one lower.
    EXPECT_EQ(a.i16(kSine + 128 * 15 + 2 * 16), precision == 0 ? 3840 : 3839);
    EXPECT_EQ(a.i16(kSine + 128 * 15 + 2 * 32), 0);
    EXPECT_EQ(a.i16(kSine + 128 * 1 + 2 * 8), 181);  // 4096 sin(pi / 4) = 2896, / 16
  }
  // Through its retail address.
  a.put(0x563A60, std::uint32_t{0});
  native(0x4645F0).thunk.words0();
  EXPECT_EQ(u32(0x563A60), 0x80000000u);
}

}  // namespace
}  // namespace plankrun::testing

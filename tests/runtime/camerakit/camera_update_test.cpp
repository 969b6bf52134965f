// The per-frame camera update, called by retail address on a guest camera
// that tracks a synthetic skater.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kUpdate = 0x40F850;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000, kView = 0x20020000;
constexpr std::uint32_t kViewport0 = 0x55F7CC, kPause = 0x561C04, kCurrentView = 0x563A38;

using V = std::vector<int>;
namespace framepacing = runtime::framepacing;

struct CameraUpdate : KitsArena {
  CameraUpdate() {
    a.put(kCamera + 0x3A4, kSkater);
    a.put(kCamera + 0x3DC, kSkater);
    a.put(kCamera + 0x504, 1u);
    a.put(kCamera + 0x510, 100u);
    a.put(kCamera + 0x40C, 12);
    for (const std::uint32_t q : {0x444u, 0x458u, 0x46Cu}) a.put_i32s(kCamera + q, {0x5184D8, 0, 0, 0, 4096});
    a.put_i32s(kSkater + 0x08, {30 << 12, 0, 0});
    a.put_i32s(kSkater + 0x310C, {0, -4096, 0});
    a.put(kCurrentView, kView);
    a.put(0x56865C, 256);
    a.put(0x524A40, 290);
    a.put(0x524A48, -108);
  }
  ~CameraUpdate() override { framepacing::pacing() = framepacing::PacingRecord{}; }
  void update() { method(kUpdate, kCamera); }
  V eye() const { return a.i32s(kViewport0, 3); }
};

TEST_F(CameraUpdate, APausedFrameHandsTheSettingsOnButDoesNotMoveOrCommit) {
  a.put(kPause, 1u);
  a.put_i32s(kViewport0, {7, 7, 7});
  update();
  EXPECT_EQ(eye(), (V{7, 7, 7}));
  EXPECT_EQ(u32(kCamera + 0x510), 100u);
  EXPECT_EQ(a.i32(0x524A98), 290);
  EXPECT_EQ(a.i32(0x55F94C), -108 << 12);
  EXPECT_TRUE(args_of("engine_0040c370").empty());
}

TEST_F(CameraUpdate, TheReplayHoldFreezesTheCameraUnlessTheDebugCameraRuns) {
  a.put(0x56A8E0, 1u);
  a.put_i32s(kViewport0, {7, 7, 7});
  update();
  EXPECT_EQ(eye(), (V{7, 7, 7}));
  a.put(0x55FA30, 1u);
  update();
  EXPECT_NE(eye(), (V{7, 7, 7}));
  EXPECT_EQ(u32(kCamera + 0x510), 100u);
}

// Filtered: an object at x = 3000 after F = 0 gives F = 2000; with the raw
// flag F takes the object's position.
TEST_F(CameraUpdate, TheTrackedPointsAreFilteredUnlessRaw) {
  a.put_i32s(kSkater + 0x08, {3000, 0, 0});
  a.put(kCamera + 0x3AC, std::uint8_t{1});
  a.put(kCamera + 0x3E0, std::uint8_t{1});
  update();
  EXPECT_EQ(a.i32(kCamera + 0x3C0), 2000);
  EXPECT_EQ(a.i32(kCamera + 0x3F0), 2000);
  a.put(kCamera + 0x3BC, std::uint8_t{1});
  a.put_i32s(kSkater + 0x08, {3001, 5, 6});
  update();
  EXPECT_EQ(a.i32s(kCamera + 0x3C0, 3), (V{3001, 5, 6}));
}

TEST_F(CameraUpdate, AtTwoTicksAFrameTheBlendStepsOnceForItsLastStep) {
  framepacing::pacing().fine_steps = true;
  a.put(0x56A940, 2u);
  a.put<std::uint16_t>(kCamera + 0x410, 1);
  a.put(kCamera + 0x414, 22);
  update();
  EXPECT_EQ(a.i32(kCamera + 0x40C), 34);
  EXPECT_EQ(a.get<std::uint16_t>(kCamera + 0x410), 0);
  EXPECT_EQ(u32(kCamera + 0x510), 102u);
  EXPECT_EQ(a.get<std::uint16_t>(kView + 14), 34);
}

// A view pointer of 0 or -1 is reported and not written through.
TEST_F(CameraUpdate, ABadViewPointerIsReportedAndNotWritten) {
  struct Case {
    std::uint32_t view, text;
  } cases[] = {{0, 0x524C18}, {0xFFFFFFFF, 0x524BF4}};
  a.refuse(0, 0x100);
  for (const Case& c : cases) {
    forget_calls();
    a.put(kCurrentView, c.view);
    update();
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{c.text}));
  }
}

TEST_F(CameraUpdate, AnUnknownModeAssertsAndStillSmoothsAndCommits) {
  a.put(kCamera + 0x504, 7u);
  a.put_i32s(kViewport0, {7, 7, 7});
  std::uint32_t line = 0;
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "assert") line = u32(0x568638);
  };
  update();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524BD4}));
  EXPECT_EQ(line, 3311u);
  EXPECT_EQ(args_of("engine_0040c370").size(), 1u);
  EXPECT_NE(eye(), (V{7, 7, 7}));
}

// Airborne with the up vector turned past the horizontal (y 101 or more)
// the default mode switches to the air follow.
TEST_F(CameraUpdate, TheAirFollowStartsPastTheHorizontal) {
  a.put(kSkater + 0x30B8, 1);
  for (const int y : {100, 101}) {
    a.put(kCamera + 0x504, 1u);
    a.put_i32s(kSkater + 0x310C, {0, y, 0});
    update();
    EXPECT_EQ(u32(kCamera + 0x504), y > 100 ? 25u : 1u) << y;
  }
  a.put(kSkater + 0x30B8, 0);
  a.put_i32s(kSkater + 0x310C, {0, -1, 0});
  update();
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
}

// An amplitude of 5 with decay 3 at two ticks a frame crosses zero and
// stops; the orientation is swayed only while an amplitude is left.
TEST_F(CameraUpdate, TheSwayDecaysAndStopsAtZero) {
  framepacing::pacing().fine_steps = true;
  a.put(0x56A940, 2u);
  for (const int amplitude : {5, -5}) {
    a.put_i16s(kCamera + 0x4F2, {amplitude, 0, 0});
    a.put(kCamera + 0x4F8, std::uint8_t{3});
    a.put_i16s(kCamera + 0x4FC, {600, 0, 0});
    update();
    EXPECT_EQ(a.i16s(kCamera + 0x4F2, 3), (V{0, 0, 0})) << amplitude;
  }
  a.put_i16s(kCamera + 0x4F2, {40, 0, 0});
  update();
  EXPECT_EQ(a.i16(kCamera + 0x4F2), 34);
}

TEST_F(CameraUpdate, TheSwayAngleIsTheAmplitudeTimesTheSineOfThePhase) {
  a.put_i16s(kCamera + 0x4F2, {0, 0, 100});
  a.put_i16s(kCamera + 0x4FC, {0, 0, 1024});
  a.put(0x56A8D4, 1u);  // phase 1024: a quarter turn
  // At double precision the sine times 4096 lies just below 4096 and
  // truncates to 4095: the angle is 100 x 4095 / 4096 = 99.
  kits->camera_kit.about_z(0x7FF01900, 99);
  update();
  EXPECT_EQ(a.i32s(0x7FF01704, 4), a.i32s(0x7FF01904, 4));
}

// The first pad's button 15 toggles the debug camera when permitted: the
// settings are saved, the replay hold follows it, and the second pad then
// steers the settings.
TEST_F(CameraUpdate, TheDebugCameraTogglesAndSteersTheSettings) {
  const auto button = [&](std::uint32_t pad, std::uint32_t index, bool on) {
    a.put(0x56AFF8 + 364 * pad + 16 * index, static_cast<std::uint8_t>(on ? 1 : 0));
  };
  a.put(0x56A900, 1u);
  a.put(0x524A44, 150);
  update();  // released: the latch arms
  EXPECT_EQ(u32(0x55FA4C), 1u);
  button(0, 15, true);
  button(1, 8, true);
  update();
  EXPECT_EQ(u32(0x55FA30), 1u);
  EXPECT_EQ(u32(0x56A8E0), 1u);
  EXPECT_EQ(a.i32(0x55F9A4), 290);
  EXPECT_EQ(a.i32(0x55F978), -108);
  EXPECT_EQ(a.i32(0x524AA4), 12);
  EXPECT_EQ(a.i32(0x524A40), 282);  // distance minus 8 in the same frame
  EXPECT_EQ(a.i32(0x524A98), 282);
  button(0, 15, false);
  button(1, 15, true);  // coarse steps
  button(1, 10, true);  // pitch down by 32
  update();
  EXPECT_EQ(a.i32(0x524A40), 250);
  EXPECT_EQ(a.i32(0x524A44), (150 + 4064) & 0xFFF);
  button(1, 14, true);  // restore the saved settings
  button(1, 8, false);
  button(1, 10, false);
  update();
  EXPECT_EQ(a.i32(0x524A40), 290);
  EXPECT_EQ(a.i32(0x524A44), 150);
}

// A snap-behind request turns the behind vectors behind the skater at once
// and smooths the frame at the fast rate, then it is cleared.
TEST_F(CameraUpdate, ASnapBehindRequestLastsOneFrame) {
  a.put_i16s(kSkater + 0x2E58, {4096, 0, 0, 0, 4096, 0, 0, 0, 4096});
  a.put(kCamera + 0x4A9, std::uint8_t{1});
  a.put_i32s(kCamera + 0x5B8, {1 << 24, 0, 0});
  update();
  EXPECT_EQ(a.i32s(kCamera + 0x5B8, 3), (V{0, 0, -(1 << 24)}));
  EXPECT_EQ(a.get<std::uint8_t>(kCamera + 0x4A9), 0);
}

}  // namespace
}  // namespace plankrun::testing

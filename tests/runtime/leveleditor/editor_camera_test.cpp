// The editor camera by retail address: its presets, quarter turns, preset
// adjustment, the view with its edge nudge, the direction remap and the
// facing it reports. The maths routines run as the game's own natives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kInit = 0x437270, kSetTarget = 0x4372D0, kUpdate = 0x437310, kView = 0x437580,
                        kDirection = 0x437650, kLook = 0x437720;
constexpr std::uint32_t kRotation = 0x4E80E0, kConvert = 0x4E85A0, kSound = 0x4AD620;

class EditorCamera : public EditorArena {
 protected:
  EditorCamera() {
    hook_calls();
    run_natives = {kRotation, kConvert};
    put_u32(L::kGridColumns, 16);
    put_u32(L::kGridRows, 16);
    put_u32(L::kCellSize, 340);
    camera = block(76, 0);
    call(kInit, camera);
  }
  std::int32_t word(std::uint32_t offset) const { return a.i32(camera + offset); }
  void hold(std::uint32_t button, bool down) { a.put<std::uint8_t>(button, down ? 1 : 0); }
  std::uint32_t camera = 0;
};

TEST_F(EditorCamera, ItStartsSteadyOnPresetOne) {
  EXPECT_EQ(word(L::kCameraPreset), 1);
  EXPECT_EQ(word(L::kCameraState), 1);
  EXPECT_EQ(a.i32s(camera + L::kCameraYaw, 4), (std::vector<int>{340, 340, 0, 0}));
  EXPECT_EQ(a.i32s(camera + L::kCameraPitch, 4), (std::vector<int>{568, 455, 455, 1024}));
  call(kSetTarget, camera, 1, 2, 3);
  EXPECT_EQ(a.i32s(camera + L::kCameraTarget, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(EditorCamera, AQuarterTurnRunsThroughEightUpdatesAndWrapsTheShownTurn) {
  put_u32(camera + L::kCameraTurnShown, 3072);
  put_u32(camera + L::kCameraTurnTarget, 3072);
  a.put<std::uint8_t>(L::kTurnButton, 1);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraState), 2);
  EXPECT_EQ(word(L::kCameraTurnTarget), 4096);
  EXPECT_EQ(a.get<std::uint8_t>(L::kTurnButton), 0);
  EXPECT_EQ(hooked_words(kSound), (Calls{{151, 8192, 0}}));
  a.put<std::uint8_t>(L::kTurnButton, 1);  // not read while turning
  for (int frame = 1; frame < 8; ++frame) call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraState), 2);
  EXPECT_EQ(word(L::kCameraTurnShown), 3072 + 7 * 128);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraState), 1);
  EXPECT_EQ(word(L::kCameraTurnShown), 0);
  EXPECT_EQ(a.get<std::uint8_t>(L::kTurnButton), 1);
}

TEST_F(EditorCamera, ATapOfTheAdjustButtonStepsThePresetAndADirectionAdjustsIt) {
  put_u32(camera + L::kCameraPreset, 3);
  hold(L::kAdjustButton, true);
  call(kUpdate, camera);
  hold(L::kAdjustButton, false);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraPreset), 0);
  // Preset 0 (yaw 340): left and down held with the adjust button; the preset stays.
  put_u32(camera + L::kCameraYaw, 0);
  put_u32(camera + L::kCameraPitch, 140);
  hold(L::kAdjustButton, true);
  hold(L::kLeftHeld, true);
  hold(L::kDownHeld, true);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraYaw), 4064);
  EXPECT_EQ(word(L::kCameraPitch), 128);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraPitch), 128);
  hold(L::kLeftHeld, false);
  hold(L::kDownHeld, false);
  put_u32(camera + L::kCameraPitch, 1024);
  hold(L::kUpHeld, true);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraPitch), 1024);
  hold(L::kUpHeld, false);
  hold(L::kAdjustButton, false);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraPreset), 0);
  EXPECT_EQ(a.get<std::uint8_t>(camera + L::kCameraAdjusting), 0);
}

TEST_F(EditorCamera, TheEyeIsKeptOffTheParkEdgePlanes) {
  // No rotation and no offset: the eye is the target, in whole units.
  hook_work[kRotation] = [](const std::vector<std::uint32_t>&) { return 0u; };
  hook_work[kConvert] = [this](const std::vector<std::uint32_t>& w) {
    for (int i = 0; i < 3; ++i) put_u32(w.at(2) + 4 * i, 0);
    return 0u;
  };
  const struct {
    int eye, expected;
  } cases[] = {{2700, 2722}, {2690, 2690}, {-2720, -2722}, {3735, 3742}, {3745, 3745}, {-3735, -3742}, {0, 0}};
  for (const auto& c : cases) {
    call(kSetTarget, camera, static_cast<std::uint32_t>(c.eye * 4096), 5 * 4096, static_cast<std::uint32_t>(c.eye * 4096));
    call(kUpdate, camera);
    EXPECT_EQ(a.i32s(L::kViewPosition, 3), (std::vector<int>{c.expected, 5, c.expected})) << c.eye;
  }
}

TEST_F(EditorCamera, PresetThreeLooksStraightDownOnItsTarget) {
  put_u32(camera + L::kCameraPreset, 3);
  call(kSetTarget, camera, 100 * 4096, 0, 200 * 4096);
  call(kView, camera, 0, L::kViewMatrix, L::kViewPosition);
  EXPECT_EQ(a.i32(L::kViewPosition), 100);
  EXPECT_EQ(a.i32(L::kViewPosition + 8), 200);
  EXPECT_NEAR(std::abs(a.i32(L::kViewPosition + 4)), 4300, 1);  // Q12 rounding
  EXPECT_EQ(a.i16s(0x7FF00A40, 3), (std::vector<int>{-1024, 0, 0}));
  EXPECT_EQ(a.i32s(0x7FF00A50, 3), (std::vector<int>{0, 0, -4300 * 4096}));
}

TEST_F(EditorCamera, DirectionsAreRemappedByTheQuadrantOfTheYaw) {
  const struct {
    std::uint32_t yaw, bits, expected;
  } cases[] = {{511, 1, 1}, {511, 6, 6}, {4095, 8, 8}, {512, 1, 8}, {512, 4, 1}, {1535, 2, 4},
               {1536, 1, 2}, {1536, 9, 6}, {2560, 1, 4}, {2560, 4, 2}, {3583, 8, 1}, {3584, 5, 5}};
  put_u32(camera + L::kCameraYaw + 4, 0);
  for (const auto& c : cases) {
    put_u32(camera + L::kCameraTurnShown, c.yaw);
    EXPECT_EQ(call(kDirection, camera, c.bits), c.expected) << c.yaw << " " << c.bits;
  }
}

TEST_F(EditorCamera, APresetWordPastTheFourPresetsTakesThePresetOfItsLowTwoBits) {
  // Preset 6 reads preset 2: its yaw remaps the directions; the word six
  // yaws on (preset 2's pitch) would not.
  put_u32(camera + L::kCameraPreset, 6);
  put_u32(camera + L::kCameraTurnShown, 0);
  put_u32(camera + L::kCameraYaw + 8, 1024);
  put_u32(camera + L::kCameraPitch + 8, 455);
  EXPECT_EQ(call(kDirection, camera, 1), 8u);
  // The view takes preset 2's pitch (the word six pitches on is the target's z);
  // the update's view and the look take preset 2's yaw.
  put_u32(camera + L::kCameraTarget + 8, 0x2000);
  call(kView, camera, 0, L::kViewMatrix, L::kViewPosition);
  EXPECT_EQ(a.get<std::uint16_t>(L::kViewAngles), (0x10000 - 455) & 0xFFFF);
  put_u32(camera + L::kCameraTurnShown, 16);
  call(kUpdate, camera);
  EXPECT_EQ(a.get<std::uint16_t>(L::kViewAngles + 2), 0x10000 - 1024 - 16);
  put_u32(camera + L::kCameraTurnTarget, 32);
  call(kLook, camera, block(8, 0));
  EXPECT_EQ(a.get<std::uint16_t>(L::kViewAngles + 2), 0x10000 - 1024 - 32);
  // Adjusting preset 5 turns preset 1's yaw, not the word five yaws on (preset 1's pitch).
  put_u32(camera + L::kCameraPreset, 5);
  put_u32(camera + L::kCameraYaw + 4, 100);
  put_u32(camera + L::kCameraPitch + 4, 300);
  hold(L::kAdjustButton, true);
  hold(L::kLeftHeld, true);
  call(kUpdate, camera);
  EXPECT_EQ(word(L::kCameraYaw + 4), 100 - 32);
  EXPECT_EQ(word(L::kCameraPitch + 4), 300);
}

TEST_F(EditorCamera, TheLookReportsAChangeOfSignClassOnly) {
  const std::uint32_t out = block(8, 0xEE);
  EXPECT_EQ(call(kLook, camera, out), 1u);
  const std::vector<int> look = a.i16s(out, 3);
  EXPECT_EQ(look, (std::vector<int>{a.i16(0x7FF00A64), a.i16(0x7FF00A6A), a.i16(0x7FF00A70)}));
  EXPECT_EQ(word(L::kCameraLookX), look[0]);
  EXPECT_EQ(word(L::kCameraLookZ), look[2]);
  EXPECT_EQ(call(kLook, camera, out), 0u);
  // A half turn aimed at flips both signs; the shown view is not touched.
  const std::vector<int> shown = a.i32s(L::kViewPosition, 3);
  put_u32(camera + L::kCameraTurnTarget, 2048);
  EXPECT_EQ(call(kLook, camera, out), 1u);
  EXPECT_EQ(a.i32s(L::kViewPosition, 3), shown);
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

TEST_F(EditorCamera, TheNextQuarterCyclesThePresetAndSettlesTheCamera) {
  put_u32(camera + L::kCameraPreset, 3);
  put_u32(camera + L::kCameraState, 2);
  a.put<std::uint8_t>(camera + L::kCameraAdjusting, 1);
  call(0x4372F0u, camera);
  EXPECT_EQ(word(L::kCameraPreset), 0);
  EXPECT_EQ(word(L::kCameraState), 1);
  EXPECT_EQ(a.get<std::uint8_t>(camera + L::kCameraAdjusting), 0);
}

}  // namespace
}  // namespace plankrun::testing

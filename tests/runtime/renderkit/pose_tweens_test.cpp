#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/renderkit/animated_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kTweenNative = 0x465110, kInterpolate = 0x465060;
constexpr std::uint32_t kIr0 = 0x6A3E34;

// A one-bone key-framed animation: a key every 4 frames, 10 frames.
struct Tweens : AnimatedFixture {
  Tweens() {
    parts(1);
    animations(0x2A, {(3u << 16) | 10});
  }
  // Key k's twelve components all `value`.
  void key(std::uint32_t k, int value) {
    for (std::uint32_t i = 0; i < 12; ++i) a.put(kData + 24 * k + 2 * i, static_cast<std::int16_t>(value));
  }
  std::vector<int> tweened() const { return a.i16s(kTween, 12); }
  static std::vector<int> all(int value) { return std::vector<int>(12, value); }
};

TEST_F(Tweens, TheKeysAndFractionFollowTheTimeTheLoopAndTheEnd) {
  struct Case {
    int frames, time, loops, from, to;
    int expected;
  };
  // Keys 0, 1, 2 hold 0, 100 and 200 (frames 0, 4 and 8).
  const Case cases[] = {
      {10, 5, 0, 100, 200, 125},  // frame 4 to 8 at 1024
      {10, 9, 0, 100, 200, 225},  // past the last key: 4 to 8 at 5120
      {10, 9, 1, 200, 0, 100},    // looping: 8 to 0 at 2048
      {10, 8, 0, 100, 200, 200},  // a key frame: 4 to 8 at 4096
      {10, 5, 0, 100, 50, 87},    // the product shifted right takes the floor
  };
  for (const Case& c : cases) {
    animations(0x2A, {(3u << 16) | static_cast<std::uint32_t>(c.frames)});
    key(0, 0);
    key(1, c.from);
    key(2, c.to);
    if (c.loops == 1) key(0, c.to), key(2, c.from);
    put_u8(kObject + 248, c.loops);
    at_frame(0, c.time);
    call(kInterpolate, kObject);
    EXPECT_EQ(tweened(), all(c.expected)) << c.time << " loop " << c.loops;
  }
}

TEST_F(Tweens, AFirstKeyAloneIsCopiedWithoutTouchingIr0) {
  animations(0x2A, {(3u << 16) | 3});
  key(0, -7);
  at_frame(0, 0);
  a.put(kIr0, std::int16_t{777});
  call(kInterpolate, kObject);
  EXPECT_EQ(tweened(), all(-7));
  EXPECT_EQ(a.i16(kIr0), 777);
}

TEST_F(Tweens, DifferencesAreTruncatedTo16Bits) {
  key(1, -30000);
  key(2, 30000);
  at_frame(0, 6);  // 4 to 8 at 2048
  call(kInterpolate, kObject);
  // -30000 + (2048 x (60000 as i16 = -5536) >> 12)
  EXPECT_EQ(tweened(), all(-32768));
}

TEST_F(Tweens, OneBoneOfAKeyGoesToItsOwnSlot) {
  parts(3);
  for (std::uint32_t i = 0; i < 36; ++i) a.put(kData + 2 * i, static_cast<std::int16_t>(i));       // key 0
  for (std::uint32_t i = 0; i < 36; ++i) a.put(kData + 72 + 2 * i, static_cast<std::int16_t>(100)); // key 1
  at_frame(0, 2);  // 0 to 4 at 2048
  run(kTweenNative, 4, 4, kTable, kObject, 2, 3);
  std::vector<int> expected;
  for (int i = 24; i < 36; ++i) expected.push_back(i + ((100 - i) * 2048 >> 12));
  EXPECT_EQ(a.i16s(kTween + 48, 12), expected);
  EXPECT_EQ(a.i16s(kTween, 12), all(0));
}

TEST_F(Tweens, NoKeyStepsNothingToTweenTooManyBonesOrANoFractionLoopStop) {
  animations(0x2A, {10});
  key(0, 5);
  call(kInterpolate, kObject);
  EXPECT_EQ(tweened(), all(0));

  animations(0x2A, {(3u << 16) | 10});
  parts(31);
  EXPECT_NE(failure([&] { kits->render_kit.interpolate_animation_pose(kObject); }).find("M3D_InterpolateAnimationPose"),
            std::string::npos);
  EXPECT_EQ(asserts(), (std::vector<std::uint32_t>{0x533DD0}));

  parts(1);
  animations(0x2A, {(3u << 16) | 8});
  put_u8(kObject + 248, 1);
  at_frame(0, 8);  // a looping key at the frame count: F - N = 0
  EXPECT_EQ(failure([&] { kits->render_kit.interpolate_animation_pose(kObject); }),
            "division by zero in M3D_TweenAnimationBuffer");
  at_frame(0, 5);
  EXPECT_NE(failure([&] { kits->render_kit.tween_animation_buffer(4, 4, kTable, kObject, 30, 31); }).find("tween buffer"),
            std::string::npos);
}

TEST_F(Tweens, TheBonePoseComesFromTheBuiltPoseTheAnimationOrOneTweenedBone) {
  parts(2);
  animations(0x2A, {(3u << 16) | 10, 10});
  a.put(kObject + 312, std::uint32_t{0x760000});
  a.put(kObject + 4, std::uint16_t{4});
  auto& kit = kits->render_kit;
  EXPECT_EQ(kit.bone_pose(kObject, kTable, 0, 1, 2), 0x760000u + 24);
  a.put(kObject + 4, std::uint16_t{0});
  at_frame(1, 3);
  EXPECT_EQ(kit.bone_pose(kObject, kTable, 1, 1, 2), kData + 0x1000 + 2 * 3 * 24 + 24);
  for (std::uint32_t i = 0; i < 12; ++i) a.put(kData + 24 + 2 * i, std::int16_t{9});
  at_frame(0, 0);
  EXPECT_EQ(kit.bone_pose(kObject, kTable, 0, 1, 2), kTween + 24);
  EXPECT_EQ(a.i16s(kTween + 24, 12), all(9));
}

}  // namespace
}  // namespace plankrun::testing

// Free look's camera step on a guest camera object: the roots, the frame
// share, the stick's targets and the spring back.

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/camerakit/free_look_step.h"
#include "runtime/options/free_look.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

namespace freelook = runtime::freelook;

// Drives the free look step directly on a hand-built guest camera and checks the host-side state
// it leaves. The fixture supplies guest values under which steering is allowed, and hold() plays
// the part of the input code by posting a stick sample before each step. The state outlives a
// single test, so it is reset on both sides of each one. The tests go from the integer helpers to
// eased targets, the return to zero, the conditions that block steering, and the reset.
constexpr std::uint32_t kCamera = 0x20000000, kFrameStep = 0x56865C, kReplayState = 0x56E5D8;
constexpr std::uint32_t kRunEnd = 0x568658;

// The defaults sit on the permitted side of the conditions tested later: a tracked object is set,
// the mode is 1 and the update tick is 12, where 11 is still too early.
struct FreeLook : KitsArena {
  FreeLook() {
    freelook::state() = freelook::FreeLookState{};
    freelook::state().enabled = true;
    a.put(kFrameStep, 256u);
    a.put(kCamera + 0x3A4, 0x20001000u);  // tracked object
    a.put(kCamera + 0x504, 1u);           // mode
    a.put(kCamera + 0x510, 12u);          // update tick
  }
  ~FreeLook() override { freelook::state() = freelook::FreeLookState{}; }
  // `frames` frames with the stick held at (x, y) for the player's camera.
  freelook::Look hold(std::int32_t x, std::int32_t y, int frames = 60, std::int16_t player = 0) {
    // The step gets only the camera address, so the player is chosen through this guest halfword,
    // which must match the stick slot filled below.
    a.put(kCamera + 0xC8, player);
    auto& s = freelook::state();
    for (int i = 0; i < frames; ++i) {
      s.stick[static_cast<std::size_t>(player)] = {x, y, false};
      // The step consumes this flag, so it has to be raised again for every frame.
      s.fresh[static_cast<std::size_t>(player)] = true;
      freelook::step(a.memory, kCamera);
    }
    return s.look[static_cast<std::size_t>(player)];
  }
};

// Roots round down: 64016000 is one short of 8001 squared, so it gives 8000. Shares compound over
// partial steps: at step 128, half of 256, a share of 0.375 becomes 1 - sqrt(0.625), about 0.2094,
// or 13726 of 65536. Steps above 256 count as 256, steps of zero or less give nothing, and a share
// above 65536 is capped.
TEST_F(FreeLook, RootsAndFrameShares) {
  struct Root {
    std::int64_t value;
    std::int32_t root;
  } roots[] = {{0, 0}, {15, 3}, {16, 4}, {64000000, 8000}, {64016000, 8000}, {(std::int64_t{1} << 62) - 1, 2147483647}};
  for (const Root& r : roots) EXPECT_EQ(freelook::isqrt(r.value), r.root) << r.value;
  struct Share {
    std::int32_t share, step, expected;
  } shares[] = {{0x6000, 256, 24576}, {0x6000, 300, 24576}, {0x6000, 0, 0}, {0x6000, -5, 0}, {0, 128, 0},
                {0x6000, 1, 121},     {0x6000, 128, 13726}, {70000, 100, 65536}};
  for (const Share& s : shares) EXPECT_EQ(freelook::frame_share(s.share, s.step), s.expected) << s.step;
}

// Full deflection doubles its yaw from 1365 to 2730 when sensitivity goes from 5 to 10. Pitch
// limits are uneven: 768 one way, 384 the other.
TEST_F(FreeLook, TheStickSetsEasedTargetsBeyondTheDeadZone) {
  struct Case {
    std::int32_t x, y, sensitivity;
    bool invert_x;
    std::int32_t yaw, pitch;
  } cases[] = {
      {8000, 0, 5, false, 0, 0},
      {32767, 0, 5, false, -1365, 0},
      {32767, 0, 10, false, -2730, 0},
      {32767, 0, 5, true, 1365, 0},
      {0, 32767, 10, false, 0, 768},
      {0, -32768, 10, false, 0, -384},
  };
  for (const Case& c : cases) {
    // Without this, offsets eased in by the previous case would carry over.
    freelook::state() = freelook::FreeLookState{};
    auto& s = freelook::state();
    s.enabled = true;
    s.sensitivity = c.sensitivity;
    s.invert_x = c.invert_x;
    const freelook::Look look = hold(c.x, c.y);
    EXPECT_EQ(look.yaw, c.yaw) << c.x << " " << c.y;
    EXPECT_EQ(look.pitch, c.pitch) << c.x << " " << c.y;
    EXPECT_EQ(s.active, c.yaw != 0 || c.pitch != 0);
    EXPECT_FALSE(s.fresh[0]);
  }
}

TEST_F(FreeLook, OneFrameEasesByTheFrameShareAndTheSpringRunsDown) {
  freelook::Look look = hold(32767, 0, 1);
  EXPECT_EQ(look.yaw, -1365 * 24576 / 65536);  // 0.375 of the way in a frame of one tick
  EXPECT_GT(look.step, 0);
  EXPECT_EQ(freelook::state().settle[0], 4096);
  int frames = 0;
  // The cap of 100 frames turns a spring that never reaches zero into a failure instead of a hang.
  while (look.yaw != 0 && frames < 100) {
    look = hold(0, 0, 1);
    ++frames;
  }
  EXPECT_LT(frames, 100);
  EXPECT_EQ(freelook::state().settle[0], 4096 - 256);  // the hold runs down once the offsets are gone
  EXPECT_GT(look.step, 0);
  // 3840 is left at 256 a frame, so 15 frames reach exactly zero.
  hold(0, 0, 15);
  EXPECT_EQ(freelook::state().settle[0], 0);
  EXPECT_EQ(freelook::state().look[0].step, 0);
  EXPECT_FALSE(freelook::state().active);
}

TEST_F(FreeLook, TargetsAreZeroWhileNotAllowed) {
  struct Case {
    const char* why;
    std::uint32_t address, value;
  } cases[] = {{"replay", kReplayState, 2},       {"run end", kRunEnd, 1},    {"no tracked", kCamera + 0x3A4, 0},
               {"mode", kCamera + 0x504, 3},      {"early", kCamera + 0x510, 11}};
  for (const Case& c : cases) {
    const std::uint32_t before = u32(c.address);
    // Build up an offset first, so the zero below shows an ease back and not a yaw that never
    // moved.
    hold(32767, 0, 60);
    a.put(c.address, c.value);
    EXPECT_EQ(hold(32767, 0, 60).yaw, 0) << c.why;  // eased back
    a.put(c.address, before);
  }
  EXPECT_EQ(hold(32767, 0, 60, 1).yaw, 0);  // the second player is never steered
  EXPECT_EQ(freelook::state().look[1].pitch, 0);
}

TEST_F(FreeLook, ResetZeroesOnePlayer) {
  hold(32767, 32767, 60);
  // Guards the checks below, which would pass trivially if nothing had been steered.
  ASSERT_TRUE(freelook::state().active);
  freelook::reset(0);
  const auto& s = freelook::state();
  EXPECT_EQ(s.look[0].yaw, 0);
  EXPECT_EQ(s.look[0].step, 0);
  EXPECT_EQ(s.settle[0], 0);
  EXPECT_FALSE(s.active);
}

}  // namespace
}  // namespace plankrun::testing

// The player-control step by retail address: the scripted rotation, the
// spin queue, the turn accumulator (digital, analog and its decay) and the
// air lean with its camera sign; and the free-look stock offset.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/mathkit/x87.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/options/free_look.h"
#include "runtime/options/free_look_offset.h"
#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;
namespace fp = runtime::framepacing;
namespace fl = runtime::freelook;

constexpr std::uint32_t kAction = 0x493370;
constexpr std::uint32_t kTurnPhase = 0x49B500;
constexpr std::uint32_t kRefreshText = 0x48DDC0;
constexpr std::uint32_t kHeading = 0x492F20;

constexpr std::uint32_t kPosition = 0x8;
constexpr std::uint32_t kCamera = 0x29B0;
constexpr std::uint32_t kPad = 0x2CCC;
constexpr std::uint32_t kSpinRates = 0x2C94;
constexpr std::uint32_t kSpinRemainders = 0x2CA0;
constexpr std::uint32_t kSpinDone = 0x2CAC;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kTrickBuffer = 0x2E80;
constexpr std::uint32_t kLean = 0x2E84;
constexpr std::uint32_t kHalfAngle = 0x3068;
constexpr std::uint32_t kSpinCount = 0x306C;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::uint32_t kAcc = 0x3144;
constexpr std::uint32_t kMirror = 0x3148;
constexpr std::uint32_t kTurned = 0x2E7C;
constexpr std::uint32_t kStickX = 0x31A1;
constexpr std::uint32_t kStickY = 0x31A2;
constexpr std::uint32_t kCheatToggle = 0x56B7F0;
constexpr std::uint32_t kButtons = 0x360000;
constexpr std::uint32_t kCameraRecord = 0x380000;

class ActionTest : public SkaterFixture {
 protected:
  ActionTest() {
    put_u32(kFrameStep, 256);
    put_u32(kClock, 1000);
    set(kPad, kButtons);
    set_vector(kSkater + kForward, {0, 0, 4096});
    const std::int16_t m[9] = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, m[i]);
  }
  ~ActionTest() override {
    fp::pacing() = fp::PacingRecord{};
    fl::state() = fl::FreeLookState{};
  }
  void step() {
    forget_calls();
    call_member(kAction, kSkater);
  }
  void button(std::uint32_t record, std::uint32_t byte, bool on) { a.put<std::uint8_t>(kButtons + 16 * record + byte, on ? 1 : 0); }
  void stick(std::int8_t x, std::int8_t y) {
    set_byte(kStickX, static_cast<std::uint8_t>(x));
    set_byte(kStickY, static_cast<std::uint8_t>(y));
  }
};

TEST_F(ActionTest, SpinButtonsQueueHalfTurns) {
  set(kState, 1);
  button(5, 1, true);
  button(7, 1, true);
  step();
  EXPECT_EQ(ifield(kTrickBuffer), 1) << "both presses: the second resets the first";
  EXPECT_EQ(engine_calls(kTurnPhase), (std::vector<Words>{{kSkater, 150, 0, 0}}));
  EXPECT_EQ(ifield(kHalfAngle), 150);
  EXPECT_EQ(ifield(kAcc), 0);
  EXPECT_TRUE(engine_calls(kHeading).empty()) << "a queued turn ends the step";
  // Completing at exactly 0x800.
  set(kHalfAngle, 0x800 - 150);
  step();
  EXPECT_EQ(ifield(kTrickBuffer), 0);
  EXPECT_EQ(ifield(kHalfAngle), 0);
  EXPECT_EQ(ifield(kSpinCount), 1);
  EXPECT_EQ(engine_calls(kRefreshText), (std::vector<Words>{{kSkater + 0x168}}));
  EXPECT_EQ(engine_calls(kHeading).size(), 1u) << "the queue empty: turning goes on";
  // The other way, completing at -0x800, with the count locked.
  set(kTrickBuffer, static_cast<std::uint32_t>(-1));
  set(kHalfAngle, static_cast<std::uint32_t>(-0x800 + 150));
  set(0x2C84, 1);
  step();
  EXPECT_EQ(ifield(kTrickBuffer), 0);
  EXPECT_EQ(ifield(kHalfAngle), 0);
  EXPECT_EQ(ifield(kSpinCount), 1);
  EXPECT_TRUE(engine_calls(kRefreshText).empty());
  // State 3 drops the queue at once.
  set(kState, 3);
  set(kTrickBuffer, 2);
  step();
  EXPECT_EQ(ifield(kTrickBuffer), 0);
  EXPECT_EQ(engine_calls(kHeading).size(), 1u);
}

TEST_F(ActionTest, TurnAccumulatorDigitalAndAnalog) {
  struct Case {
    std::uint32_t state;
    std::int8_t stick_x;
    std::int32_t before, after;
    std::uint32_t turned;
  };
  // Ground, deck stat 0: increment 0x3C00, limit 0x2D000, q 22.
  const Case cases[] = {
      {0, 25, 0x1000, 0xC00, 0},       // centred: decay
      {0, -25, 0x1000, 0xC00, 0},
      {0, 26, 0, 0x3C00 + (9 * 0x3C00) / 22, 1},  // target 26 x 0x2D000 / 128 = 0x9240
      {0, 64, 0, 0x7800, 1},           // target 0x16800: 0x3C00 + 22 x 0x3C00 / 22
      {0, 64, 0x16000, 0x16800, 1},    // at most the target
      {0, -128, 0, -0x3C00 - (45 * 0x3C00) / 22, 1},
      {1, 19, 0x50000, 0, 0},          // in the air, |x| 19: cleared
      {1, 20, 0x50000, 0x3C000, 0},    // 20: decays
  };
  for (const Case& c : cases) {
    set(kState, c.state);
    stick(c.stick_x, 0);
    set(kAcc, static_cast<std::uint32_t>(c.before));
    step();
    EXPECT_EQ(ifield(kAcc), c.after) << c.state << " " << int(c.stick_x);
    EXPECT_EQ(ifield(kMirror), c.after);
    EXPECT_EQ(field(kTurned), c.turned);
  }
  // Turn left on the ground: one increment, at least -limit.
  set(kState, 0);
  stick(0, 0);
  button(8, 0, true);
  set(kAcc, static_cast<std::uint32_t>(-0x2C000));
  step();
  EXPECT_EQ(ifield(kAcc), -0x2D000);
  EXPECT_EQ(field(kTurned), 1u);
}

TEST_F(ActionTest, DecayByShiftOrByPower) {
  set(kState, 0);
  const std::int32_t expected[] = {0xC00, 0x900, 0};
  set(kAcc, 0x1000);
  for (const std::int32_t e : expected) {
    step();
    EXPECT_EQ(ifield(kAcc), e);
  }
  set(kAcc, static_cast<std::uint32_t>(-0x1000));
  for (const std::int32_t e : expected) {
    step();
    EXPECT_EQ(ifield(kAcc), -e);
  }
  // The sharp turn halves.
  stick(0, 31);
  set(kAcc, 0x1000);
  step();
  EXPECT_EQ(ifield(kAcc), 0x800);
  step();
  EXPECT_EQ(ifield(kAcc), 0);
  // Sub-tick steps at half a frame: acc x (1 - 0.75^0.5) each call.
  stick(0, 0);
  fp::pacing().fine_steps = true;
  put_u32(kFrameStep, 128);
  set(kAcc, 0x10000);
  step();
  EXPECT_EQ(ifield(kAcc), 0x10000 - static_cast<std::int32_t>(65536.0 * (1.0 - std::sqrt(0.75))));
  // No time: the shift path.
  put_u32(kFrameStep, 0);
  set(kAcc, 0x1000);
  step();
  EXPECT_EQ(ifield(kAcc), 0xC00);
}

TEST_F(ActionTest, ScriptedRotationTurnsAboutThePivot) {
  set(kState, 0);
  set(kSpinRates + 4, 1024);  // a quarter turn a frame
  set(kSpinRemainders + 4, 1500);
  set_vector(kSkater + kPosition, {0, 0, 0});
  step();
  EXPECT_EQ(ifield(kSpinRemainders + 4), 476);
  EXPECT_EQ(ifield(kSpinDone + 4), 1024);
  // The pivot sits on the skater's own y axis, so a turn about it leaves the position.
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{0, 0, 0}));
  EXPECT_NE(half(kMatrix), 4096) << "the matrix turned";
  step();
  EXPECT_EQ(ifield(kSpinRemainders + 4), 0) << "the last partial step";
  EXPECT_EQ(ifield(kSpinDone + 4), 1024) << "leaves the accumulator";
}

TEST_F(ActionTest, AirLeanAndItsCameraSign) {
  struct Case {
    const char* name;
    std::uint32_t state;
    std::int8_t stick_y;
    bool up, down, push, cheat;
    std::uint32_t camera;
    std::int32_t frame_step;
    std::int32_t lean;
  };
  // The skater at z 100 faces +z; a camera at z 200 sees it facing itself.
  const Case cases[] = {
      {"up, no camera: faces away from the origin", 1, 0, true, false, false, false, 0, 256, 20},
      {"up, camera behind", 1, 0, true, false, false, false, kCameraRecord, 256, -20},
      {"stick -40", 1, -40, false, false, false, false, kCameraRecord, 256, 0},
      {"stick -41", 1, -41, false, false, false, false, kCameraRecord, 256, -20},
      {"up and down", 1, 0, true, true, false, false, kCameraRecord, 256, 20},
      {"half frame", 1, 0, true, false, false, false, kCameraRecord, 128, -10},
      {"cheat keeps the sign", 1, 0, true, false, false, true, 0, 256, -20},
      {"push held", 1, 0, true, false, true, false, 0, 256, 0},
      {"state 2", 2, 0, true, false, false, false, 0, 256, 0},
  };
  set_vector(kSkater + kPosition, {0, 0, 100});
  set_vector(kCameraRecord + 8, {0, 0, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(kState, c.state);
    stick(0, c.stick_y);
    button(10, 0, c.up);
    button(11, 0, c.down);
    button(1, 0, c.push);
    put_u32(kCheatToggle, c.cheat ? 1 : 0);
    set(kCamera, c.camera);
    put_u32(kFrameStep, static_cast<std::uint32_t>(c.frame_step));
    set(kLean, 5);
    step();
    EXPECT_EQ(ifield(kLean), c.lean);
  }
  // Free look active with no look words for the camera's player: the plain vector.
  put_u32(kCheatToggle, 0);
  put_u32(kFrameStep, 256);
  set(kState, 1);
  button(11, 0, false);
  fl::state().active = true;
  set(kCamera, kCameraRecord);
  step();
  EXPECT_EQ(ifield(kLean), -20);
  // With a half-turn yaw the camera's stock place is mirrored through the pivot.
  fl::state().look[0].yaw = 0x800;
  a.put<std::int32_t>(kCameraRecord + 0x454, 4096);  // the identity quaternion
  step();
  EXPECT_EQ(ifield(kLean), 20) << "the stock camera stands in front";
}

TEST_F(ActionTest, StockOffsetTurnsTheOffset) {
  const auto round = [](runtime::mathkit::x87::Extended v) { return runtime::mathkit::x87::round_mode(v, 1); };
  fl::Quat identity;
  identity.q[3] = 4096;
  const std::array<std::int32_t, 3> in = {1000, 2000, 3000};
  std::array<std::int32_t, 3> out{};
  fl::stock_offset(identity, 0, fl::Look{}, in, out, round, round);
  EXPECT_EQ(out, in);
  fl::Look half_turn;
  half_turn.yaw = 0x800;
  fl::stock_offset(identity, 0, half_turn, in, out, round, round);
  EXPECT_NEAR(out[0], -1000, 3);
  EXPECT_NEAR(out[1], 2000, 3);
  EXPECT_NEAR(out[2], -3000, 3);
}

}  // namespace
}  // namespace plankrun::testing

// The ollie by retail address: the charge and its limit, arming and the
// crouch, the late-ollie window, the landing, and the take-off's impulse,
// state and take-off tricks from the press history.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
namespace fp = runtime::framepacing;

// Drives the per-frame ollie routine through single calls and checks the skater's fields and the
// engine calls it makes. Each test sets the state, charge, button and clock fields by hand, calls
// ollie() or release(), and reads back velocity, counters, animations and sounds. The career
// record supplies the stats behind the charge limit, and a queue of match answers stands for the
// press history search. Because ollie() forgets the earlier calls first, the engine calls that are
// checked belong to the latest frame alone.
constexpr std::uint32_t kOllie = 0x49A280;
constexpr std::uint32_t kFindTrickConfig = 0x416050;
constexpr std::uint32_t kMatchHistory = 0x492560;
constexpr std::uint32_t kConsume = 0x492030;
constexpr std::uint32_t kApplyGap = 0x48F690;
constexpr std::uint32_t kTakeOff = 0x48F5F0;
constexpr std::uint32_t kLand = 0x48F8F0;
constexpr std::uint32_t kLandedValue = 0x48CD40;
constexpr std::uint32_t kDustReset = 0x431260;
constexpr std::uint32_t kTakeOffSound = 0x49A1B0;
constexpr std::uint32_t kLandingSound = 0x49A1E0;
constexpr std::uint32_t kSfx = 0x4AD620;
constexpr std::uint32_t kAnimationStart = 0x480730;

constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kAccel = 0x58;
constexpr std::uint32_t kPad = 0x2CCC;
constexpr std::uint32_t kHighSpeed = 0x2DD8;
constexpr std::uint32_t kLaunched = 0x2DDC;
constexpr std::uint32_t kArmed = 0x2DE0;
constexpr std::uint32_t kAirStamp = 0x2DE4;
constexpr std::uint32_t kCharge = 0x2DE8;
constexpr std::uint32_t kBoost = 0x2DCC;
constexpr std::uint32_t kTimedWord = 0x2E30;
constexpr std::uint32_t kManual = 0x2DD4;
constexpr std::uint32_t kTakeOffTrick = 0x2C70;
constexpr std::uint32_t kTakeOffScript = 0x29D4;
constexpr std::uint32_t kUprightHeight = 0x2F48;
constexpr std::uint32_t kGroundHeight = 0x2F4C;
constexpr std::uint32_t kOllies = 0x303C;
constexpr std::uint32_t kShortOllies = 0x3040;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kPreviousState = 0x30C0;
constexpr std::uint32_t kUpY = 0x3110;
constexpr std::uint32_t kNormal = 0x3128;
constexpr std::uint32_t kTurn = 0x3144;
constexpr std::uint32_t kHistory = 0x2A14;
constexpr std::uint32_t kTerrain = 0x30B0;
constexpr std::uint32_t kWholeFrames = 0x56A940;
constexpr std::uint32_t kCheatFour = 0x56A890;
constexpr std::uint32_t kCareer = 0x350000;
constexpr std::uint32_t kCaps = 0x5368D4;
constexpr std::uint32_t kCheatFourCaps = 0x536924;
constexpr std::uint32_t kButtons = 0x360000;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

class OllieTest : public SkaterFixture {
 protected:
  OllieTest() {
    answer(kFindTrickConfig, kCareer);
    put_u32(kPlayerCount, 1);
    for (std::uint32_t s = 0; s < 10; ++s) {
      put_u32(kCaps + 4 * s, 1000);
      put_u32(kCheatFourCaps + 4 * s, 1000);
    }
    stats(50, 50);  // the charge limit 15 - 100 / 20 = 10
    put_u32(kClock, 1000);
    set(kPad, kButtons);
    set(kUpY, static_cast<std::uint32_t>(-4096));
    set(kTerrain, 3);
    answer(kMatchHistory, kNone);
    // Each history search takes the next queued answer. Once the queue is empty the last answer
    // taken stays in force, which is why most queues end in kNone.
    a.host.during = [this](const SeenCall& call) {
      if (call.name == runtime::pcplatform::engine_service_name(kMatchHistory) && !matches.empty()) {
        a.host.answers[call.name] = matches.front();
        matches.pop_front();
      }
    };
  }
  // The pacing record outlives the fixture, so a test that turns on fine steps would otherwise
  // change the tests run after it.
  ~OllieTest() override { fp::pacing() = fp::PacingRecord{}; }

  // The career bytes hold tenths of a stat, so 50 is stored as 5 and the values passed should be
  // multiples of 10.
  void stats(int s0, int s2) {
    a.put<std::int8_t>(kCareer + 56, static_cast<std::int8_t>(s0 / 10));
    a.put<std::int8_t>(kCareer + 58, static_cast<std::int8_t>(s2 / 10));
  }
  void ollie() {
    forget_calls();
    call_member(kOllie, kSkater);
  }
  void hold(bool held) { a.put<std::uint8_t>(kButtons + 0x30, held ? 1 : 0); }
  // An armed ollie with the charge c released on the ground.
  void release(std::int32_t c, std::uint32_t state = 0) {
    set(kState, state);
    set(kArmed, 1);
    set(kCharge, static_cast<std::uint32_t>(c));
    // The button must be up while the skater is still armed: that pair is what makes the single
    // call below a release and not more charging.
    hold(false);
    ollie();
  }

  // The animation the last animation start of the call began; -1: none.
  std::int32_t started() const {
    // A frame may start more than one animation, and the last start is the one that counts. Word 1
    // of the call is the animation number.
    const auto starts = engine_calls(kAnimationStart);
    return starts.empty() ? -1 : static_cast<std::int32_t>(starts.back().at(1));
  }

  std::deque<std::uint32_t> matches;
};

// With the limit at 10, a hundred held frames still stop there. With fine steps on, the charge
// grows by the whole frames counted, so 3 stays 3 for a count of 0 and becomes 5 for a count of 2.
TEST_F(OllieTest, ChargeCountsUpToTheLimit) {
  hold(true);
  for (int i = 0; i < 100; ++i) ollie();
  EXPECT_EQ(ifield(kCharge), 10);
  EXPECT_EQ(field(kArmed), 1u);
  EXPECT_EQ(field(kHighSpeed), 1u);
  set(kCharge, 0);
  put_u32(kCheatFour, 1);
  ollie();
  EXPECT_EQ(ifield(kCharge), 10) << "cheat 4: full at once";
  // Left on, the cheat would fill the charge at once and hide the sub-tick counting below.
  put_u32(kCheatFour, 0);
  set(kCharge, 3);
  fp::pacing().fine_steps = true;
  put_u32(kWholeFrames, 0);
  ollie();
  EXPECT_EQ(ifield(kCharge), 3) << "a sub-tick without a whole frame";
  put_u32(kWholeFrames, 2);
  ollie();
  EXPECT_EQ(ifield(kCharge), 5);
}

// The edge lies between 0x9FFF, which crouches and clears the turn, and 0xA000, which keeps the
// turn and starts no animation. High speed is set in both cases.
TEST_F(OllieTest, CrouchOnlyWithASmallTurn) {
  hold(true);
  set(kTurn, 0x9FFF);
  ollie();
  EXPECT_EQ(ifield(kTurn), 0);
  EXPECT_EQ(started(), 8) << "the crouch";
  set(kHighSpeed, 0);
  set(kTurn, 0xA000);
  ollie();
  EXPECT_EQ(ifield(kTurn), 0xA000);
  EXPECT_EQ(started(), -1);
  EXPECT_EQ(field(kHighSpeed), 1u);
  // In state 5 with the timed word set: neither armed nor high speed.
  set(kState, 5);
  set(kArmed, 0);
  set(kHighSpeed, 0);
  set(kTimedWord, 1);
  ollie();
  EXPECT_EQ(field(kArmed), 0u);
  EXPECT_EQ(field(kHighSpeed), 0u);
}

// The clock stands at 1000, so an air stamp of 980 is the last that still launches. One frame
// later the release does nothing but disarm and drop the charge, so no stale charge is carried on.
TEST_F(OllieTest, LateOllieWindow) {
  set(kAirStamp, 980);  // 20 frames in the air
  release(5, 1);
  EXPECT_EQ(field(kLaunched), 1u);
  EXPECT_EQ(ifield(kCharge), 0);
  set(kLaunched, 0);
  set(kAirStamp, 979);  // 21 frames
  release(5, 1);
  EXPECT_EQ(field(kLaunched), 0u);
  EXPECT_EQ(field(kArmed), 0u);
  EXPECT_EQ(ifield(kCharge), 0);
}

// On a steep face a height above 500 units multiplies the impulse, provided the speed is high
// enough. The multiplier is 1.8 at 600 units, 125028 x 1.8 = 225050, and 2.4 at the cap of 700,
// 125028 x 2.4 = 300067. A speed of 163840 is enough and 163776 is not. The last case has the
// opposite sign of up y and is still steep.
TEST_F(OllieTest, TakeOffImpulse) {
  struct Case {
    const char* name;
    std::int32_t up_y;
    std::int32_t charge;
    std::int32_t height;  // upright height - ground height, in units
    std::int32_t speed_x;
    std::int32_t impulse;
  };
  const Case cases[] = {
      {"flat, full charge", -4096, 10, 0, 0, -131172},
      {"flat, no charge", -4096, 0, 0, 0, -90624},
      {"steep face", 2499, 10, 0, 0, -125028},
      {"steep, h 500", 2499, 10, 500, 163840, -125028},
      {"steep, h 600", 2499, 10, 600, 163840, -225050},
      {"steep, h 600, slow", 2499, 10, 600, 163776, -125028},
      {"steep, h 800 counts as 700", -2499, 10, 800, 163840, -300067},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(kUpY, static_cast<std::uint32_t>(c.up_y));
    set(kUprightHeight, static_cast<std::uint32_t>(c.height * 4096));
    set(kGroundHeight, 0);
    // Clearing y makes the velocity after the call equal to the impulse alone.
    set_vector(kSkater + kVelocity, {c.speed_x, 0, 0});
    // The counter runs on through the cases, so each one checks only its own step. A charge below
    // the limit of 10 counts as short.
    const std::int32_t shorts = ifield(kShortOllies);
    release(c.charge);
    EXPECT_EQ(ifield(kVelocity + 4), c.impulse);
    EXPECT_EQ(ifield(kShortOllies), shorts + (c.charge < 10 ? 1 : 0));
    EXPECT_EQ(field(kLaunched), 1u);
    EXPECT_EQ(field(kState), 1u);
    EXPECT_EQ(engine_calls(kTakeOffSound), (std::vector<Words>{{3}}));
    EXPECT_EQ(started(), 4) << "the plain ollie";
  }
  // One for each case in the table, whatever its charge.
  EXPECT_EQ(ifield(kOllies), 7);
}

// Both stat bytes become 15, so the limit is 15 - 300 / 20 = 0 and the charge has nothing to be
// divided by. The failure has to surface as the named division fault.
TEST_F(OllieTest, ChargeLimitOfZeroIsAFault) {
  stats(150, 150);
  set(kState, 0);
  set(kArmed, 1);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().pre_physics_ollie(kSkater); }),
            "division fault in Skater_PrePhysicsOllie");
}

// An answer is an index into the history and the code at that index decides: 1 is a tap, other
// codes are passed over and the search goes on. In the case of the older tap, entry 5 holds 2, so
// entry 4 is tried next and counts. A second tap adds 0x5000 of upward speed, giving -151652.
TEST_F(OllieTest, TakeOffTricksFromThePressHistory) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> codes;     // history entries 0.. by index
    std::deque<std::uint32_t> matches;   // the match answers in turn
    std::uint32_t gap;                   // 0: plain ollie
    std::int16_t animation;
    std::int32_t velocity_y;
  };
  const std::vector<Case> cases = {
      {"no press", {}, {kNone}, 0, 4, -131172},
      {"one tap", {0, 0, 0, 1}, {3, kNone}, 0x536E6C, 216, -131172},
      {"an older tap behind another press", {0, 0, 0, 0, 1, 2}, {5, 4, kNone}, 0x536E6C, 216, -131172},
      {"no tap code", {0, 0, 2}, {2, kNone}, 0, 4, -131172},
      {"two taps", {0, 0, 0, 0, 1, 1}, {5, 4}, 0x536E78, 145, -131172 - 0x5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All 32 entries are written, so codes from the case before cannot match again.
    for (std::uint32_t i = 0; i < 32; ++i) set_byte(kHistory + 8 * i, i < c.codes.size() ? c.codes[i] : 0);
    matches = c.matches;
    set_vector(kSkater + kVelocity, {0, 0, 0});
    set(kTakeOffTrick, 0);
    release(10);
    EXPECT_EQ(ifield(kVelocity + 4), c.velocity_y);
    EXPECT_EQ(started(), c.animation);
    EXPECT_EQ(engine_calls(kTakeOff).size(), 1u);
    const auto match_calls = engine_calls(kMatchHistory);
    ASSERT_FALSE(match_calls.empty());
    // The first search starts from 31, the last of the 32 entries, with a window of 20.
    EXPECT_EQ(match_calls[0], (Words{kSkater, 31, 0, 20, 31, 0}));
    if (c.gap == 0) {
      EXPECT_TRUE(engine_calls(kApplyGap).empty());
      EXPECT_EQ(field(kTakeOffTrick), 0u);
      continue;
    }
    EXPECT_EQ(engine_calls(kApplyGap), (std::vector<Words>{{kSkater, c.gap, c.gap == 0x536E78 ? 250u : 200u, 0, kNone}}));
    EXPECT_EQ(field(kTakeOffTrick), 1u);
    // The second search goes on from entry 5, where the first tap was found. Both taps are then
    // consumed, hence two equal calls.
    if (c.gap == 0x536E78) {
      EXPECT_EQ(match_calls.at(1), (Words{kSkater, 5, 1, 35, 31, 0})) << "the second tap within 35 frames";
      EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{180, 0x2000, 0}}));
      EXPECT_EQ(engine_calls(kConsume), (std::vector<Words>{{kSkater, 1, 1}, {kSkater, 1, 1}}));
    }
  }
}

// A tap waits in entry 3, which from the ground would give animation 216. Here it is ignored: the
// one gap is that of state 5, the animation is the plain 4, and a charge of 0 counts as full, so
// no short ollie is recorded.
TEST_F(OllieTest, StateFiveTakeOffIsAFullPlainOllie) {
  set_half(kNormal, 100);
  set_half(kNormal + 2, -4000);
  set_half(kNormal + 4, 8);
  set_vector(kSkater + kAccel, {1, 2, 3});
  matches = {3, kNone};
  set_byte(kHistory + 24, 1);
  release(0, 5);
  EXPECT_EQ(engine_calls(kApplyGap), (std::vector<Words>{{kSkater, 0x536E98, 200, 1, kNone}}));
  // Twice the ground normal is added to the acceleration: 1 + 200, 2 - 8000 and 3 + 16.
  EXPECT_EQ(vector(kSkater + kAccel), (std::array<std::int32_t, 3>{201, -7998, 19}));
  EXPECT_EQ(ifield(kVelocity + 4), -0xF000 - 131172) << "from the full charge";
  EXPECT_EQ(started(), 4);
  EXPECT_EQ(ifield(kShortOllies), 0);
}

// State 4 swaps the usual take-off sound for effect 6. The pending script is cleared as it is
// used, so it cannot run again on a later ollie.
TEST_F(OllieTest, GrindTakeOffPlaysTheGrindOffSound) {
  set(kTakeOffScript, 0x390000);
  release(10, 4);
  EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{6, 0x2000, 0}}));
  EXPECT_TRUE(engine_calls(kTakeOffSound).empty());
  EXPECT_EQ(field(kTakeOffScript), 0u);
  EXPECT_TRUE(engine_calls(kMatchHistory).empty()) << "the started script scores no take-off trick";
}

// A landing needs the launched flag, which the call clears, so the flag is set again before each
// further landing.
TEST_F(OllieTest, LandingCompletesTheTakeOff) {
  set(kLaunched, 1);
  set(kPreviousState, 1);
  set(kState, 0);
  answer(kLandedValue, 1550);
  ollie();
  EXPECT_EQ(field(kLaunched), 0u);
  EXPECT_EQ(engine_calls(kLandingSound), (std::vector<Words>{{3}}));
  EXPECT_EQ(engine_calls(kLand), (std::vector<Words>{{kSkater}}));
  EXPECT_EQ(engine_calls(kDustReset), (std::vector<Words>{{kSkater + 0x2C14, 3, 0}}));
  // The boost gains a hundredth of the landed value, whole numbers only: 1550 gives 15.
  EXPECT_EQ(ifield(kBoost), 15);
  EXPECT_EQ(started(), 5) << "the landing animation";
  answer(kLandedValue, 9000);
  set(kLaunched, 1);
  ollie();
  // 9000 would give 90, is cut to 20, and adds to the 15 already there.
  EXPECT_EQ(ifield(kBoost), 35) << "at most 20 a landing";
  // In state 7 within a manual: the sound, no landing animation, no landing of the trick.
  set(kLaunched, 1);
  set(kState, 7);
  set(kManual, 1);
  ollie();
  EXPECT_EQ(field(kLaunched), 0u);
  EXPECT_EQ(engine_calls(kLandingSound).size(), 1u);
  EXPECT_TRUE(engine_calls(kLand).empty());
  EXPECT_EQ(started(), -1);
}

}  // namespace
}  // namespace plankrun::testing

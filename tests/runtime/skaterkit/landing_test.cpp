// The landing cleanup and a manual's post-collision step by retail address.

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/options/frame_pacing.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

// The two functions under test, followed by the engine functions whose recorded calls show which
// way they went.
constexpr std::uint32_t kLandingCleanup = 0x4914D0, kGroundPostCollision = 0x495CC0;
constexpr std::uint32_t kRailUpdate = 0x4AAF70, kBail = 0x4904D0, kSelectSequence = 0x4925E0,
                        kStartGrind = 0x490EF0, kAdvancePointTimer = 0x48F720, kRnd = 0x4C9340,
                        kLandPending = 0x48F7C0, kAnimationRequestStart = 0x4903F0;
// The action bank, whose address goes into the skater's kActionBank field. Its bytes are button
// states: offset 0 is grind, and the manual tests also press 0xA0 and 0xB0.
constexpr std::uint32_t kBank = 0x340000;
constexpr std::uint32_t kWholeFrames = 0x56A940, kFrameTime = 0x56A93C;

// Skater fields.
constexpr std::uint32_t kVelocityY = 0x50, kNormalY = 0x82, kAnimationFrame = 0xF4, kAnimationStep = 0x100,
                        kAnimationEnd = 0x101, kLandingBailKind = 0x29F2, kTrickStarted = 0x2C68,
                        kSweptTrick = 0x2C6C, kTrickBreak = 0x2C70, kFlip = 0x2C88, kFlipAngle = 0x2C8C,
                        kFlipDirection = 0x2C90, kActionBank = 0x2CCC, kHold = 0x2DD4, kWindow = 0x2E2C,
                        kGrinding = 0x2E90, kRailFound = 0x2E94, kLandingCounter = 0x2EC0, kRailTimer = 0x2EC4,
                        kArmed = 0x2F10, kBalance = 0x2F14, kRate = 0x2F18, kBalanceTime = 0x2F20,
                        kRefused = 0x3034, kTrickRun = 0x3064, kForwardY = 0x30F8, kRightY = 0x3104,
                        kUpY = 0x3110;

// The constructor meets every condition for a grind with its flag set, so a test only has to break
// the one condition it is about. The cleanup uses up the rail found flag, which is why tests set
// it again before each call.
class Landing : public SkaterFixture {
 protected:
  Landing() {
    set(kActionBank, kBank);
    a.put(kBank, std::uint8_t{1});  // grind button held
    set(kRailFound, 1);
    set(kTrickRun, 1);
    // Grind flag conditions all met.
    set(kVelocityY, static_cast<std::uint32_t>(-5));
    set(kForwardY, 3000);
    put_u32(kWholeFrames, 1);
  }
  ~Landing() override { runtime::framepacing::pacing() = {}; }
  // Each entry is the skater and the grind flag. A grind can start with the flag at 0, so tests
  // check the flag as well as the count.
  std::vector<std::vector<std::uint32_t>> grinds() const { return engine_calls(kStartGrind); }
  std::vector<std::vector<std::uint32_t>> bails() const { return engine_calls(kBail); }
};

TEST_F(Landing, TheLandingCounterHoldsGrindsOff) {
  // With fine steps the counters go down by the whole-frame count, here 2 per call: 3 -> 1 for the
  // landing counter and 5 -> 3 for the rail timer.
  runtime::framepacing::pacing().fine_steps = true;
  put_u32(kWholeFrames, 2);
  set(kLandingCounter, 3);
  set(kRailTimer, 5);
  set(kGrinding, 1);
  method(kLandingCleanup, kSkater);
  EXPECT_EQ(engine_calls(kRailUpdate), std::vector<std::vector<std::uint32_t>>{{kSkater}});
  EXPECT_EQ(ifield(kLandingCounter), 1);
  EXPECT_EQ(ifield(kRailTimer), 3);
  EXPECT_EQ(field(kGrinding), 0u);
  EXPECT_EQ(field(kRailFound), 0u);
  EXPECT_TRUE(engine_calls(kSelectSequence).empty());
  set(kRailFound, 1);
  // The counter is still 1 on entry, so this call holds the grind off too, even though it takes
  // the counter to -1. Going below 0 is allowed; a negative counter no longer blocks.
  method(kLandingCleanup, kSkater);
  EXPECT_EQ(ifield(kLandingCounter), -1);
  method(kLandingCleanup, kSkater);  // the rail found flag was cleared: no grind
  EXPECT_TRUE(grinds().empty());
  set(kRailFound, 1);
  // Calls are not forgotten within this test, so the single entry also proves that the earlier
  // cleanups started no grind.
  method(kLandingCleanup, kSkater);
  EXPECT_EQ(grinds(), (std::vector<std::vector<std::uint32_t>>{{kSkater, 1}}));
  EXPECT_EQ(ifield(kLandingCounter), 0);
}

TEST_F(Landing, NothingGrindsWhileAGateHolds) {
  const struct {
    const char* gate;
    std::uint32_t offset, value;
  } gates[] = {{"grind button released", 0, 0}, {"trick input block", 0x2F64, 1},
               {"resume grind stamp", 0x2E34, 1}, {"already grinding", kGrinding, 1}, {"no trick run", kTrickRun, 0}};
  // Offset 0 stands for the button byte in the bank rather than a skater field. A refused grind
  // still clears the rail found flag, so a rail is not kept for a later frame.
  for (const auto& g : gates) {
    forget_calls();
    set(kRailFound, 1);
    set(kGrinding, 0);
    set(kTrickRun, 1);
    a.put(kBank, std::uint8_t{1});
    if (g.offset == 0) {
      a.put(kBank, std::uint8_t{0});
    } else {
      set(g.offset, g.value);
    }
    method(kLandingCleanup, kSkater);
    EXPECT_TRUE(grinds().empty()) << g.gate;
    EXPECT_EQ(field(kRailFound), 0u) << g.gate;
    // Puts the gate back to its open value, 1 for the trick run and 0 for the others, so that the
    // next round is blocked by its own gate alone.
    if (g.offset != 0) set(g.offset, g.offset == kTrickRun ? 1 : 0);
  }
  // Rising in state 2 never grinds either.
  forget_calls();
  set(kRailFound, 1);
  set(0x30B8, 2);
  set(kVelocityY, 5);
  method(kLandingCleanup, kSkater);
  EXPECT_TRUE(grinds().empty());
}

TEST_F(Landing, AFlipPartWayRoundMustPassTheFrameWindow) {
  const struct {
    std::int32_t direction;
    std::uint32_t angle;
    bool bails;
  } cases[] = {{-1, 300, false}, {-1, 301, true}, {0, 0x1301, true}, {1, 3795, true}, {1, 3796, false}};
  // The tolerance is 300 on either side of a full turn of 4096: direction -1 passes up to 300,
  // direction 1 from 4096 - 300 = 3796. The angle 0x1301 is a full turn plus 769, still part way
  // round, and bails.
  for (const auto& c : cases) {
    forget_calls();
    set(kRailFound, 1);
    set(kFlip, 1);
    set(kFlipDirection, static_cast<std::uint32_t>(c.direction));
    set(kFlipAngle, c.angle);
    method(kLandingCleanup, kSkater);  // the frame window is 0: a frame test bails
    EXPECT_EQ(bails().size(), c.bails ? 1u : 0u) << c.direction << " " << c.angle;
    EXPECT_EQ(grinds().size(), c.bails ? 0u : 1u) << c.direction << " " << c.angle;
    EXPECT_EQ(field(kTrickBreak), 0u);
  }
}

TEST_F(Landing, ARunningTrickOutsideItsWindowBails) {
  set(kTrickStarted, 1);
  // The kind is a signed halfword: -1 reaches the bail call widened to 0xFFFFFFFF, and the field
  // is then cleared.
  set_half(kLandingBailKind, -1);
  set(kRefused, 4);
  method(kLandingCleanup, kSkater);
  EXPECT_EQ(bails(), (std::vector<std::vector<std::uint32_t>>{{kSkater, 0xFFFFFFFFu, 0}}));
  EXPECT_EQ(half(kLandingBailKind), 0);
  EXPECT_EQ(field(kRefused), 5u);
  // A bail leaves the cleanup before the rail flag is used up, unlike a refused grind.
  EXPECT_EQ(field(kRailFound), 1u);
  EXPECT_TRUE(grinds().empty());

  // Within the window of the end frame it is broken off instead.
  const struct {
    std::uint8_t step;
    std::int16_t frame;
    bool bails;
  } cases[] = {{1, 15, false}, {1, 14, true}, {0xFF, 25, false}, {0xFF, 26, true}};
  set(kWindow, 5);
  set_byte(kAnimationEnd, 20);
  // The distance to the end frame is measured in the playing direction, and a distance equal to
  // the window still passes. Forwards, 20 - 15 = 5 passes and 6 bails; backwards, with step 0xFF
  // as -1, 25 - 20 = 5 passes and 6 bails.
  for (const auto& c : cases) {
    forget_calls();
    set(kTrickBreak, 0);
    set_byte(kAnimationStep, c.step);
    set_half(kAnimationFrame, c.frame);
    method(kLandingCleanup, kSkater);
    EXPECT_EQ(bails().size(), c.bails ? 1u : 0u) << int{c.step} << " " << c.frame;
    EXPECT_EQ(field(kTrickBreak), c.bails ? 0u : 1u) << int{c.step} << " " << c.frame;
  }
  // A landed swept-contact trick is broken off without the window.
  forget_calls();
  set(kWindow, 0);
  set(kSweptTrick, 1);
  // The last case left the animation 6 frames from its end and the window is now 0, so only the
  // swept-contact flag can prevent the bail.
  method(kLandingCleanup, kSkater);
  EXPECT_TRUE(bails().empty());
  EXPECT_EQ(field(kTrickBreak), 1u);
}

TEST_F(Landing, TheGrindFlagNeedsAFallingUprightSkater) {
  const struct {
    const char* failing;
    std::uint32_t offset;
    std::int32_t value;
  } cases[] = {{"", 0, 0},          {"rising", kVelocityY, 0},  {"up tilted", kUpY, 3000},
               {"up tilted back", kUpY, -3000}, {"forward low", kForwardY, 2048}, {"right tilted", kRightY, -2048}};
  // The passing values sit just inside their limits: up y within 2999 and right y within 2047
  // either way, while forward y must exceed 2048 and the y velocity must be below 0. A failed
  // condition does not stop the grind, it only passes the flag as 0.
  for (const auto& c : cases) {
    forget_calls();
    set(kRailFound, 1);
    set(kVelocityY, static_cast<std::uint32_t>(-5));
    set(kForwardY, 3000);
    set(kUpY, 2999);
    set(kRightY, 2047);
    if (c.offset != 0) set(c.offset, static_cast<std::uint32_t>(c.value));
    method(kLandingCleanup, kSkater);
    EXPECT_EQ(grinds(), (std::vector<std::vector<std::uint32_t>>{{kSkater, c.offset == 0 ? 1u : 0u}})) << c.failing;
  }
  // The last case left right y at -2048, so it is restored first; the surface normal is then the
  // only condition that fails.
  forget_calls();
  set(kRailFound, 1);
  set(kRightY, 2047);
  set_half(kNormalY, 1500);
  method(kLandingCleanup, kSkater);
  EXPECT_EQ(grinds(), (std::vector<std::vector<std::uint32_t>>{{kSkater, 0}}));
}

// A manual with balance stat S = 100: D1 = 61, D2 = D3 = 80, wobble bound 10.
class Manual : public SkaterFixture {
 protected:
  // Sets up a manual in progress with round numbers: a frame time of 4096 counts as one time unit,
  // and kHold 1 picks which side of the balance bails.
  Manual() {
    put_u32(0x56B7F4, 10);          // every stat 10 x 10
    // The cap for stat 9 lies well above 100, so it does not cut the stat that the expected
    // divisors rest on.
    put_u32(0x5368D4 + 4 * 9, 1000);  // the balance stat's cap
    put_u32(kFrameStep, 256);
    put_u32(kFrameTime, 4096);
    put_u32(kWholeFrames, 1);
    set(kActionBank, kBank);
    set(kHold, 1);
  }
  std::vector<std::vector<std::uint32_t>> bails() const { return engine_calls(kBail); }
};

TEST_F(Manual, TheBalanceDriftsWithTimeAndRate) {
  set(kBalance, 610);
  set(kRate, 80);
  set(0x2F24, 150);
  set(0x2F00, 77);
  set(kArmed, 1);
  a.put(kBank + 0xA0, std::uint8_t{1});  // left held: the rate goes down by 20
  method(kGroundPostCollision, kSkater);
  EXPECT_EQ(engine_calls(kAdvancePointTimer), (std::vector<std::vector<std::uint32_t>>{{kSkater, 77}}));
  EXPECT_EQ(ifield(kBalanceTime), 4096);
  EXPECT_EQ(field(0x2F24), 0u);
  // (1 + 30) x (610 / 61) / 80 = 3, then (1 + 30) x 80 / 80 = 31.
  EXPECT_EQ(ifield(kBalance), 644);
  // The rate changes only after the balance has used it: the drift of 31 comes from the old rate
  // 80, where 60 would have given 23.
  EXPECT_EQ(ifield(kRate), 60);
  // A counted button press replaces the random wobble for that step.
  EXPECT_TRUE(engine_calls(kRnd).empty());
}

TEST_F(Manual, WithoutInputTheBalanceWobbles) {
  a.host.answers[runtime::pcplatform::engine_service_name(kRnd)] = 5;
  const struct {
    std::int32_t rate;
    std::uint32_t bound;
    std::int32_t after;
  } cases[] = {{9, 47, -23 + 5}, {-9, 47, -23 + 5}, {10, 4, 13}, {-10, 4, -7}};
  // A rate within 9 of zero is replaced by the answer minus 23, so 9 and -9 end alike at -18. From
  // 10 on, the answer minus 2 is added instead: 10 + 3 = 13 and -10 + 3 = -7.
  for (const auto& c : cases) {
    forget_calls();
    set(kBalance, 0);
    set(kRate, static_cast<std::uint32_t>(c.rate));
    set(kBalanceTime, 0xFFFFF000u);
    put_u32(kFrameTime, 0);
    method(kGroundPostCollision, kSkater);
    EXPECT_EQ(engine_calls(kRnd), std::vector<std::vector<std::uint32_t>>{{c.bound}}) << c.rate;
    EXPECT_EQ(ifield(kRate), c.after) << c.rate;
    // A step without input arms the buttons. A press counts only when armed, so a button held
    // since before the manual does not push the balance.
    EXPECT_EQ(field(kArmed), 1u);
  }
}

TEST_F(Manual, LeavingTheBalanceEndsTheManual) {
  const struct {
    std::int32_t hold, balance;
    std::int16_t kind;
    std::vector<std::vector<std::uint32_t>> bails;
    bool landed;
  } cases[] = {{1, 4000, 0, {}, false},         {1, 4001, 0, {{kSkater, 6, 0}}, false},
               {2, -4001, 0, {{kSkater, 0, 0}}, false}, {1, 4001, 9, {{kSkater, 9, 0}}, false},
               {2, 4001, 0, {}, true},           {1, -4001, 0, {}, true}};
  // A balance of 4000 is still inside; 4001 on either side ends the manual. Hold 1 bails on the
  // positive side with kind 6 and lands on the negative one; hold 2 is the mirror image with kind
  // 0. A kind already stored, such as 9, takes the place of the default.
  for (const auto& c : cases) {
    forget_calls();
    set(kHold, static_cast<std::uint32_t>(c.hold));
    set(kBalance, static_cast<std::uint32_t>(c.balance));
    set(kRate, 0);
    set_half(0x29F0, c.kind);
    // No time passes, so the balance time set below stays at exactly -30 units and its drift
    // factor at 0.
    put_u32(kFrameTime, 0);
    set(kBalanceTime, 0xFFFE2000u);  // (-30 + 30): no drift
    a.put(kBank + 0xB0, std::uint8_t{1});
    set(kArmed, 0);  // held from before: no push, and the wobble is bounded away
    a.host.answers[runtime::pcplatform::engine_service_name(kRnd)] = 0;
    method(kGroundPostCollision, kSkater);
    EXPECT_EQ(bails(), c.bails) << c.hold << " " << c.balance;
    EXPECT_EQ(engine_calls(kLandPending).size(), c.landed ? 1u : 0u) << c.hold << " " << c.balance;
    if (c.landed) {
      EXPECT_EQ(engine_calls(kAnimationRequestStart), (std::vector<std::vector<std::uint32_t>>{{kSkater, 5, 6003}}));
    }
    // The balance goes back to 0 whether the manual ends in a bail or a landing.
    EXPECT_EQ(ifield(kBalance), std::abs(c.balance) < 4001 ? c.balance : 0) << c.hold << " " << c.balance;
  }
}

TEST_F(Manual, ABalanceStatWithoutADivisorEndsTheGame) {
  // Stat 9 of -84 (-90 and a temporary boost of 20 x 30 / 100):
  // (3300 x -84 + 280000) / 10000 = 0.
  put_u32(0x56B7F4, static_cast<std::uint32_t>(-9));
  put_u32(0x5368AC + 4 * 9, 20);
  set(0x2F70, 4096);
  set(kBalance, 610);
  // Called directly on the kit, the fault arrives as an exception that the test can catch, so the
  // skater can be looked at afterwards.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().ground_post_collision(kSkater); }),
            "division fault in Skater_GroundPostCollision");
  // The fault comes before the balance is written, so no half-done update is left.
  EXPECT_EQ(ifield(kBalance), 610);
  // Called by address, the same fault ends the process with code 229, which is why it runs as a
  // death test.
  EXPECT_EXIT(method(kGroundPostCollision, kSkater), ::testing::ExitedWithCode(229),
              "division fault in Skater_GroundPostCollision");
}

}  // namespace
}  // namespace plankrun::testing

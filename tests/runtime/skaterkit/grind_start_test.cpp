// The grind start by retail address: the snap onto the rail, the repeat
// penalty and balance rate, the grind side flags and the grind trick they
// pick, a fresh grind request's script, the script's say over the grind,
// the grind start sounds and the velocity turned along the rail.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kStartGrind = 0x490EF0;
constexpr std::uint32_t kProfileValue = 0x48F3A0, kAnimationStart = 0x4903F0, kDerivePattern = 0x492120,
                        kGrindTrick = 0x491C10, kExecute = 0x4BE450, kSfx = 0x4AD620, kStateTransition = 0x4900B0;

// Skater fields.
constexpr std::uint32_t kPosition = 0x08, kVelocity = 0x4C, kAnimationFlags = 0xD8, kScriptPc = 0x29CC,
                        kGrindScript = 0x29DC, kRequestExtended = 0x29E4, kStartedCode = 0x2A0C,
                        kStartedFrame = 0x2A10, kRequestFrame = 0x2BE0, kAligned = 0x2BE8, kFacing = 0x2BEC,
                        kApproach = 0x2BF0, kMismatch = 0x2BF4, kStance = 0x2BF8, kLedgeSide = 0x2BFC,
                        kRailSign = 0x2C00, kLedgeFlag = 0x2C04, kLatch = 0x2C08, kVariant = 0x2C0C,
                        kTrickStarted = 0x2C68, kToggleA = 0x2C78, kSlots = 0x2C94, kCleared = 0x2DE0,
                        kPrevious = 0x2E18, kStartCount = 0x2E88, kRailType = 0x2E8C, kGrinding = 0x2E90,
                        kRailFound = 0x2E94, kRepeatNode = 0x2E98, kStartNode = 0x2E9C, kContact = 0x2EA8,
                        kDirection = 0x2EB4, kSideRail = 0x2EC8, kEntry = 0x2ECC, kFacingSign = 0x2ED8,
                        kStartPosition = 0x2EE0, kArmed = 0x2EEC, kRate = 0x2EF4, kPenalty = 0x2EFC,
                        kStatCount = 0x304C, kTotalCount = 0x3070, kForward = 0x30F4, kRight = 0x3100;
constexpr std::uint32_t kApproachScratch = 0x7FF04E00, kPushScratch = 0x7FF04E10;
constexpr std::int32_t kUnit = 4096;
// This is 25 units. Negative y is up, so taking it off raises the skater: the contact's 20480
// becomes -81920.
constexpr std::int32_t kLift = 102400;
constexpr Triple kContactPoint{10 * kUnit, 5 * kUnit, 3 * kUnit};

// A skater over a rail along +x found by the rail search: the rail direction
// points against the travel, the board along the rail, stats 5, the skater
// coming from the rail's -z side.
class GrindStart : public SkaterFixture {
 protected:
  // Start node 3 equal to repeat node 3 makes this a regrind, and side rail 9 unlike the start
  // node makes the routine work out the side flags. A start rewrites both fields to the start
  // node, so tests that loop must set the one they depend on again.
  GrindStart() {
    set_vector(kSkater + kDirection, {-kUnit, 0, 0});
    set_vector(kSkater + kContact, kContactPoint);
    set_vector(kSkater + kPrevious, {0, 0, 3 * kUnit - 100});
    set_vector(kSkater + kVelocity, {2 * kUnit, -kUnit, 0});
    set_vector(kSkater + kForward, {kUnit, 0, 0});
    set_vector(kSkater + kRight, {0, 0, kUnit});
    set(kStartNode, 3);
    set(kRepeatNode, 3);
    set(kSideRail, 9);
    set(kRailFound, 1);
    set(kRailType, 2);
    set(kPenalty, 0x28000);
    set(kRate, 1000);
    // The same answer serves each stat asked for, so 5 feeds both the balance divisor and the
    // push.
    answer(kProfileValue, 5);
    // Pattern 3 becomes 3 x 16 = 48 in the grind trick index.
    answer(kDerivePattern, 3);
    put_u32(kClock, 1000);
  }
  Calls trick_calls() const { return engine_calls(kGrindTrick); }
};

TEST_F(GrindStart, ARegrindSnapsOntoTheRailAndEntersTheRailState) {
  method(kStartGrind, kSkater, 1);
  const Triple snapped{kContactPoint[0], kContactPoint[1] - kLift, kContactPoint[2]};
  EXPECT_EQ(vector(kSkater + kPosition), snapped);
  EXPECT_EQ(vector(kSkater + kStartPosition), snapped);
  EXPECT_EQ(vector(kSkater + kEntry), snapped);
  EXPECT_EQ(field(kRailFound), 0u);
  EXPECT_EQ(field(kGrinding), 1u);
  EXPECT_EQ(field(kTrickStarted), 1u);
  EXPECT_EQ(field(kStartCount) + field(kTotalCount) + field(kStatCount), 3u);
  // The same rail again: the penalty 0x50000, A = 29 x 1000, C = 140 x 290, D = 71.
  EXPECT_EQ(ifield(kPenalty), 0x50000);
  // The divisor is (2000 x 5 + 700000) / 10000 = 71. With A = 29000, a hundredth of it is the 290
  // in C, and 40600 / 71 rounds down to 571.
  EXPECT_EQ(ifield(kRate), 571);
  EXPECT_EQ(engine_calls(kProfileValue), (Calls{{kSkater, 7}, {kSkater, 7}, {kSkater, 3}}));
  EXPECT_EQ(engine_calls(kAnimationStart), (Calls{{kSkater, 14, 2517}}));
  EXPECT_EQ(engine_calls(kSfx), (Calls{{200, 8192, 0}}));
  EXPECT_EQ(engine_calls(kStateTransition), (Calls{{kSkater, 4, 2844}}));
  EXPECT_EQ(engine_calls(kExecute), (Calls{{kSkater}}));
  // Along the rail at 2 units, then pushed by (5 x 5000 + 500000) / 10000 = 52 tenths.
  EXPECT_EQ(vector(kPushScratch), (Triple{kUnit * 52 / 10, 0, 0}));
  EXPECT_EQ(u32(kPushScratch + 0x10), 52u);
  EXPECT_EQ(u32(kPushScratch + 0x14), 10u);
  // Turning the velocity along the rail keeps its 2 units of x and drops the y part. The push adds
  // 4096 x 52 / 10 = 21299, so x ends at 29491.
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{2 * kUnit + kUnit * 52 / 10, 0, 0}));
  // The start turns the direction to match the travel while it works, as the division test sees
  // it, and has turned it back by the end.
  EXPECT_EQ(vector(kSkater + kDirection), (Triple{-kUnit, 0, 0}));
  EXPECT_EQ(ifield(kFacingSign), 1);
  EXPECT_EQ(field(kArmed), 0u);
  EXPECT_EQ(field(kSideRail), 3u);
  // The x and z offset from the previous position to the contact is (10 units, 100); a quarter
  // turn in that plane makes it (100, -10 units).
  EXPECT_EQ(vector(kApproachScratch), (Triple{100, 0, -10 * kUnit}));
}

TEST_F(GrindStart, AnotherRailLowersThePenaltyAndDropsTheRate) {
  const struct {
    // Another rail takes 0x28000 off the penalty and the result is held at 0: 0x50000 leaves
    // 0x28000, while 0x10000 would go negative.
    std::int32_t before, after;
  } cases[] = {{0x10000, 0}, {0x50000, 0x28000}, {0, 0}};
  for (const auto& c : cases) {
    set(kRepeatNode, 8);
    set(kPenalty, static_cast<std::uint32_t>(c.before));
    set(kRate, 1000);
    method(kStartGrind, kSkater, 1);
    EXPECT_EQ(ifield(kPenalty), c.after) << c.before;
    EXPECT_EQ(field(kRepeatNode), 3u);
    EXPECT_EQ(ifield(kRate), 0);
  }
}

TEST_F(GrindStart, ABalanceStatWithoutADivisorEndsTheGame) {
  // (2000 x -350 + 700000) / 10000 = 0.
  answer(kProfileValue, static_cast<std::uint32_t>(-350));
  // Called directly, the failure arrives as a C++ exception, so the half-finished state can be
  // inspected. Through the retail address it ends the process with code 229, which is why the last
  // check is an exit test.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().start_grind(kSkater, 1); }),
            "division fault in Skater_StartGrind");
  // Everything before the division is written; nothing after it runs.
  EXPECT_EQ(field(kStatCount), 1u);
  EXPECT_EQ(field(kGrinding), 1u);
  EXPECT_TRUE(engine_calls(kDerivePattern).empty());
  EXPECT_EQ(vector(kSkater + kDirection), (Triple{kUnit, 0, 0}));
  EXPECT_EXIT(method(kStartGrind, kSkater, 1), ::testing::ExitedWithCode(229), "division fault in Skater_StartGrind");
}

TEST_F(GrindStart, TheSideFlagsPickTheGrindTrick) {
  // The index is 48 plus 8 for stance, 4 for facing, 2 for aligned and 1 for approach. The board
  // is aligned while right's part along the rail is at most 2866 either way; 2867 counts as
  // across. When aligned, facing follows the forward vector; across, it is 1 when right points
  // against the travel.
  const struct {
    const char* name;
    std::int32_t right_x, forward_x, previous_dz;
    std::uint8_t flags;
    std::uint32_t latch;
    std::uint32_t aligned, facing, approach, stance, mismatch, index;
  } cases[] = {
      {"along, facing, mirrored", 2866, kUnit, -100, 0x02, 0, 1, 1, 1, 1, 0, 48 + 8 + 4 + 2 + 1},
      {"along, facing back", -2866, -kUnit, -100, 0, 0, 1, 0, 1, 0, 1, 48 + 2 + 1},
      {"across, right ahead", 2867, kUnit, -100, 0, 0, 0, 0, 1, 0, 1, 48 + 1},
      {"across, right behind, from +z", -2867, kUnit, 100, 0, 0, 0, 1, 0, 0, 0, 48 + 4},
      {"the script latch toggles facing and stance", 2866, kUnit, -100, 0x02, 1, 1, 0, 1, 0, 0, 48 + 2 + 1},
  };
  for (const auto& c : cases) {
    forget_calls();
    set(kSideRail, 9);
    set_vector(kSkater + kRight, {c.right_x, 0, 0});
    set_vector(kSkater + kForward, {c.forward_x, 0, 0});
    set_vector(kSkater + kPrevious, {0, 0, kContactPoint[2] + c.previous_dz});
    set_byte(kAnimationFlags, c.flags);
    set(kLatch, c.latch);
    method(kStartGrind, kSkater, 1);
    EXPECT_EQ(field(kAligned), c.aligned) << c.name;
    EXPECT_EQ(field(kFacing), c.facing) << c.name;
    EXPECT_EQ(field(kApproach), c.approach) << c.name;
    EXPECT_EQ(field(kStance), c.stance) << c.name;
    // Mismatch compares approach with stance before the latch acts: the last row ends with
    // approach 1 and stance 0 yet mismatch 0, since stance was 1 until the latch toggled it.
    EXPECT_EQ(field(kMismatch), c.mismatch) << c.name;
    EXPECT_EQ(trick_calls(), (Calls{{kSkater, c.index}})) << c.name;
  }
  // On the rail the side flags were worked out for, they stay as they were.
  set(kApproach, 0);
  set(kStance, 1);
  set(kMismatch, 7);
  // The last run left the side rail equal to the start node. The previous position would still
  // give approach 1, so the seeded 0, and a mismatch of 7 that no row yields, show that nothing
  // was worked out again.
  set_byte(kAnimationFlags, 0);
  set(kLatch, 0);
  method(kStartGrind, kSkater, 1);
  EXPECT_EQ(field(kApproach), 0u);
  EXPECT_EQ(field(kStance), 1u);
  EXPECT_EQ(field(kMismatch), 7u);
}

TEST_F(GrindStart, TheLedgeSideFlagFollowsTheRailSignAndTheApproach) {
  // From the +z side the flag is set for sign -1 with ledge 1 and for sign 1 with ledge 2. From
  // the -z side ledge 1 needs sign 1 instead. The row with ledge 0 leaves it clear.
  const struct {
    std::int32_t sign, ledge;
    std::int32_t previous_dz;  // -100: approach side 1
    std::uint32_t flag;
  } cases[] = {{-1, 1, 100, 1}, {1, 2, 100, 1}, {-1, 2, 100, 0}, {1, 1, 100, 0},
               {-1, 1, -100, 0}, {1, 1, -100, 1}, {-1, 0, -100, 0}};
  for (const auto& c : cases) {
    set(kSideRail, 9);
    set(kRailSign, static_cast<std::uint32_t>(c.sign));
    set(kLedgeSide, static_cast<std::uint32_t>(c.ledge));
    set_vector(kSkater + kPrevious, {0, 0, kContactPoint[2] + c.previous_dz});
    method(kStartGrind, kSkater, 1);
    EXPECT_EQ(field(kLedgeFlag), c.flag) << c.sign << " " << c.ledge << " " << c.previous_dz;
  }
}

TEST_F(GrindStart, AFreshGrindRequestStartsItsOwnScript) {
  constexpr std::uint32_t kScript = 0x123450;
  // With flag 1 a request is fresh up to an age of 29, and the extended field does not matter.
  // With flag 0 the extended field counts: at age 0, a value of 5 blocks the script that 0 lets
  // through.
  const struct {
    std::uint32_t age, flag, extended;
    bool own_script;
  } cases[] = {{29, 1, 0, true}, {30, 1, 0, false}, {0, 0, 0, true}, {0, 0, 5, false}, {0, 1, 5, true}};
  for (const auto& c : cases) {
    forget_calls();
    set(kStartedCode, 0);
    set(kGrindScript, kScript);
    set(kRequestFrame, 1000 - c.age);
    set(kRequestExtended, c.extended);
    method(kStartGrind, kSkater, c.flag);
    const auto tag = ::testing::Message() << c.age << " " << c.flag << " " << c.extended;
    EXPECT_EQ(field(kStartedCode), c.own_script ? 12u : 0u) << tag;
    // The script address is moved, not copied: it goes to the script counter and the request is
    // cleared, so the next start does not find it again. The loop sets it anew for each row.
    EXPECT_EQ(field(kGrindScript), c.own_script ? 0u : kScript) << tag;
    EXPECT_EQ(trick_calls().size(), c.own_script ? 0u : 1u) << tag;
    if (c.own_script) {
      EXPECT_EQ(field(kStartedFrame), 1000 - c.age) << tag;
      EXPECT_EQ(field(kScriptPc), kScript) << tag;
    }
  }
}

TEST_F(GrindStart, TheGrindFlagClearsTheTrickSlots) {
  for (const std::uint32_t flag : {0u, 1u}) {
    set(kToggleA, 1);
    set(kSlots + 8 * 4, 1);
    set(kCleared, 1);
    method(kStartGrind, kSkater, flag);
    // Three fields of 1 add up to 3 when flag 0 leaves them alone, and to 0 when flag 1 clears
    // them.
    EXPECT_EQ(field(kToggleA) + field(kSlots + 8 * 4) + field(kCleared), flag == 1 ? 0u : 3u) << flag;
  }
}

TEST_F(GrindStart, AScriptThatEndsTheGrindLeavesTheSkaterOffTheRail) {
  // The hook acts during the script call, as a script that ends the grind would. The routine looks
  // at the grinding field after the call and then skips the sound, the state change and the new
  // velocity.
  a.host.during = [this](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kExecute)) set(kGrinding, 0);
  };
  method(kStartGrind, kSkater, 1);
  EXPECT_EQ(field(kGrinding), 0u);
  EXPECT_TRUE(engine_calls(kSfx).empty());
  EXPECT_TRUE(engine_calls(kStateTransition).empty());
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{2 * kUnit, -kUnit, 0}));
  EXPECT_EQ(vector(kSkater + kDirection), (Triple{-kUnit, 0, 0}));
  // The balance rate is worked out before the script runs, so it keeps its new value although the
  // grind ended.
  EXPECT_EQ(ifield(kRate), 571);
}

TEST_F(GrindStart, TheRailTypeAndTheScriptsVariantPickTheSound) {
  replay();
  const struct {
    std::uint32_t type, variant, sound;  // sound 0: the bad-type assertion
  } cases[] = {{0, 0, 5}, {1, 0, 214}, {1, 1, 213}, {2, 1, 200}, {3, 0, 214}, {3, 1, 215}, {7, 0, 0}};
  for (const auto& c : cases) {
    forget_calls();
    set(kRailType, c.type);
    // The scripted pair is the script's verdict, 1 to go on, and the variant it leaves for the
    // sound choice.
    a.services.scripted[runtime::pcplatform::engine_service_name(kExecute)] = {1, static_cast<std::int32_t>(c.variant)};
    method(kStartGrind, kSkater, 1);
    EXPECT_EQ(field(kVariant), c.variant) << c.type;
    EXPECT_EQ(engine_calls(kSfx), c.sound == 0 ? Calls{} : (Calls{{c.sound, 8192, 0}})) << c.type;
    // A bad rail type costs only the sound: after the assertion the start carries on into state 4.
    EXPECT_EQ(engine_calls(kStateTransition), (Calls{{kSkater, 4, 2844}})) << c.type;
    EXPECT_EQ(assertions(), c.sound == 0 ? std::vector<std::uint32_t>{0x536B94} : std::vector<std::uint32_t>{})
        << c.type;
  }
  EXPECT_EQ(u32(0x568638), 2840u);
  // Without a live host the script's verdict comes scripted: 0 ends the grind.
  forget_calls();
  a.services.scripted[runtime::pcplatform::engine_service_name(kExecute)] = {0, 0};
  method(kStartGrind, kSkater, 1);
  EXPECT_EQ(field(kGrinding), 0u);
  EXPECT_TRUE(engine_calls(kStateTransition).empty());
}

}  // namespace
}  // namespace plankrun::testing

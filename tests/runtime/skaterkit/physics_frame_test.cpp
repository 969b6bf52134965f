// One skater's frame by retail address: the order of its calls and what
// skips what, the tuning (gravity, balance limit), the timers and meters,
// the up-held stamp, the speed limit and boost, the integration; and the
// physics-state dispatcher's gap masks, gap completion, state routines and
// upside-down bail.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
namespace fp = runtime::framepacing;

// The frame and the dispatcher are each run directly by the tests. The dispatcher is also a callee
// of the frame, and there it only shows up as one recorded call: in the frame's trace none of the
// state routines follow it.
constexpr std::uint32_t kFrame = 0x49E680;
constexpr std::uint32_t kDispatcher = 0x49DB80;

// The frame's callees.
constexpr std::uint32_t kDustUpdate = 0x431320;
constexpr std::uint32_t kDustReset = 0x431260;
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kProfile = 0x48F3A0;
constexpr std::uint32_t kPanelNumber = 0x48F5D0;
constexpr std::uint32_t kTimer = 0x49E480;
constexpr std::uint32_t kFlips = 0x49E430;
constexpr std::uint32_t kFru = 0x49C7D0;
constexpr std::uint32_t kAction = 0x493370;
constexpr std::uint32_t kAcceleration = 0x49B010;
constexpr std::uint32_t kOllie = 0x49A280;
constexpr std::uint32_t kRequestStart = 0x4903F0;
constexpr std::uint32_t kRequestFull = 0x490480;
constexpr std::uint32_t kTrickScript = 0x492EA0;
constexpr std::uint32_t kBrake = 0x49DF00;
constexpr std::uint32_t kSounds = 0x49C970;
constexpr std::uint32_t kOuterFloor = 0x490730;
constexpr std::uint32_t kBoardOn = 0x46C630;
constexpr std::uint32_t kBlood = 0x46DD20;
constexpr std::uint32_t kBlockedReset = 0x49D8A0;
constexpr std::uint32_t kTagCaught = 0x4B8560;
constexpr std::uint32_t kCollide = 0x49D2F0;
constexpr std::uint32_t kPositionWrite = 0x496060;
constexpr std::uint32_t kLandingCleanup = 0x4914D0;
constexpr std::uint32_t kTriggers = 0x49D740;
constexpr std::uint32_t kDamp = 0x49D480;
constexpr std::uint32_t kNollie = 0x49E570;

// The dispatcher's callees.
constexpr std::uint32_t kTakeOff = 0x48F5F0;
constexpr std::uint32_t kApplyGap = 0x48F690;
constexpr std::uint32_t kCompleteGap = 0x414C50;
constexpr std::uint32_t kNodeLinks = 0x4C8550;
constexpr std::uint32_t kCommandList = 0x4C5B00;
constexpr std::uint32_t kSfx = 0x4AD620;
constexpr std::uint32_t kPreparation = 0x49DAD0;
constexpr std::uint32_t kBounceRecovery = 0x49D9C0;
constexpr std::uint32_t kGround = 0x496550;
constexpr std::uint32_t kPostCollision = 0x495CC0;
constexpr std::uint32_t kAir = 0x497F40;
constexpr std::uint32_t kRail = 0x494210;
constexpr std::uint32_t kSwept = 0x499710;
constexpr std::uint32_t kFootplant = 0x4993F0;
constexpr std::uint32_t kSpecialBasis = 0x4995D0;
constexpr std::uint32_t kTransition = 0x4900B0;
constexpr std::uint32_t kBail = 0x4904D0;

// Fields.
constexpr std::uint32_t kPosition = 0x8;
// These are offsets into the skater record. field(), set(), set_half() and set_byte() take them
// bare, while vector() and set_vector() take a full address, so those calls add kSkater.
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kAccel = 0x58;
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kAnimationFrame = 0xF4;
constexpr std::uint32_t kAnimationId = 0xF6;
constexpr std::uint32_t kDone = 0x107;
constexpr std::uint32_t kCamera = 0x29B0;
constexpr std::uint32_t kGravityPercent = 0x29F4;
constexpr std::uint32_t kDust = 0x2C14;
constexpr std::uint32_t kHold = 0x2C64;
constexpr std::uint32_t kCharacter = 0x2CC0;
constexpr std::uint32_t kPad = 0x2CCC;
constexpr std::uint32_t kUpStamp = 0x2D8C;
constexpr std::uint32_t kUpsideStamp = 0x2D98;
constexpr std::uint32_t kStateThreeStamp = 0x2DA0;
constexpr std::uint32_t kCountdown = 0x2DA4;
constexpr std::uint32_t kGravityY = 0x2DAC;
constexpr std::uint32_t kSpeedLimit = 0x2DC8;
constexpr std::uint32_t kBoost = 0x2DCC;
constexpr std::uint32_t kFlipCancel = 0x2DD0;
constexpr std::uint32_t kManual = 0x2DD4;
constexpr std::uint32_t kHighSpeed = 0x2DD8;
constexpr std::uint32_t kWriteHold = 0x2E90;
constexpr std::uint32_t kRailTime = 0x2EFC;
constexpr std::uint32_t kBalanceLimit = 0x2F3C;
constexpr std::uint32_t kBailFlag = 0x2F64;
constexpr std::uint32_t kMeterA = 0x2F6C;
constexpr std::uint32_t kMeterB = 0x2F70;
// Twenty pending words start here, and the definition index of each slot lies 0x50 bytes further
// on. Two runs of 0x50 bytes from 0x2F74 end at 0x3014, which is kRailGap, so a write past the
// last slot would land in the next field.
constexpr std::uint32_t kPendingGaps = 0x2F74;
constexpr std::uint32_t kRailGap = 0x3014;
constexpr std::uint32_t kGroundGap = 0x3018;
constexpr std::uint32_t kRailNode = 0x301C;
constexpr std::uint32_t kGroundNode = 0x3020;
constexpr std::uint32_t kTookOff = 0x3064;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kPreviousState = 0x30C0;
constexpr std::uint32_t kClimb = 0x30C4;
constexpr std::uint32_t kUpY = 0x3110;
constexpr std::uint32_t kTilt = 0x3130;
constexpr std::uint32_t kPlaced = 0x3200;
constexpr std::uint32_t kBasisRequest = 0x3204;
constexpr std::uint32_t kStickX = 0x31A1;
constexpr std::uint32_t kStickY = 0x31A2;

// Globals.
constexpr std::uint32_t kWholeFrames = 0x56A940;
constexpr std::uint32_t kFrameTime = 0x56A93C;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr std::uint32_t kLevelEvent = 0x56DB64;
constexpr std::uint32_t kNetwork = 0x6A3B21;
constexpr std::uint32_t kLowGravity = 0x56B7EC;
constexpr std::uint32_t kCheatFlag = 0x56A86C;
constexpr std::uint32_t kWorldUp = 0x56B7C0;
constexpr std::uint32_t kQueryMode = 0x567C78;
constexpr std::uint32_t kQueryOption = 0x567C7C;
constexpr std::uint32_t kImpactFrames = 0x5347B0;
constexpr std::uint32_t kGapTable = 0x56DD58;
constexpr std::uint32_t kAssertLine = 0x568638;

// The records behind the skater's pointers and the gap table are placed at addresses picked by the
// tests, 0x10000 apart. The gap tests also use 0x371000 and 0x372000 inside the second range, so
// that range has to stay clear of other records.
constexpr std::uint32_t kButtons = 0x360000;
constexpr std::uint32_t kGaps = 0x370000;
constexpr std::uint32_t kCameraRecord = 0x380000;

// Each test sets words in the skater record and the globals, runs one routine and then reads back
// both memory and the recorded engine calls. The callees do no work of their own, so a test that
// needs one to have an effect writes that effect from on_call while the call is being made.
class FrameTest : public SkaterFixture {
 protected:
  // The defaults give a whole step of 256, a frame time of 4096, clock 1000 and gravity at 100
  // percent. Many expected values below are worked out from them, such as stamps of 1000 and ages
  // counted back from the clock.
  FrameTest() {
    put_u32(kFrameStep, 256);
    put_u32(kFrameTime, 4096);
    put_u32(kClock, 1000);
    set(kPad, kButtons);
    set_half(kGravityPercent, 100);
    set(kCamera, kCameraRecord);
    put_u32(kGapTable, kGaps);
    a.host.during = [this](const SeenCall& call) {
      if (call.name == runtime::pcplatform::engine_service_name(kGetCheat)) {
        // The cheat getter is asked twice in a frame with different arguments, which one fixed
        // answer can't serve. The answer is therefore rewritten at each call: argument 12 gives 1
        // while heavy is set, 14 gives 1 while floaty is set, and other arguments give 0.
        const std::uint32_t n = call.args.at(0);
        a.host.answers[call.name] = (n == 12 && heavy) || (n == 14 && floaty) ? 1 : 0;
      }
      // The test's own hook runs last, after the cheat answer is in place. It is empty in many
      // tests, and calling an empty std::function would throw, hence the check.
      if (on_call) on_call(call);
    };
  }
  // The pacing record is global and outlives the fixture. Without this reset a test that turns on
  // fine_steps would change the drains and grace periods of the tests after it.
  ~FrameTest() override { fp::pacing() = fp::PacingRecord{}; }

  // Only the call log is cleared, so call checks cover a single run. Memory carries over, and
  // tests that run several frames depend on that.
  void frame() {
    forget_calls();
    call_member(kFrame, kSkater);
  }
  void dispatch() {
    forget_calls();
    call_member(kDispatcher, kSkater);
  }
  // The retail addresses called, in order (engine calls only).
  std::vector<std::uint32_t> trace() const {
    // An engine service is named by a seven-character prefix and its address in hexadecimal, so
    // cutting the prefix and reading base 16 gives back the constant. Services with other names
    // are left out of the order.
    std::vector<std::uint32_t> out;
    for (const std::string& name : call_names()) {
      if (name.rfind("engine_", 0) == 0) out.push_back(static_cast<std::uint32_t>(std::stoul(name.substr(7), nullptr, 16)));
    }
    return out;
  }
  bool called(std::uint32_t address) const { return !engine_calls(address).empty(); }
  // With fine_steps on, the frame takes its count of elapsed whole frames from kWholeFrames. A
  // count of 0 is a tick in which no whole frame passed.
  void sub_ticks(std::uint32_t whole_frames) {
    fp::pacing().fine_steps = true;
    put_u32(kWholeFrames, whole_frames);
  }

  bool heavy = false;
  bool floaty = false;
  // These members hold values copied by on_call hooks in the middle of a run, for checks at a
  // point that the state after the return need not show.
  std::int32_t seen_accel = 0;
  std::array<std::int32_t, 3> seen_position{};
  std::function<void(const SeenCall&)> on_call;
};

// --- The frame.

TEST_F(FrameTest, RunsItsStepsInOrder) {
  set(kState, 0);
  frame();
  const std::vector<std::uint32_t> expected = {
      kDustUpdate, kGetCheat, kGetCheat, kProfile, kPanelNumber, kTimer, kFlips, kFru, kAction, kAcceleration,
      kOllie, kTrickScript, kBrake, kSounds, kProfile, kOuterFloor, kBoardOn, kDispatcher, kBlockedReset,
      kCollide, kPositionWrite, kLandingCleanup, kTriggers, kDamp, kNollie};
  // The whole trace is compared, so an engine call added, dropped or moved anywhere in the frame
  // fails here, even if the other tests still pass.
  EXPECT_EQ(trace(), expected);
  EXPECT_EQ(engine_calls(kDustUpdate).at(0), (Words{kSkater + kDust, kSkater}));
  EXPECT_EQ(engine_calls(kPanelNumber).at(0), (Words{kSkater, 0}));
  EXPECT_EQ(engine_calls(kProfile).at(0), (Words{kSkater, 5}));
  EXPECT_EQ(engine_calls(kProfile).at(1), (Words{kSkater, 3}));
  // The y axis points down: up is -4096, gravity is positive and a falling skater's y grows. 4096
  // stands for one whole unit.
  EXPECT_EQ(vector(kWorldUp), (std::array<std::int32_t, 3>{0, -4096, 0}));
  EXPECT_EQ(u32(kQueryMode), 1u);
  EXPECT_EQ(u32(kQueryOption), 0u);
}

TEST_F(FrameTest, SkipsStepsByTheirConditions) {
  // The two lists name only the steps that a condition decides. Steps in neither list are not
  // checked, and neither is their order.
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::vector<std::uint32_t> present;
    std::vector<std::uint32_t> absent;
  };
  const std::vector<Case> cases = {
      {"no whole frame with sub-ticks", [this] { sub_ticks(0); }, {kDispatcher}, {kDustUpdate}},
      {"a whole frame with sub-ticks", [this] { sub_ticks(1); }, {kDustUpdate}, {}},
      {"physics hold", [this] { set_half(kHold, 1); }, {kNollie, kPositionWrite},
       {kDispatcher, kBlockedReset, kDamp}},
      {"cheat flag", [this] { put_u32(kCheatFlag, 1); }, {kLandingCleanup, kNollie}, {kPositionWrite}},
      {"position-write hold", [this] { set(kWriteHold, 1); }, {kLandingCleanup}, {kPositionWrite}},
      {"state 8", [this] { set(kState, 8); }, {kTriggers, kNollie}, {kPositionWrite, kLandingCleanup}},
      {"tag game, event 2",
       [this] {
         // Mode 9 alone does not replace the collision step. The event word decides: 2 swaps it
         // for the tag call, while 1 in the next case keeps it.
         put_u32(kGameMode, 9);
         put_u32(kLevelEvent, 2);
       },
       {kTagCaught}, {kCollide}},
      {"tag game, event 1",
       [this] {
         put_u32(kGameMode, 9);
         put_u32(kLevelEvent, 1);
       },
       {kCollide}, {kTagCaught}},
      {"network game, clock 180",
       [this] {
         // The collision step in a network game waits until the clock is past 180, so 180 itself
         // still skips it and 181 in the next case runs it.
         a.put<std::uint8_t>(kNetwork, 1);
         put_u32(kClock, 180);
       },
       {kPositionWrite}, {kCollide}},
      {"network game, clock 181",
       [this] {
         a.put<std::uint8_t>(kNetwork, 1);
         put_u32(kClock, 181);
       },
       {kCollide}, {}},
      {"bailing", [this] { set(kBailFlag, 1); }, {kDispatcher}, {kBoardOn, kBlood}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fp::pacing() = fp::PacingRecord{};
    // All cases share one fixture, so everything a setup may have changed goes back to its base
    // value first. A new case that touches another word needs that word added to this reset, or it
    // leaks into the cases after it.
    for (const std::uint32_t address : {kCheatFlag, kGameMode, kLevelEvent, kWholeFrames}) put_u32(address, 0);
    a.put<std::uint8_t>(kNetwork, 0);
    put_u32(kClock, 1000);
    set_half(kHold, 0);
    set(kWriteHold, 0);
    set(kBailFlag, 0);
    set(kState, 0);
    c.setup();
    frame();
    for (const std::uint32_t address : c.present) EXPECT_TRUE(called(address)) << std::hex << address;
    for (const std::uint32_t address : c.absent) EXPECT_FALSE(called(address)) << std::hex << address;
    set(kPlaced, 7);
  }
  // The wall push flag is cleared as the frame's last act, whatever ran.
  frame();
  // The loop left 7 in this field, and the bail flag of its last case is still set, so the clear
  // is seen here in a bailing frame.
  EXPECT_EQ(field(kPlaced), 0u);
}

TEST_F(FrameTest, TheWallBounceProbesWithTheQueryOptionSetInStatesZeroAndSeven) {
  // An up vector off the vertical makes the wall bounce run its head probe.
  constexpr std::uint32_t kHeadQuery = 0x466090, kUpField = 0x310C;
  struct Case {
    std::uint32_t state;
    std::uint32_t cheat;
    bool probes;
  };
  for (const Case c : {Case{0, 0, true}, Case{7, 0, true}, Case{1, 0, false}, Case{2, 0, false}, Case{0, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << "state " << c.state << ", cheat " << c.cheat);
    set(kState, c.state);
    put_u32(kCheatFlag, c.cheat);
    set_vector(kSkater + kUpField, {100, -4000, 50});
    // The 5 is a marker that neither the frame nor the bounce writes. A 5 seen during the probe or
    // afterwards would mean that a write was missed.
    put_u32(kQueryOption, 5);
    // One entry is added per probe, so comparing with {1} checks both that a single probe ran and
    // that the option was 1 while it did.
    std::vector<std::uint32_t> option_during;
    on_call = [&](const SeenCall& call) {
      if (call.name == runtime::pcplatform::engine_service_name(kHeadQuery)) option_during.push_back(u32(kQueryOption));
    };
    frame();
    // The hook holds a reference to option_during, which dies at the end of this pass, so it must
    // not stay installed.
    on_call = nullptr;
    EXPECT_EQ(option_during, c.probes ? std::vector<std::uint32_t>{1} : std::vector<std::uint32_t>{});
    if (c.probes) {
      // The frame sets the word to 0 before the control steps; the bounce gives that value back.
      EXPECT_EQ(u32(kQueryOption), 0u);
    }
  }
}

TEST_F(FrameTest, GravityFollowsStateCheatsAndLowGravity) {
  // The modifiers multiply. Heavy gives 3/2 (19500) and floaty 1/2 (6500), both together give
  // 9750, and low gravity then takes a quarter: 9750 / 4 = 2437 with the fraction dropped.
  struct Case {
    std::uint32_t state;
    bool heavy, floaty, low;
    std::int32_t y;
  };
  // 100 x 130 = 13000; state 2 with stat 1 at 100: (400 x 13000 x 20) / 10000.
  const Case cases[] = {
      {0, false, false, false, 13000}, {0, true, false, false, 19500}, {0, false, true, false, 6500},
      {0, true, true, false, 9750},    {0, true, true, true, 2437},    {0, false, false, true, 3250},
      {2, false, false, false, 10400},
  };
  // Every profile query gets 100, but only the state 2 case has a gravity that depends on it.
  answer(kProfile, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.state << c.heavy << c.floaty << c.low);
    set(kState, c.state);
    heavy = c.heavy;
    floaty = c.floaty;
    put_u32(kLowGravity, c.low ? 1 : 0);
    frame();
    EXPECT_EQ(ifield(kGravityY), c.y);
  }
}

TEST_F(FrameTest, BalanceLimitByLevelAndStat) {
  // Levels 10, 12 and 14 use twice the base of 963. Levels 9 and 13 are there because they sit
  // next to those and must not be doubled, so a plain range test would fail.
  const std::pair<std::uint32_t, std::int32_t> cases[] = {{0, 963}, {9, 963}, {10, 1926}, {12, 1926},
                                                          {13, 963}, {14, 1926}};
  answer(kProfile, 10);  // (10 x 70 + 10000) / 10000 of the base
  for (const auto& [level, base] : cases) {
    put_u32(kLevel, level);
    frame();
    // The product is taken before the division: 10700 x 963 = 10304100 gives 1030, and the doubled
    // base gives 2060.
    EXPECT_EQ(ifield(kBalanceLimit), (10700 * base) / 10000) << level;
  }
}

TEST_F(FrameTest, CountdownAndMetersDrain) {
  struct Case {
    bool fine;
    std::uint32_t whole;
    // The countdown loses 5 per whole frame and stops at 0, so 3 becomes 0. With fine steps the
    // loss is multiplied by the whole frames: none leaves 100 alone, two bring it to 90.
    std::int32_t countdown, countdown_after;
    // A meter loses 8192 on each run, even when no whole frame passed, and a remainder under 4096
    // becomes 0. So 20000 gives 11808 and 12289 gives 4097, but 12287 would leave 4095 and is
    // emptied. A meter that starts at 4095 is not touched.
    std::int32_t meter, meter_after;
  };
  const Case cases[] = {
      {false, 0, 3, 0, 5000, 0},   {false, 0, 100, 95, 4095, 4095}, {true, 0, 100, 100, 20000, 11808},
      {true, 2, 100, 90, 12289, 4097}, {false, 0, 0, 0, 12287, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.countdown << " " << c.meter);
    fp::pacing().fine_steps = c.fine;
    put_u32(kWholeFrames, c.whole);
    set(kCountdown, static_cast<std::uint32_t>(c.countdown));
    set(kMeterA, static_cast<std::uint32_t>(c.meter));
    set(kMeterB, static_cast<std::uint32_t>(c.meter));
    frame();
    EXPECT_EQ(ifield(kCountdown), c.countdown_after);
    EXPECT_EQ(ifield(kMeterA), c.meter_after);
    EXPECT_EQ(ifield(kMeterB), c.meter_after);
  }
}

TEST_F(FrameTest, UpHeldStampKeepsItsFirstClock) {
  a.put<std::uint8_t>(kButtons + 0xA0, 1);
  frame();
  EXPECT_EQ(field(kUpStamp), 1000u);
  put_u32(kClock, 1005);
  frame();
  EXPECT_EQ(field(kUpStamp), 1000u) << "kept while up stays held";
  // The magnitude has to be taken in a type wider than a signed byte. Negating -128 in eight bits
  // gives -128 again, which would pass as being within 49 and leave the stamp in place.
  set_byte(kStickX, 0x80);  // -128: magnitude 128
  frame();
  EXPECT_EQ(field(kUpStamp), 0u);
  // -49 is the last sideways value that still counts as up. The stamp was cleared by the frame
  // before, so a new one is taken from the present clock, 1005, and not from the first press.
  set_byte(kStickX, static_cast<std::uint8_t>(-49));
  a.put<std::uint8_t>(kButtons + 0xA0, 0);
  set_byte(kStickY, static_cast<std::uint8_t>(-41));
  frame();
  EXPECT_EQ(field(kUpStamp), 1005u) << "stick up, x within 49";
  a.put<std::uint8_t>(kButtons + 0x80, 1);
  frame();
  EXPECT_EQ(field(kUpStamp), 0u) << "left held";
}

TEST_F(FrameTest, SpeedLimitByHighSpeedFlag) {
  answer(kProfile, 5);
  // High speed: (5 x 184320 + 40550400) / 280 = 148114; otherwise the floor
  // (5 x 184320 + 31334400) / 280 = 115200, the limit dropping by one step.
  set(kHighSpeed, 1);
  frame();
  EXPECT_EQ(ifield(kSpeedLimit), 148114);
  set(kHighSpeed, 0);
  frame();
  EXPECT_EQ(ifield(kSpeedLimit), 148113);
  // The limit keeps its value between frames and comes down by one per whole frame, so three whole
  // frames take it from 148113 to 148110.
  sub_ticks(3);
  frame();
  EXPECT_EQ(ifield(kSpeedLimit), 148110);
  set(kSpeedLimit, 115200);
  frame();
  EXPECT_EQ(ifield(kSpeedLimit), 115200) << "at the floor";
}

TEST_F(FrameTest, BoostOnlyFromAWholeUnitOfSpeed) {
  struct Case {
    std::int32_t vx;
    // The gain fits vx / k, with k the whole units in n: 8192 / 2 and 12288 / 3 both give 4096,
    // and the sign of the velocity is kept. Below one unit k would be 0, so no division may be
    // made there.
    std::int32_t gained;
  };
  // n = 64 x isqrt(vx^2 >> 12): vx 4095 gives 4032 (no boost), 4096 gives
  // 4096 (k 1), 8192 and 12288 give k 2 and 3.
  const Case cases[] = {{4095, 0}, {4096, 4096}, {8192, 4096}, {12288, 4096}, {-8192, -4096}};
  for (const Case& c : cases) {
    set_vector(kSkater + kVelocity, {c.vx, 0, 0});
    set(kBoost, 10);
    set(kState, 1);
    // The acceleration is sampled at the outer floor call, by which point the boost has been added
    // to it.
    on_call = [&](const SeenCall& call) {
      if (call.name == runtime::pcplatform::engine_service_name(kOuterFloor)) seen_accel = ifield(kAccel);
    };
    frame();
    EXPECT_EQ(seen_accel, c.gained) << c.vx;
    // The counter goes down in every case, including the slow one that gained nothing.
    EXPECT_EQ(ifield(kBoost), 9);
  }
}

TEST_F(FrameTest, IntegratesAccelerationOverTheFrameStep) {
  // The acceleration is planted at the ollie call, which comes after the acceleration step and
  // before the integration. The hook stays installed, so the held frame below starts with the same
  // values to discard.
  on_call = [&](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kOllie)) {
      set_vector(kSkater + kAccel, {1000, -333, 7});
    }
  };
  set_vector(kSkater + kVelocity, {10, 20, 30});
  put_u32(kFrameStep, 128);
  frame();
  // Each component gains acceleration x 128 / 256, rounded down and not toward zero: -333 gives
  // -166.5 and so -167, while 7 gives 3.5 and so 3.
  EXPECT_EQ(vector(kSkater + kVelocity), (std::array<std::int32_t, 3>{510, 20 - 167, 33}));
  set_half(kHold, 1);
  frame();
  EXPECT_EQ(vector(kSkater + kVelocity), (std::array<std::int32_t, 3>{510, -147, 33})) << "held: discarded";
  EXPECT_EQ(vector(kSkater + kAccel), (std::array<std::int32_t, 3>{0, 0, 0}));
}

TEST_F(FrameTest, PoseAssertionsAndPositionWrite) {
  set_vector(kSkater + kPosition, {100, 200, 300});
  set_vector(kSkater + kOldPosition, {1, 2, 3});
  on_call = [&](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kDispatcher)) {
      set_vector(kSkater + kPosition, {150, 250, 350});
    }
  };
  frame();
  // 0x2E00 receives the value that kOldPosition held when the frame began.
  EXPECT_EQ(vector(kSkater + 0x2E00), (std::array<std::int32_t, 3>{1, 2, 3}));
  EXPECT_TRUE(assertions().empty()) << "the pose was saved before both checks";
  // The line word is written even when the check passes, so it can be tested without a failing
  // assertion.
  EXPECT_EQ(u32(kAssertLine), 11879u);
  // The write path gets the moved position, from the frame-start position.
  EXPECT_EQ(engine_calls(kPositionWrite).at(0), (Words{kSkater, 150, 250, 350}));
  // The moved position travels only in the arguments of the write call. That call does no work
  // here, so the field stays at the frame-start position.
  EXPECT_EQ(vector(kSkater + kPosition), (std::array<std::int32_t, 3>{100, 200, 300}));
  // A move by the continuous sounds trips both checks.
  on_call = [&](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kSounds)) set_vector(kSkater + kPosition, {0, 0, 0});
  };
  frame();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536F4C, 0x536F00}));
}

TEST_F(FrameTest, LandingPoseAndPushEnd) {
  struct Case {
    std::uint32_t state;
    std::int16_t animation;
    std::uint8_t done;
    std::uint32_t high_speed;
    std::uint32_t address;
    Words words;
  };
  // The first two rows have the done byte at 0, so a landing pose is ended without waiting for its
  // animation to finish. The last two rows end a finished push, and the high-speed flag picks
  // between the full request and the plain one.
  const Case cases[] = {
      {1, 35, 0, 0, kRequestStart, {kSkater, 14, 11795}}, {0, 36, 0, 0, kRequestStart, {kSkater, 0, 11793}},
      {0, 11, 1, 1, kRequestFull, {kSkater, 8, 19, 26, 19, 11816}},
      {0, 12, 1, 0, kRequestStart, {kSkater, 0, 11820}},
  };
  for (const Case& c : cases) {
    set(kState, c.state);
    set_half(kAnimationId, c.animation);
    set_byte(kDone, c.done);
    set(kHighSpeed, c.high_speed);
    frame();
    // Comparing the whole list also checks that the request is made exactly once.
    EXPECT_EQ(engine_calls(c.address), (std::vector<Words>{c.words})) << c.animation;
  }
  set(kState, 5);
  set_half(kAnimationId, 35);
  frame();
  EXPECT_FALSE(called(kRequestStart)) << "state 5 keeps the landing pose";
}

TEST_F(FrameTest, BloodAtTheImpactFrameOfABail) {
  set(kBailFlag, 1);
  set_half(kAnimationId, 46);
  set(kCharacter, 3);
  // The impact frames are half-words indexed by character, so character 3 is found 6 bytes in.
  a.put<std::int16_t>(kImpactFrames + 6, 17);
  set(0x30B0, 4);
  set_half(kAnimationFrame, 16);
  frame();
  EXPECT_FALSE(called(kBlood));
  set_half(kAnimationFrame, 17);
  frame();
  EXPECT_EQ(engine_calls(kBlood), (std::vector<Words>{{kSkater, 0, 250}}));
  // The 4 is the word planted at 0x30B0 above, handed on to the dust reset.
  EXPECT_EQ(engine_calls(kDustReset), (std::vector<Words>{{kSkater + kDust, 4, 1}}));
}

TEST_F(FrameTest, BookkeepingAfterTheMove) {
  set(kState, 1);
  set_vector(kSkater + kPosition, {0, 50, 0});
  frame();  // the frame-start position is (0, 50, 0)
  // The move is made at the landing cleanup because the frame puts the position back to its start
  // before the position write, so a move made in the dispatcher would be lost.
  on_call = [&](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kLandingCleanup)) {
      set_vector(kSkater + kPosition, {0, 80, 0});
    }
  };
  set(0x2F38, 5);
  set(0x2F40, 100);
  // The fall is 80 - 50 = 30. It is added to 0x2F38 (5 + 30 = 35) and taken from 0x2F40 (100 - 30
  // = 70).
  frame();
  EXPECT_EQ(ifield(0x2F38), 35) << "falling in state 1";
  EXPECT_EQ(ifield(0x2F40), 70);
  EXPECT_EQ(field(0x2DE4), 1000u) << "air time stamped";
  EXPECT_EQ(field(kPreviousState), 1u);
  set(kState, 4);
  // A percentage other than 100 is needed for the reset in state 4 to show.
  set_half(kGravityPercent, 40);
  set(0x2CAC, 9);
  frame();
  EXPECT_EQ(ifield(0x2F38), 0);
  EXPECT_EQ(field(0x2DE4), 0u);
  EXPECT_EQ(half(kGravityPercent), 100);
  EXPECT_EQ(field(0x2CAC), 0u);
}

// --- The dispatcher.

TEST_F(FrameTest, DispatcherRunsTheStateRoutines) {
  struct Case {
    std::uint32_t state;
    std::vector<std::uint32_t> routines;
  };
  const std::vector<Case> cases = {
      {0, {kPreparation, kGround, kPostCollision, kBounceRecovery}},
      {1, {kAir}},
      {2, {kGround}},
      {3, {kAir}},
      {4, {kRail}},
      {5, {kSwept}},
      {6, {kFootplant, kAir}},
      {7, {kPreparation, kGround, kPostCollision, kBounceRecovery}},
      {8, {kSpecialBasis}},
      {9, {}},
  };
  set(kStateThreeStamp, 1000);  // state 3 within its 26 frames
  for (const Case& c : cases) {
    set(kState, c.state);
    set(kClimb, 5);
    dispatch();
    EXPECT_EQ(trace(), c.routines) << c.state;
    // The 5 planted before each run tells a field left alone from one that was cleared. State 2
    // writes 1, states 0, 4, 5 and 8 clear it, and the others keep the 5.
    EXPECT_EQ(field(kClimb), c.state == 2 ? 1u : (c.state == 1 || c.state == 3 || c.state == 6 || c.state == 7 || c.state == 9) ? 5u : 0u)
        << c.state;
  }
}

TEST_F(FrameTest, DispatcherCancelsPendingGapsByStateMask) {
  struct Case {
    std::uint32_t state;
    std::uint32_t manual;
    std::uint32_t bail;
    std::uint32_t cancelled;  // flag words whose slots are cleared, as bits of 1 << index
  };
  // Gap definitions 0..5 carry the flag words 1, 2, 4, 16, 32, 0x100.
  const std::uint16_t flags[] = {1, 2, 4, 16, 32, 0x100};
  // Bit i stands for definition i, so 0b010000 is the definition with flag word 32, cancelled in
  // states 1 and 2. In state 0 the manual flag changes the mask from flag 1 to flag 16. A bail
  // cancels all six, even in state 3, which cancels none by itself, and it alone reaches 0x100.
  const Case cases[] = {
      {0, 0, 0, 0b000001}, {0, 1, 0, 0b001000}, {1, 0, 0, 0b010000}, {2, 0, 0, 0b010000}, {3, 0, 0, 0},
      {4, 0, 0, 0b000010}, {5, 0, 0, 0b000100}, {9, 0, 0, 0},        {3, 0, 1, 0b111111}, {4, 0, 1, 0b111111},
  };
  // A definition takes 44 bytes and begins with its flag half-word.
  for (std::uint32_t i = 0; i < 6; ++i) a.put<std::uint16_t>(kGaps + 44 * i, flags[i]);
  for (const Case& c : cases) {
    set(kState, c.state);
    set(kManual, c.manual);
    set(kBailFlag, c.bail);
    // All twenty slots are emptied so that nothing pending from the last case remains. The slots
    // filled next are offset by 2 from their definitions, so code that mixed up slot and
    // definition index would fail.
    for (std::uint32_t i = 0; i < 20; ++i) set(kPendingGaps + 4 * i, 0);
    // Slots 2..7 pending on the definitions 0..5.
    for (std::uint32_t i = 0; i < 6; ++i) {
      set(kPendingGaps + 4 * (i + 2), 1);
      set(kPendingGaps + 0x50 + 4 * (i + 2), i);
    }
    dispatch();
    for (std::uint32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(field(kPendingGaps + 4 * (i + 2)), ((c.cancelled >> i) & 1) != 0 ? 0u : 1u)
          << "state " << c.state << " gap " << i;
    }
  }
}

TEST_F(FrameTest, DispatcherRailTimeGrowsEveryRailFrame) {
  set(kState, 4);
  set(kRailTime, 100);
  set(kBailFlag, 1);
  // The rail time grows by the frame time, 100 + 4096 = 4196. The bail flag is set to show that a
  // bailing frame counts as well.
  dispatch();
  EXPECT_EQ(ifield(kRailTime), 4196);
}

TEST_F(FrameTest, DispatcherCompletesGroundAndRailGaps) {
  constexpr std::uint32_t kGap = 0x371000;
  a.put<std::int16_t>(kGap + 6, 250);
  // The links query returns an address, and the dispatcher must pass that same address on to the
  // command list.
  answer(kNodeLinks, 0x372000);
  // A ground gap in a manual: take-off, apply, complete, links, one sound.
  set(kState, 0);
  set(kManual, 1);
  set(kGroundGap, kGap);
  set(kRailGap, kGap);
  set(kGroundNode, 12);
  dispatch();
  EXPECT_EQ(trace(), (std::vector<std::uint32_t>{kTakeOff, kApplyGap, kCompleteGap, kNodeLinks, kCommandList, kSfx,
                                                 kPreparation, kGround, kPostCollision, kBounceRecovery}));
  // The score stored at offset 6 is passed negated, so 250 arrives as -250. The address 8 bytes
  // into the definition goes with it.
  EXPECT_EQ(engine_calls(kApplyGap).at(0), (Words{kSkater, kGap + 8, static_cast<std::uint32_t>(-250), 2, 0xFFFFFFFF}));
  EXPECT_EQ(engine_calls(kCompleteGap).at(0), (Words{kGap}));
  EXPECT_EQ(engine_calls(kNodeLinks).at(0), (Words{12}));
  EXPECT_EQ(engine_calls(kCommandList).at(0), (Words{0x372000}));
  EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{161, 8192, 0}}));
  EXPECT_EQ(field(kGroundGap), 0u);
  // The rail gap was pending as well but is only dropped: the trace above holds a single
  // completion.
  EXPECT_EQ(field(kRailGap), 0u);
  // Taken off already: no second take-off.
  set(kTookOff, 1);
  set(kGroundGap, kGap);
  dispatch();
  EXPECT_FALSE(called(kTakeOff));
  // Without a manual both pending gaps are dropped uncompleted.
  set(kManual, 0);
  set(kGroundGap, kGap);
  set(kRailGap, kGap);
  dispatch();
  EXPECT_FALSE(called(kCompleteGap));
  EXPECT_EQ(field(kGroundGap), 0u);
  EXPECT_EQ(field(kRailGap), 0u);
  // A rail gap on a rail: completed with one sound, its node's links run.
  set(kState, 4);
  set(kRailGap, kGap);
  set(kRailNode, 30);
  dispatch();
  // A rail gap plays its sound before the node's links run, while a ground gap runs the links
  // first.
  EXPECT_EQ(trace(), (std::vector<std::uint32_t>{kApplyGap, kCompleteGap, kSfx, kNodeLinks, kCommandList, kRail}));
  EXPECT_EQ(engine_calls(kNodeLinks).at(0), (Words{30}));
  EXPECT_EQ(field(kRailGap), 0u);
}

TEST_F(FrameTest, DispatcherFlipCancelAndStateThreeTimeout) {
  set(kState, 1);
  set(kFlipCancel, 1);
  set_half(kAnimationId, 130);
  dispatch();
  EXPECT_EQ(field(kFlipCancel), 1u);
  set_half(kAnimationId, 129);
  dispatch();
  EXPECT_EQ(field(kFlipCancel), 0u);
  set(kState, 3);
  set(kStateThreeStamp, 975);
  dispatch();
  EXPECT_FALSE(called(kTransition)) << "25 frames";
  set(kStateThreeStamp, 974);
  dispatch();
  // 1000 - 974 is 26 frames, the age at which the dispatcher asks for the transition. At 25 it
  // still leaves the skater in state 3.
  EXPECT_EQ(engine_calls(kTransition), (std::vector<Words>{{kSkater, 1, 11250}}));
}

TEST_F(FrameTest, DispatcherBailsAnUpsideDownSkater) {
  struct Case {
    const char* name;
    std::int32_t up_y;
    std::int32_t tilt;
    std::uint32_t stamp;  // clock 1000
    bool fine;
    std::int32_t frame_step;
    bool bails;
  };
  // Because y points down, a large positive up_y means upside down, and 1000 itself does not
  // count. A tilt above 20480 bails whatever the stamp. Otherwise the stamp's age must be under 6
  // x step / 256: age 5 bails and 6 does not, and at step 128 the limit is 3, so 2 bails and 3
  // does not. With fine steps the limit stays 6.
  const Case cases[] = {
      {"up 1000", 1000, 30000, 1000, false, 256, false},
      {"tilt above 20480", 1001, 20481, 0, false, 256, true},
      {"within grace", 1001, 20480, 995, false, 256, true},
      {"grace over", 1001, 20480, 994, false, 256, false},
      {"grace at half step: 3", 1001, 0, 997, false, 128, false},
      {"grace at half step: 2", 1001, 0, 998, false, 128, true},
      {"sub-tick grace is 6", 1001, 0, 995, true, 128, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(kState, 0);
    set(kUpY, static_cast<std::uint32_t>(c.up_y));
    set(kTilt, static_cast<std::uint32_t>(c.tilt));
    set(kUpsideStamp, c.stamp);
    fp::pacing().fine_steps = c.fine;
    put_u32(kFrameStep, static_cast<std::uint32_t>(c.frame_step));
    // The velocity, the camera word and the basis request start at values the bail does not write,
    // so each of its effects can be seen in every case.
    set_vector(kSkater + kVelocity, {0, -50, 0});
    put_u32(kCameraRecord + 0x504, 0);
    set(kBasisRequest, 0);
    dispatch();
    EXPECT_EQ(called(kBail), c.bails);
    if (c.bails) {
      EXPECT_EQ(engine_calls(kTransition), (std::vector<Words>{{kSkater, 1, 11169}}));
      EXPECT_EQ(engine_calls(kBail), (std::vector<Words>{{kSkater, 20, 0}}));
      EXPECT_EQ(u32(kCameraRecord + 0x504), 25u);
      EXPECT_EQ(ifield(kVelocity + 4), 0);
      EXPECT_EQ(field(kBasisRequest), 40u);
    }
  }
  // The test runs only while the ground routines left the skater in state 0.
  on_call = [&](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kBounceRecovery)) set(kState, 1);
  };
  set(kTilt, 30000);
  // up_y is still 1001 from the last case and the tilt is past 20480, so the state change made at
  // the bounce recovery is all that prevents the bail.
  dispatch();
  EXPECT_FALSE(called(kBail));
}

TEST_F(FrameTest, DispatcherStateSevenEndsAtTheFrameStartPosition) {
  set(kState, 7);
  set_vector(kSkater + kOldPosition, {7, 8, 9});
  // The position is read at the bounce recovery call, which shows that it has already been put
  // back by then, not just by the end of the dispatch.
  on_call = [&](const SeenCall& call) {
    if (call.name == runtime::pcplatform::engine_service_name(kBounceRecovery)) seen_position = vector(kSkater + kPosition);
  };
  set_vector(kSkater + kPosition, {70, 80, 90});
  dispatch();
  EXPECT_EQ(seen_position, (std::array<std::int32_t, 3>{7, 8, 9}));
}

}  // namespace
}  // namespace plankrun::testing

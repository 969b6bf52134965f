// Bails and rumble, the run timer, flip turns, manual entry, the rail exit,
// trick script starts and the button press queries, called by retail address.

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

// Calls the bail, flip, timer, manual, rail, trick script and button history routines on one
// skater record, then checks the words they leave there and the engine services they asked for.
// The first group of addresses goes to call_member. The second group names engine services, whose
// calls are recorded for engine_calls and whose results a test plants with answer. Record, globals
// and recorded calls live on between the calls of one test, so fresh set calls and forget_calls
// are what separate its steps.
constexpr std::uint32_t kBail = 0x4904D0;
constexpr std::uint32_t kTrickBail = 0x48FB20;
constexpr std::uint32_t kBailWhenFlipping = 0x4916D0;
constexpr std::uint32_t kVibrate = 0x48FFC0;
constexpr std::uint32_t kHandleTimer = 0x49E480;
constexpr std::uint32_t kHandleFlips = 0x49E430;
constexpr std::uint32_t kMaybeManual = 0x497BB0;
constexpr std::uint32_t kLeaveRail = 0x494180;
constexpr std::uint32_t kGrindOffSound = 0x494090;
constexpr std::uint32_t kStartGrindTrick = 0x491C10;
constexpr std::uint32_t kPressTime = 0x491DA0;
constexpr std::uint32_t kPressedTogether = 0x491E50;
constexpr std::uint32_t kBothRecent = 0x491F40;

// engine_calls and answer turn these addresses into service names. For 0x4BE450 the name is
// engine_004be450, which the manual tests use directly when they queue scripted results.
constexpr std::uint32_t kExecute = 0x4BE450;
constexpr std::uint32_t kIsRemote = 0x4DE010;
constexpr std::uint32_t kSetLocalFlag = 0x4DE4D0;
constexpr std::uint32_t kLandedValue = 0x48CD40;
constexpr std::uint32_t kCrowdTrick = 0x42F700;
constexpr std::uint32_t kCrowdBail = 0x42F680;
constexpr std::uint32_t kPanelBail = 0x48D7B0;
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;
constexpr std::uint32_t kActuatorOn = 0x4896A0;
constexpr std::uint32_t kSfxPlay = 0x4AD620;
constexpr std::uint32_t kPauseAgreement = 0x4DECE0;
constexpr std::uint32_t kLevelEvent = 0x466C10;
constexpr std::uint32_t kAnimationStart = 0x480730;

// Guest addresses spaced so the blocks stay apart: the record at 0x300000 is used up to about
// offset 0x3210, well below kCareer, and these three stand 0x10000 from one another.
constexpr std::uint32_t kTricks = 0x360000;
constexpr std::uint32_t kScript = 0x370000;
constexpr std::uint32_t kCareer = 0x350000;
// All ones, or -1 when signed. It stands for animation arguments that are left out and also
// appears as a sound number in the rail surface cases.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

using Calls = std::vector<std::vector<std::uint32_t>>;

// Adds a small trick data block and the global words that the routines read. The constructor runs
// anew for each test, so every test starts from these values and may overwrite them.
class SkaterBailsTest : public SkaterFixture {
 protected:
  SkaterBailsTest() {
    // The trick data's section offsets; section 2 (the bail scripts) holds
    // four entries before section 3 starts.
    const std::int16_t sections[7] = {0x40, 0x60, 0x80, 0x88, 0xA0, 0xB0, 0xC0};
    // Section starts are 16-bit offsets from kTricks. Section 2 runs from 0x80 to 0x88, which is
    // the bound that makes bail kind 3 valid and kind 4 not.
    for (std::uint32_t i = 0; i < 7; ++i) a.put(kTricks + 2 * i, sections[i]);
    const std::int16_t bail_scripts[4] = {0x100, 0x200, 0x250, 0x300};
    // Entries count from kTricks as well, not from their section: entry 1 gives the script address
    // 0x360000 + 0x200.
    for (std::uint32_t i = 0; i < 4; ++i) a.put(kTricks + 0x80 + 2 * i, bail_scripts[i]);
    a.put<std::int16_t>(kTricks + 0x60 + 2 * 2, 0x123);  // grind trick 2
    // The data is reached through three global pointers: the whole block, section 1 with the grind
    // tricks and section 2 with the bail scripts. They have to agree with the offsets written
    // above.
    put_u32(0x56A894, kTricks);
    put_u32(0x56A840, kTricks + 0x60);
    put_u32(0x5685F0, kTricks + 0x80);
    put_u32(0x56A3E0, 1);  // vibration on for pad 0
    answer(0x416050, kCareer);
    put_u32(kPlayerCount, 1);
    for (std::uint32_t s = 0; s < 11; ++s) put_u32(0x5368D4 + 4 * s, 1000);
  }
  void career_stat(std::uint32_t stat, std::int8_t value) { a.put(kCareer + 56 + stat, value); }
  // Fills one 8-byte history entry: code byte, pressed byte, time at +4. The slot must be 0 to 31,
  // because slot 32 would land on 0x2B14, the write index itself (0x2A14 + 8 * 32).
  void press(std::uint32_t slot, std::uint8_t code, std::uint8_t pressed, std::uint32_t time) {
    a.put(kSkater + 0x2A14 + 8 * slot, code);
    a.put(kSkater + 0x2A14 + 8 * slot + 1, pressed);
    put_u32(kSkater + 0x2A14 + 8 * slot + 4, time);
  }
};

TEST_F(SkaterBailsTest, TheBailScriptIsChosenBySpeedUnlessAKindIsGiven) {
  struct Case {
    std::uint32_t kind;
    std::int32_t velocity_x;
    std::uint32_t script;
  };
  // Kind 0 leaves the choice to speed: 0x2D000 is 45 << 12 and picks entry 0, while a value just
  // below it picks entry 1. A nonzero kind wins over speed, so kind 2 at full speed still gives
  // entry 2.
  const Case cases[] = {{0, 0, 0x200}, {0, 0x2D000, 0x100}, {0, 0x2D000 - 64, 0x200}, {3, 0, 0x300}, {2, 0x2D000, 0x250}};
  for (const Case& c : cases) {
    set_vector(kSkater + 0x4C, {c.velocity_x, 0, 0});
    set(0x302C, 4);
    set(0x2C68, 1);
    set(0x2DD4, 1);
    set(0x29E0, kScript);
    set(0x30B8, 0);
    // The comparisons below take the whole list of recorded calls, so calls from the previous case
    // have to go first.
    forget_calls();
    call_member(kBail, kSkater, c.kind, 0x55);
    EXPECT_EQ(field(0x29CC), kTricks + c.script) << c.kind << " at " << c.velocity_x;
    EXPECT_EQ(engine_calls(kExecute), (Calls{{kSkater}}));
    EXPECT_EQ(field(0x29C8), 1u);  // the bail script runs on
    EXPECT_EQ(field(0x2C68), 0u);
    EXPECT_EQ(field(0x2F64), 1u);
    EXPECT_EQ(field(0x2F60), 0x55u);
    EXPECT_EQ(field(0x302C), 5u);
    // ORing the fields gives zero just when both are zero, so one check covers the manual word and
    // the queued script.
    EXPECT_EQ(field(0x2DD4) | field(0x29E0), 0u);
    EXPECT_EQ(half(0x29F4), 100);
    EXPECT_EQ(field(0x30B8), 1u);
    EXPECT_EQ(engine_calls(kSetLocalFlag), Calls{});
  }
}

TEST_F(SkaterBailsTest, AKindPastTheBailTableIsNotedAndChosenBySpeed) {
  // The record has no velocity here, so the fallback by speed ends at entry 1, offset 0x200.
  call_member(kBail, kSkater, 4, 0);  // entry 4 would lie in section 3
  EXPECT_EQ(field(0x29CC), kTricks + 0x200);
  const auto logs = args_of("printf_log");
  ASSERT_EQ(logs.size(), 1u);
  // The log call recorded a guest address, so the text is read back out of guest memory.
  EXPECT_EQ(a.memory.cstring(logs[0].at(0), 128),
            "CBrolk__Bail: bail kind 4 has no bail script; the bail is chosen by speed");
}

TEST_F(SkaterBailsTest, ARemotePlayersBailOutsideTheTagGameSetsTheNetFlagAndStillBails) {
  answer(kIsRemote, 1);
  call_member(kBail, kSkater, 0, 0);
  EXPECT_EQ(engine_calls(kSetLocalFlag), (Calls{{0x100000, 1}}));
  // The bail count is not reset between the two calls: 1 now and 2 after the second proves that
  // both bails went through, flag or no flag.
  EXPECT_EQ(field(0x302C), 1u);
  forget_calls();
  put_u32(kGameMode, 9);
  call_member(kBail, kSkater, 0, 0);
  EXPECT_EQ(engine_calls(kSetLocalFlag), Calls{});
  EXPECT_EQ(field(0x302C), 2u);
}

TEST_F(SkaterBailsTest, TheScoringHalfTellsTheCrowdThePanelAndThePad) {
  // Three whole units in 12-bit fixed point; the crowd call further down receives the plain 3.
  set_vector(kSkater + 0x4C, {3 << 12, 0, 0});
  // Nonzero filler, so that the zeros checked after the call must have been written by it.
  for (const std::uint32_t word : {0x2C88u, 0x2F6Cu, 0x2F70u, 0x2C70u, 0x2C74u}) set(word, 9);
  call_member(kTrickBail, kSkater);
  EXPECT_EQ(engine_calls(kLandedValue), (Calls{{kSkater + 0x168}}));
  EXPECT_EQ(engine_calls(kCrowdBail), (Calls{{3}}));
  EXPECT_EQ(engine_calls(kPanelBail), (Calls{{kSkater}}));
  EXPECT_EQ(engine_calls(kActuatorOn), (Calls{{0, 8, 1, 150}}));
  for (const std::uint32_t word : {0x2C88u, 0x2F6Cu, 0x2F70u, 0x2C70u, 0x2C74u}) EXPECT_EQ(field(word), 0u) << word;
  forget_calls();
  // The landed value decides which crowd call is made. With no value planted the crowd hears of
  // the bail and its speed; with 500 it hears of the trick and its value instead.
  answer(kLandedValue, 500);
  call_member(kTrickBail, kSkater);
  EXPECT_EQ(engine_calls(kCrowdTrick), (Calls{{500}}));
  EXPECT_EQ(engine_calls(kCrowdBail), Calls{});
}

TEST_F(SkaterBailsTest, RumbleNeedsThePadsOptionAndNoReplay) {
  // The pad number is put in front of the three arguments, so 2, 0, 1 arrives at the actuator as
  // 0, 2, 0, 1.
  call_member(kVibrate, kSkater, 2, 0, 1);
  EXPECT_EQ(engine_calls(kActuatorOn), (Calls{{0, 2, 0, 1}}));
  forget_calls();
  put_u32(kGameMode, 7);  // game mode 7 swaps the pad: pad 1's option is off
  put_u32(0x56A854, 1);
  call_member(kVibrate, kSkater, 2, 0, 1);
  EXPECT_EQ(engine_calls(kActuatorOn), Calls{});
  // Option words lie four bytes apart by pad: 0x56A3E0 for pad 0, 0x56A3E4 for pad 1. With this
  // one on, the same call goes through to pad 1.
  put_u32(0x56A3E4, 1);
  call_member(kVibrate, kSkater, 2, 0, 1);
  EXPECT_EQ(engine_calls(kActuatorOn), (Calls{{1, 2, 0, 1}}));
  forget_calls();
  // Both the mode and the pad option still allow rumble here, so the playing video alone is what
  // silences it.
  answer(kVideoPlaying, 1);
  call_member(kVibrate, kSkater, 2, 0, 1);
  EXPECT_EQ(engine_calls(kActuatorOn), Calls{});
}

TEST_F(SkaterBailsTest, AFlipBailsOffItsLandingWindow) {
  struct Case {
    std::uint32_t flipping, landed, angle;
    std::int32_t direction;
    bool bails;
  };
  // A full turn is 4096 and the window is 300 wide. Turning up, the flip must have reached 4096 -
  // 300 = 3796; with a direction of zero or less it must be down to 300. 0x1000 + 301 is 301 one
  // turn further on and bails as well. Without a landed trick the angle does not help: 4000 bails.
  // With no flip running, the landed word alone decides.
  const Case cases[] = {{1, 1, 3795, 1, true},  {1, 1, 3796, 1, false}, {1, 1, 4000, 1, false},
                        {1, 1, 300, 0, false},  {1, 1, 301, 0, true},   {1, 1, 0x1000 + 301, -5, true},
                        {1, 0, 4000, 1, true},  {0, 0, 0, 0, true},     {0, 1, 0, 0, false}};
  for (const Case& c : cases) {
    set(0x2F64, 0);
    set(0x2C68, 1);
    set(0x2C88, c.flipping);
    set(0x2C6C, c.landed);
    set(0x2C8C, c.angle);
    set(0x2C90, static_cast<std::uint32_t>(c.direction));
    // Set again for each case because a bail consumes the kind and leaves zero. Kind 3 selects the
    // script at 0x300.
    set_half(0x29F0, 3);
    set(0x302C, 0);
    set(0x3034, 0);
    call_member(kBailWhenFlipping, kSkater, 0);
    EXPECT_EQ(field(0x302C), c.bails ? 1u : 0u) << c.flipping << " " << c.landed << " " << c.angle;
    EXPECT_EQ(field(0x3034), c.bails ? 1u : 0u);
    if (c.bails) {
      EXPECT_EQ(field(0x29CC), kTricks + 0x300);  // the bail kind's script
      EXPECT_EQ(half(0x29F0), 0);
    }
  }
  set(0x2F64, 1);  // already bailing
  set(0x2C88, 1);
  set(0x2C6C, 0);
  // The last table row left the count at 0x3034 at zero, so a zero here means that no second bail
  // was begun on top of the running one.
  call_member(kBailWhenFlipping, kSkater, 0);
  EXPECT_EQ(field(0x3034), 0u);
  set(0x2F64, 0);
  put_u32(0x56A890, 1);  // cheat 4
  call_member(kBailWhenFlipping, kSkater, 0);
  EXPECT_EQ(field(0x3034), 0u);
}

TEST_F(SkaterBailsTest, TheTimerEndsTheRunOnceTimeIsUpAndNothingHoldsIt) {
  answer(kPauseAgreement, 1);
  struct Case {
    std::uint32_t mode;
    std::int32_t deadline, clock;
    std::uint8_t hold;
    bool ends;
  };
  // Modes 2 and 4 do not end even with the deadline passed. Otherwise the clock must be strictly
  // beyond the deadline: 100 against 100 goes on. While the hold byte is set the clock is not
  // compared, and just a negative deadline ends the run, so 0 at clock 1000 does not.
  const Case cases[] = {{2, -1, 100, 0, false}, {4, -1, 100, 0, false}, {0, 50, 100, 0, true},
                        {0, 150, 100, 0, false}, {0, 100, 100, 0, false}, {0, -1, 0, 1, true},
                        {0, 0, 1000, 1, false}};
  for (const Case& c : cases) {
    put_u32(kGameMode, c.mode);
    set(0x2CC8, static_cast<std::uint32_t>(c.deadline));
    put_u32(kClock, static_cast<std::uint32_t>(c.clock));
    a.put<std::uint8_t>(0x29DA3A4, c.hold);
    forget_calls();
    call_member(kHandleTimer, kSkater);
    EXPECT_EQ(engine_calls(kLevelEvent).size(), c.ends ? 1u : 0u) << c.mode << " " << c.deadline << " " << int(c.hold);
  }
  a.put<std::uint8_t>(0x29DA3A4, 0);
  put_u32(kGameMode, 0);
  set(0x2CC8, 150);
  a.put<std::uint8_t>(0x6A3B21, 1);  // a network game whose remote flag ends the run early
  put_u32(0x6A18BC, 0x80000);
  forget_calls();
  call_member(kHandleTimer, kSkater);
  EXPECT_EQ(engine_calls(kLevelEvent).size(), 1u);
  // 0x100 is nonzero as a word but its low byte is zero, so it counts as a refusal and the event
  // is not started.
  answer(kPauseAgreement, 0x100);  // only the low byte of the agreement counts
  forget_calls();
  call_member(kHandleTimer, kSkater);
  EXPECT_EQ(engine_calls(kLevelEvent).size(), 0u);
  answer(kPauseAgreement, 1);
  put_u32(0x568658, 1);  // the end event is busy
  forget_calls();
  call_member(kHandleTimer, kSkater);
  // The busy word is tested before the agreement is asked for, so not even that call is made.
  EXPECT_EQ(engine_calls(kPauseAgreement).size(), 0u);
  put_u32(0x568658, 0);
  // No forget_calls follows from here until the tag game step, so the counts below cover the short
  // run and the competition run together: the short run adds no level event, the competition run
  // adds one.
  put_u32(0x56A89C, 1);  // a short run: the end request instead
  call_member(kHandleTimer, kSkater);
  EXPECT_EQ(u32(0x56A8D0), 8u);
  EXPECT_EQ(engine_calls(kLevelEvent).size(), 0u);
  put_u32(0x56A89C, 0);
  put_u32(kGameMode, 1);  // a competition level plays sound 160 first
  put_u32(0x56A898, 2);
  // Level records are 428 bytes long, and this byte marks level 2, the number just stored, as a
  // competition.
  a.put<std::uint8_t>(0x53C240 + 428 * 2, 1);
  call_member(kHandleTimer, kSkater);
  EXPECT_EQ(engine_calls(kSfxPlay), (Calls{{160, 0x2000, 0}}));
  EXPECT_EQ(engine_calls(kLevelEvent).size(), 1u);
  put_u32(kGameMode, 9);  // the tag game waits for the other skater to stop
  constexpr std::uint32_t kOther = 0x380000;
  put_u32(0x56DB5C, kOther);
  // Offset 0x30B8 is the state word, read here from the other skater's record. State 1 there holds
  // back the end of this run.
  put_u32(kOther + 0x30B8, 1);
  forget_calls();
  call_member(kHandleTimer, kSkater);
  EXPECT_EQ(engine_calls(kLevelEvent).size(), 0u);
}

TEST_F(SkaterBailsTest, FlipTurnsCountEachCrossingOfBitTwelve) {
  // At a frame step of 256 the speed is added whole: 512 a call, so seven calls reach 3584 and the
  // eighth reaches 4096, where bit 12 changes and the last turn is used up.
  put_u32(kFrameStep, 256);
  set(0x2C88, 1);
  set(0x2C8C, 0);
  set(0x2C90, 512);
  for (int frame = 0; frame < 7; ++frame) call_member(kHandleFlips, kSkater);
  EXPECT_EQ(field(0x2C88), 1u);
  EXPECT_EQ(field(0x2C8C), 3584u);
  call_member(kHandleFlips, kSkater);
  EXPECT_EQ(field(0x2C88) | field(0x2C8C) | field(0x2C90), 0u);
  set(0x2C88, 2);
  set(0x2C90, static_cast<std::uint32_t>(-512));
  call_member(kHandleFlips, kSkater);  // 0 to -512 crosses at once
  EXPECT_EQ(field(0x2C88), 1u);
  // Going down, the first step already set bit 12, since -512 is all ones above its low bits.
  // Seven more calls reach -4096, where the bit is still set; the next gives -4608, where it is
  // clear, and that change takes the last turn.
  for (int frame = 0; frame < 7; ++frame) call_member(kHandleFlips, kSkater);
  EXPECT_EQ(field(0x2C88), 1u);
  call_member(kHandleFlips, kSkater);
  EXPECT_EQ(field(0x2C88) | field(0x2C8C) | field(0x2C90), 0u);
  call_member(kHandleFlips, kSkater);  // no turns left: nothing moves
  EXPECT_EQ(field(0x2C8C), 0u);
}

TEST_F(SkaterBailsTest, AManualStartedByTheQueuedScriptSetsUpTheBalanceFromStatNine) {
  // Switches engine results to the scripted queue, so the value pushed for each case becomes the
  // manual that the script reports.
  replay();
  put_u32(0x56B7F4, 5);  // the stat override: stat 9 = 50 (a scripted run answers no career record)
  struct Case {
    std::int32_t manual, angle, push, speed_out, angle_out;
  };
  // The kind of manual sets the sign, not the old angle. Kind 1 with -100 and a push of 20 gives
  // 100 + 20 = 120; kind 2 with 100 and a push of 5 gives -(100 + 5) = -105. The speed of 13 takes
  // the same sign.
  const Case cases[] = {{1, 0, 0, 13, 0}, {1, -100, 20, 13, 120}, {2, 100, 5, -13, -105}};
  for (const Case& c : cases) {
    a.services.scripted["engine_004be450"].push_back(c.manual);
    set(0x29E0, kScript);
    set(0x2DD4, 0);
    set(0x2F18, 0);
    set(0x2F14, static_cast<std::uint32_t>(c.angle));
    set(0x2F24, static_cast<std::uint32_t>(c.push));
    set(0x2F10, 9);
    set(0x306C, 4);
    set(0x2BD8, 3);
    // A position with three different components shows that the copy at 0x2F04 keeps their order.
    set_vector(kSkater + 8, {1, 2, 3});
    call_member(kMaybeManual, kSkater, 40, 1);
    EXPECT_EQ(ifield(0x2DD4), c.manual);
    EXPECT_EQ(ifield(0x2F18), c.speed_out) << c.manual << " " << c.angle;
    EXPECT_EQ(ifield(0x2F14), c.angle_out);
    EXPECT_EQ(field(0x29CC), kScript);
    EXPECT_EQ(field(0x29E8), 1u);
    EXPECT_EQ(field(0x2DFC), 20u);
    EXPECT_EQ(field(0x29E0) | field(0x2BD8) | field(0x306C) | field(0x2F10), 0u);
    EXPECT_EQ(vector(kSkater + 0x2F04), (std::array<std::int32_t, 3>{1, 2, 3}));
  }
  // Stat 9 of -33 (-40 and a temporary boost of 24 x 30 / 100) leaves the
  // balance speed without a divisor.
  put_u32(0x56B7F4, static_cast<std::uint32_t>(-4));
  put_u32(0x5368AC + 4 * 9, 24);
  set(0x2F70, 4096);
  set(0x2DD4, 0);
  set(0x29E0, kScript);
  // The division is part of setting up the balance, so the script has to report a manual for the
  // fault to be reached.
  a.services.scripted["engine_004be450"].push_back(1);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().maybe_manual(kSkater, 0, 0); }),
            "division fault in CBrolk__MaybeManual");
}

TEST_F(SkaterBailsTest, AManualIsNotEnteredWhileGatedOrWhenTheScriptEntersNone) {
  set(0x2F18, 77);
  set(0x29E0, kScript);
  // The queued script is consumed even though no manual follows, while the balance speed keeps its
  // 77.
  call_member(kMaybeManual, kSkater, 0, 0);  // live: a plain call, which leaves no manual
  EXPECT_EQ(engine_calls(kExecute), (Calls{{kSkater}}));
  EXPECT_EQ(field(0x2F18), 77u);
  EXPECT_EQ(field(0x29E0), 0u);
  // One gate per row: a bail in progress, animation 130, a manual already running, and state 2.
  const std::uint32_t gates[][2] = {{0x2F64, 1}, {0xF6, 130}, {0x2DD4, 1}, {0x30B8, 2}};
  for (const auto& gate : gates) {
    set(0x2F64, 0);
    set(0xF6, 0);
    set(0x2DD4, 0);
    set(0x30B8, 0);
    set(gate[0], gate[1]);
    set(0x29E0, kScript);
    forget_calls();
    call_member(kMaybeManual, kSkater, 0, 1);
    // A closed gate leaves the script queued, so a later call can still start it; contrast the
    // call above, which ran it and cleared the word.
    EXPECT_EQ(field(0x29E0), kScript) << std::hex << gate[0];
    EXPECT_TRUE(engine_calls(kExecute).empty());
  }
}

TEST_F(SkaterBailsTest, LeavingARailStartsThePendingExitScriptOrTheExitAnimation) {
  set(0x30B8, 4);
  set(0x2E90, 1);
  set(0x29D4, 5);
  // With nothing pending at 0x29D0 the exit animation 14 starts and no script is left running.
  call_member(kLeaveRail, kSkater);
  EXPECT_EQ(engine_calls(kAnimationStart), (Calls{{kSkater, 14, 0, kNone, kNone}}));
  EXPECT_EQ(engine_calls(kSfxPlay), (Calls{{6, 0x2000, 0}}));
  EXPECT_EQ(field(0x30B8), 1u);
  EXPECT_EQ(field(0x29C8) | field(0x2E90) | field(0x29D4) | field(0x2C68), 0u);
  EXPECT_EQ(field(0x2EC0), 5u);
  EXPECT_EQ(field(0x2EC4), 15u);
  EXPECT_EQ(field(0x2DDC), 1u);
  forget_calls();
  set(0x29D0, kScript);
  // A pending exit script takes the animation's place: it moves from 0x29D0 to the current script
  // word and the pending word is cleared, so it starts once.
  call_member(kLeaveRail, kSkater);
  EXPECT_EQ(field(0x29CC), kScript);
  EXPECT_EQ(field(0x29D0), 0u);
  EXPECT_EQ(field(0x29C8), 1u);
  EXPECT_TRUE(engine_calls(kAnimationStart).empty());
}

TEST_F(SkaterBailsTest, TheGrindOffSoundFollowsTheRailSurface) {
  struct Case {
    std::uint32_t surface, variant, sound;
  };
  // Surface 1 is the one whose sound is shown to depend on the variant word. Variant 0 still makes
  // the play call, with -1 as the sound.
  const Case cases[] = {{0, 0, 6}, {1, 0, kNone}, {1, 1, 16}, {2, 0, 198}, {3, 0, 16}};
  for (const Case& c : cases) {
    set(0x2E8C, c.surface);
    set(0x2C0C, c.variant);
    forget_calls();
    call_member(kGrindOffSound, kSkater);
    EXPECT_EQ(engine_calls(kSfxPlay), (Calls{{c.sound, 0x2000, 0}})) << c.surface;
  }
  set(0x2E8C, 4);
  forget_calls();
  call_member(kGrindOffSound, kSkater);
  EXPECT_TRUE(engine_calls(kSfxPlay).empty());
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536D00});
}

TEST_F(SkaterBailsTest, AScriptStartResetsThePerScriptWords) {
  // Fills 0x29C0 up to and including 0x29F0 with a recognisable pattern, so a word that the start
  // leaves alone can be told from one it clears.
  for (std::uint32_t word = 0x29C0; word < 0x29F4; word += 4) set(word, 0xEEEEEEEE);
  for (const std::uint32_t word : {0x2C68u, 0x2C6Cu, 0x2F58u, 0x2F54u, 0x2E2Cu, 0x3210u, 0x108u}) set(word, 0xEE);
  call_member(kStartGrindTrick, kSkater, 2);
  EXPECT_EQ(field(0x29CC), kTricks + 0x123);
  EXPECT_EQ(field(0x2C68), 1u);
  EXPECT_EQ(field(0x29C8), 1u);
  // Decimal 123, not the 0x123 of the script offset.
  EXPECT_EQ(half(0x29C0), 123);
  EXPECT_EQ(field(0x29C4), 0x536BC0u);
  EXPECT_EQ(field(0x108), 0x10000u);
  for (const std::uint32_t word : {0x2C6Cu, 0x2F58u, 0x2F54u, 0x29D8u, 0x29D0u, 0x29D4u, 0x2E2Cu, 0x29E0u, 0x3210u}) {
    EXPECT_EQ(field(word), 0u) << std::hex << word;
  }
  EXPECT_EQ(field(0x29F0), 0u);  // both 16-bit bail kinds
  // Still the filler: the start resets chosen words and does not clear the block as a whole.
  EXPECT_EQ(field(0x29DC), 0xEEEEEEEEu);
  EXPECT_TRUE(assertions().empty());
  // Trick 2 passed without a report; 208 is outside the accepted range.
  call_member(kStartGrindTrick, kSkater, 208);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536BC8});
}

TEST_F(SkaterBailsTest, PressQueriesSearchTheHistoryBackwardsFromTheWriteIndex) {
  set(0x2B14, 0);  // the search starts at entry 31 and ends after entry 1
  press(0, 9, 1, 500);   // the write index itself: never examined
  press(31, 9, 1, 300);
  press(30, 9, 0, 290);  // a release never counts
  press(5, 4, 1, 200);
  press(1, 9, 1, 100);
  EXPECT_EQ(static_cast<std::int32_t>(call_member(kPressTime, kSkater, 9, 0)), 300);
  // The last argument is how many matching presses to skip. Skipping one passes over 300 and finds
  // 100; skipping two runs out of entries and gives -1, since the 500 at the write index is not
  // looked at.
  EXPECT_EQ(static_cast<std::int32_t>(call_member(kPressTime, kSkater, 9, 1)), 100);
  EXPECT_EQ(static_cast<std::int32_t>(call_member(kPressTime, kSkater, 9, 2)), -1);
  EXPECT_EQ(static_cast<std::int32_t>(call_member(kPressTime, kSkater, 4, 0)), 200);
  EXPECT_TRUE(assertions().empty());
  // Code 17 is refused with a report and gives the same -1 as a press that was not found.
  EXPECT_EQ(static_cast<std::int32_t>(call_member(kPressTime, kSkater, 17, 0)), -1);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536BE0});

  // Together: only in the tick of one of the presses, the other inside the window.
  struct Case {
    std::int32_t now, window;
    std::uint32_t together, recent;
  };
  // Code 9 was pressed at 300 and code 4 at 200, and the window is strict: 300 - 200 = 100 fits
  // 101 but not 100. At 301 neither press belongs to the current tick, so just the looser query
  // accepts. At 200 the press of 4 is current and the later one still counts.
  const Case cases[] = {{300, 101, 1, 1}, {300, 100, 0, 0}, {301, 200, 0, 1}, {200, 101, 1, 1}};
  for (const Case& c : cases) {
    put_u32(kClock, static_cast<std::uint32_t>(c.now));
    EXPECT_EQ(call_member(kPressedTogether, kSkater, 9, 4, c.window), c.together) << c.now << " " << c.window;
    EXPECT_EQ(call_member(kBothRecent, kSkater, 9, 4, c.window), c.recent) << c.now << " " << c.window;
  }
  // The clock is still 200, so taking -1 for a time would give an age of 201, well inside this
  // window. Not found has to be handled apart from the times.
  EXPECT_EQ(call_member(kBothRecent, kSkater, 9, 3, 100000), 0u);  // no press of 3
}

}  // namespace
}  // namespace plankrun::testing

// The skater world object's per-frame update, water contact and ground probe,
// called by retail address: what each state of the update runs and in which
// order, the probe rule, the sound latches, the water line, the splash ring
// and the probe's thresholds and ground light.

#include <gtest/gtest.h>

#include <algorithm>

#include "kitdll/natives/x87_control.h"
#include "runtime/options/frame_pacing.h"
#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Drives the update, the water handler and the ground probe by address against a laid-out arena,
// then checks both the memory they leave and the log of calls they make. In the update tests the
// water handler and the probe are themselves only logged calls: none of the probe's own engine
// calls show up in the normal frame's list. Their behaviour is therefore tested separately,
// through SkaterWater and GroundProbe, which call them directly.
constexpr std::uint32_t kUpdate = 0x46DD60;
constexpr std::uint32_t kHandleWater = 0x46E080;
constexpr std::uint32_t kProbeGround = 0x46D7A0;

constexpr std::uint32_t kSkater = 0x300000;
constexpr std::uint32_t kPowerup = 0x340000;
constexpr std::uint32_t kColourBlock = 0x330000;
constexpr std::uint32_t kPause = 0x561C04;
constexpr std::uint32_t kClock = 0x5685F4;
constexpr std::uint32_t kUpdating = 0x56A958;
constexpr std::uint32_t kPlayer1 = 0x56A858;
// The first word is the stream's mode, 1 for recording and 2 for playback in these tests; the word
// at +4 points to its buffer.
constexpr std::uint32_t kStream1 = 0x56E5D8;
constexpr std::uint32_t kFrameStep = 0x56A940;
constexpr std::uint32_t kPlayerCount = 0x533F3C;
// The level for the first skater. The one for the second follows four bytes later, at 0x533F94.
constexpr std::uint32_t kWater = 0x533F90;
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kFrameCounter = 0x56A8D4;
// The probe's line record, at a fixed address in scratch memory. The tests write hit fields here
// before the probe and read the line's end points back after it.
constexpr std::uint32_t kLine = 0x7FF00D00;

// From here on the addresses are engine services. The tests look up their logged calls, and set
// their answers, under engine_call(address).
constexpr std::uint32_t kRemote = 0x4DE010;
constexpr std::uint32_t kIntro = 0x4113E0;
constexpr std::uint32_t kPlayback = 0x4CD750;
constexpr std::uint32_t kWriteFrame = 0x4CC0E0;
constexpr std::uint32_t kTempTransform = 0x48EC00;
constexpr std::uint32_t kRestorePose = 0x48F590;
constexpr std::uint32_t kInputPrep = 0x46D6E0;
constexpr std::uint32_t kPhysics = 0x49E680;
constexpr std::uint32_t kNetStep = 0x4DE6D0;
constexpr std::uint32_t kNetContact = 0x4DE790;
constexpr std::uint32_t kLineToSphere = 0x464200;
constexpr std::uint32_t kEmptyHook1 = 0x46D790;
constexpr std::uint32_t kTakeEffect = 0x4A86F0;
constexpr std::uint32_t kTakeoffSound = 0x49A1B0;
constexpr std::uint32_t kLandingSound = 0x49A1E0;
constexpr std::uint32_t kPlaySound = 0x4AD620;
constexpr std::uint32_t kBitNew = 0x403D30;
constexpr std::uint32_t kExpConstruct = 0x448990;
constexpr std::uint32_t kFru = 0x49C7D0;
constexpr std::uint32_t kInitQuery = 0x4624D0;
constexpr std::uint32_t kZoneQuery = 0x466090;

// Lays out the smallest world in which an update runs: one player, whose skater heads the list,
// and a stream with a buffer. The frame pacing is a global outside the arena, so it is saved and
// put back here; otherwise a test that turns on sub-ticks would change the tests after it.
class SkaterWorld : public WorldArena {
 protected:
  SkaterWorld() {
    put_u32(kPlayer1, kSkater);
    put_u32(kStream1 + 4, 0x350000);  // a replay buffer
    put_u32(kSkaterList, kSkater);
    put_u32(kPlayerCount, 1);
    saved_pacing_ = runtime::framepacing::pacing();
  }
  ~SkaterWorld() override { runtime::framepacing::pacing() = saved_pacing_; }

  // Answers the service `name` with `values` in turn, then with the last one.
  void queue(const std::string& name, std::vector<std::uint32_t> values) {
    queued_[name] = std::move(values);
    // Installs the arena's one call hook, so a test that sets its own hook and also uses queue
    // keeps only the later of the two. The last value is never removed: {0, 1024, 2, 5} answers 0,
    // 1024, 2, 5, 5 and so on. An empty list leaves the existing answer alone.
    a.host.during = [this](const SeenCall& call) {
      auto found = queued_.find(call.name);
      if (found == queued_.end() || found->second.empty()) return;
      a.host.answers[call.name] = found->second.front();
      if (found->second.size() > 1) found->second.erase(found->second.begin());
    };
  }

  void update() { call_this(kUpdate, kSkater); }
  // Keeps only the names that begin with "engine_", in call order, so services logged under plain
  // names such as "rnd" do not disturb the exact sequences compared below.
  std::vector<std::string> engine_calls() const {
    std::vector<std::string> names;
    for (const std::string& name : call_names()) {
      if (name.rfind("engine_", 0) == 0) names.push_back(name);
    }
    return names;
  }
  bool called(std::uint32_t address) const {
    const auto names = call_names();
    return std::find(names.begin(), names.end(), engine_call(address)) != names.end();
  }

  runtime::framepacing::PacingRecord saved_pacing_{};
  std::map<std::string, std::vector<std::uint32_t>> queued_;
};

TEST_F(SkaterWorld, RowsCarryTheirRetailShape) {
  expect_native_rows({{0x46DD60, "Skater_Update", 2, 0},
                      {0x46E080, "CBrolk__HandleWater", 2, 0},
                      {0x46D7A0, "Skater_ProbeGround", 2, 0}});
}

TEST_F(SkaterWorld, APausedGameChangesNothing) {
  // Each word repeats the low byte of its own offset, so a stray write or a shifted copy in the
  // record would nearly always change the bytes.
  for (std::uint32_t i = 0; i < 0x3538; i += 4) put_u32(kSkater + i, 0x01010101u * (i & 0xFF));
  const std::string before = a.bytes(kSkater, 0x3538);
  put_u32(kPause, 1);
  put_u32(kUpdating, 0x1234);
  update();
  EXPECT_EQ(a.bytes(kSkater, 0x3538), before);
  EXPECT_EQ(u8(0x6A3D19), 0u);
  // The old value survives, so the pause check comes before the update marks the skater as the one
  // being updated.
  EXPECT_EQ(u32(kUpdating), 0x1234u);
  EXPECT_TRUE(call_names().empty());
}

TEST_F(SkaterWorld, ACompetitionIntroHoldsTheRunEndAndRunsNothingElse) {
  // 0x100 has a zero low byte and so counts as "no intro", which is why physics runs in this first
  // update. Testing the whole word would wrongly hold the skater.
  a.host.answers[engine_call(kIntro)] = 0x100;  // only the low byte counts
  put_u32(kClock, 1000);
  update();
  EXPECT_TRUE(called(kPhysics));
  a.host.answers[engine_call(kIntro)] = 1;
  put_u32(kUpdating, 0x1234);
  forget_calls();
  update();
  // The run end is pushed to the clock plus 3630: 1000 + 3630 = 4630.
  EXPECT_EQ(a.get<std::int32_t>(kSkater + 0x2CC8), 4630);
  EXPECT_EQ(u32(kUpdating), 0x1234u);
  EXPECT_EQ(engine_calls(), (std::vector<std::string>{engine_call(kRemote), engine_call(kIntro)}));
}

TEST_F(SkaterWorld, PlaybackOnlyPlaysTheReplayAfterTheScale) {
  a.put<std::uint8_t>(kSkater + 0x1F, 3);
  // The 3 stored at +0x1F picks the fourth 68-byte entry of this table, and byte 63 of that entry
  // selects the scale 0xB54 checked below.
  a.put<std::uint8_t>(0x56D428 + 68 * 3 + 63, 1);
  put_u32(kStream1, 2);
  std::uint32_t updating_during_playback = 0;
  // The marker is back to 0 when the update returns, so it has to be sampled from inside the
  // playback call.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == engine_call(kPlayback)) updating_during_playback = u32(kUpdating);
  };
  update();
  EXPECT_EQ(a.i16s(kSkater + 0x28, 3), (std::vector<int>{0xB54, 0xB54, 0xB54}));
  EXPECT_EQ(updating_during_playback, kSkater);
  EXPECT_EQ(u32(kUpdating), 0u);
  EXPECT_EQ(engine_calls(),
            (std::vector<std::string>{engine_call(kRemote), engine_call(kIntro), engine_call(kPlayback)}));
  EXPECT_EQ(u32(kSkater + 0x24), 0u) << "the colour word is left";
}

TEST_F(SkaterWorld, ANormalFrameRunsTheWorldWorkInOrder) {
  put_u32(kStream1, 1);  // recording
  // Recording without a buffer raises the one assertion expected below, yet the update carries on
  // and still writes the frame.
  put_u32(kStream1 + 4, 0);
  a.put<std::uint8_t>(kSkater + 0x305C, 5);
  // The highest 16-bit value: out of contact the counter steps up and wraps to 0.
  a.put<std::uint16_t>(kSkater + 0x31EC, 0xFFFF);
  a.put<std::int16_t>(kSkater + 0xB4, -3);
  put_u32(kClock, 100);
  put_u32(kSkater + 0x2E30, 89);  // 11 frames old: cleared
  put_u32(kSkater + 0x2E34, 90);  // 10: kept
  put_u32(kSkater + 0x3080, 1000);  // far from the last probe
  update();
  const std::vector<std::string> expected{
      engine_call(kRemote),      engine_call(kIntro),        engine_call(kIntro),       engine_call(kTempTransform),
      engine_call(kWriteFrame),  engine_call(kRestorePose),  engine_call(kInputPrep),   engine_call(kRemote),
      engine_call(kPhysics),     engine_call(kHandleWater),  engine_call(kLineToSphere), engine_call(kLineToSphere),
      engine_call(kProbeGround)};
  EXPECT_EQ(engine_calls(), expected);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x534868}));
  EXPECT_EQ(u32(0x568638), 0x778u);
  // The explicit length of 14 takes in the terminating zero after the 13 characters of the name.
  EXPECT_EQ(a.bytes(0x56881C, 14), std::string("game\\mech.cpp\0", 14));
  EXPECT_EQ(u32(kSkater + 0x24), 0x404040u);
  EXPECT_EQ(u16(kSkater + 0x31EC), 0u);
  EXPECT_EQ(u8(kSkater + 0x305C), 4u);
  EXPECT_EQ(a.i16(kSkater + 0xB4), 0);
  EXPECT_EQ(u32(kSkater + 0x2E30), 0u);
  EXPECT_EQ(u32(kSkater + 0x2E34), 90u);
  EXPECT_EQ(u32(kUpdating), 0u);
  const auto sphere = args_of(engine_call(kLineToSphere));
  ASSERT_EQ(sphere.size(), 2u);
  // The sweep runs between the points at +0xBC and +8 of the skater. The third argument is a fixed
  // scratch address, so a change in how the update lays out its locals breaks this line.
  EXPECT_EQ(sphere[0], (std::vector<std::uint32_t>{kSkater + 0xBC, kSkater + 8, 0x7FF014E0, 0, 0, 0x1000}));

  // In contact the counter goes back to 0; out of it, it counts.
  a.put<std::uint8_t>(kSkater + 0xB2, 2);
  update();
  EXPECT_EQ(u16(kSkater + 0x31EC), 0u);
}

TEST_F(SkaterWorld, SubTicksWriteNoFrameAndLeaveTheCountdown) {
  runtime::framepacing::pacing().sub_ticks = true;
  put_u32(kStream1, 1);
  a.put<std::uint8_t>(kSkater + 0x305C, 5);
  // A step of 0 is a sub-tick with no whole frame: nothing is recorded and the countdown stays at
  // 5. The step of 2 below takes off both frames at once, 5 to 3, so the countdown keeps pace with
  // frames and not with updates.
  put_u32(kFrameStep, 0);
  update();
  EXPECT_FALSE(called(kWriteFrame));
  EXPECT_EQ(u8(kSkater + 0x305C), 5u);
  put_u32(kFrameStep, 2);
  update();
  EXPECT_TRUE(called(kWriteFrame));
  EXPECT_EQ(u8(kSkater + 0x305C), 3u);
}

TEST_F(SkaterWorld, ARemoteSkaterIsNotStepped) {
  // The low byte of 0x201 is 1, so the skater counts as remote. The flag byte at 0x6A3D19 follows,
  // and the net step runs in place of physics.
  a.host.answers[engine_call(kRemote)] = 0x201;
  update();
  EXPECT_EQ(u8(0x6A3D19), 1u);
  EXPECT_TRUE(called(kNetStep));
  EXPECT_FALSE(called(kPhysics));
}

TEST_F(SkaterWorld, PathContactsReachTheBaddyHookAndAnUntakenPowerup) {
  // Both sphere queries of one update return the same object. The hook and the pickup still run
  // once each, with their two arguments in opposite order, while the net contact runs twice.
  a.host.answers[engine_call(kLineToSphere)] = kPowerup;
  // -1 marks a powerup that nobody has taken; with 0, as set further down, the effect must not run
  // again.
  a.put<std::int16_t>(kPowerup + 0xF0, -1);
  update();
  EXPECT_EQ(args_of(engine_call(kEmptyHook1)), (std::vector<std::vector<std::uint32_t>>{{kSkater, kPowerup}}));
  EXPECT_EQ(args_of(engine_call(kTakeEffect)), (std::vector<std::vector<std::uint32_t>>{{kPowerup, kSkater}}));
  EXPECT_EQ(args_of(engine_call(kNetContact)).size(), 2u);
  forget_calls();
  a.put<std::int16_t>(kPowerup + 0xF0, 0);  // already taken
  update();
  EXPECT_TRUE(args_of(engine_call(kTakeEffect)).empty());
}

TEST_F(SkaterWorld, TheGroundIsProbedOnlyWhenTheSkaterMovedOrLeftTheGround) {
  struct Case {
    std::uint32_t state;
    std::int32_t y, last;
    bool probed;
  };
  // The limit is a height change of more than 64 either way: 100 against 36 or 164 differs by
  // exactly 64 and is skipped, while 35 differs by 65 and is probed. State 1 probes even when the
  // height has not changed.
  for (const Case& c : {Case{0, 100, 36, false}, Case{0, 100, 164, false}, Case{0, 100, 35, true},
                        Case{0, -100, 100, true}, Case{1, 100, 100, true}}) {
    forget_calls();
    put_u32(kSkater + 0x30B8, c.state);
    a.put_i32s(kSkater + 8, {7, c.y, 9});
    a.put_i32s(kSkater + 0x90, {0, 0, 0});
    put_u32(kSkater + 0x3080, static_cast<std::uint32_t>(c.last));
    update();
    EXPECT_EQ(called(kProbeGround), c.probed) << c.state << " " << c.y << " " << c.last;
    if (c.probed) {
      EXPECT_EQ(a.get<std::int32_t>(kSkater + 0x3080), c.y);
    } else {
      // Without a probe the shadow anchor still follows the skater's x and z, but its height stays
      // as the last probe left it, here the 0 laid above.
      EXPECT_EQ(a.i32s(kSkater + 0x90, 3), (std::vector<int>{7, 0, 9}));
    }
  }
}

TEST_F(SkaterWorld, EachSoundLatchPlaysOnce) {
  put_u32(kSkater + 0x30B0, 6);
  struct Case {
    std::uint32_t animation;
    int frame;
    std::uint32_t sound;
  };
  for (const Case& c : {Case{0x5D, 16, kTakeoffSound}, Case{0x5E, 16, kLandingSound}}) {
    a.put<std::uint16_t>(kSkater + 0xF6, static_cast<std::uint16_t>(c.animation));
    // Frame 15 must stay silent. Frame 16 is then updated twice, and the latch lets the sound
    // through only the first time.
    a.put<std::int16_t>(kSkater + 0xF4, static_cast<std::int16_t>(c.frame - 1));
    forget_calls();
    update();
    EXPECT_TRUE(args_of(engine_call(c.sound)).empty());
    a.put<std::int16_t>(kSkater + 0xF4, static_cast<std::int16_t>(c.frame));
    update();
    update();
    EXPECT_EQ(args_of(engine_call(c.sound)), (std::vector<std::vector<std::uint32_t>>{{6}}));
  }
  EXPECT_EQ(u32(kSkater + 0x320C), 1u);
  EXPECT_EQ(u32(kSkater + 0x3208), 1u);
}

// Heights grow downwards, so a larger y is deeper. The skater is wet once y is greater than the
// level minus 0x19000, that is above 0x1E7000 for this level. Bit 8 of the halfword at +4
// remembers the state, and the splash plays only when it turns on.
class SkaterWater : public SkaterWorld {
 protected:
  static constexpr std::int32_t kLevel = 0x200000;
  SkaterWater() { a.put<std::int32_t>(kWater, kLevel); }
  void at_height(std::int32_t y) { a.put<std::int32_t>(kSkater + 0xC, y); }
  void water() { call_this(kHandleWater, kSkater); }
  std::size_t splashes() const { return args_of(engine_call(kPlaySound)).size(); }
  bool wet() const { return (u16(kSkater + 4) & 8) != 0; }
};

TEST_F(SkaterWater, TheSplashSoundPlaysOncePerEntry) {
  // Rings come on counter values divisible by 4, so 1 keeps them out of this test.
  put_u32(kFrameCounter, 1);  // no ring
  at_height(kLevel - 0x19000);
  // The wet bit starts set, so the first call has to clear it and not merely leave it off.
  a.put<std::uint16_t>(kSkater + 4, 8);
  water();
  EXPECT_FALSE(wet()) << "exactly at the line is out of the water";
  at_height(kLevel - 0x18FFF);
  water();
  water();
  EXPECT_TRUE(wet());
  EXPECT_EQ(args_of(engine_call(kPlaySound)), (std::vector<std::vector<std::uint32_t>>{{43, 0x2000, 0}}));
  at_height(0);
  water();
  at_height(kLevel);
  water();
  EXPECT_EQ(splashes(), 2u);

  // The second skater reads the other water level; two-player games have none.
  put_u32(kSkaterList, 0x390000);
  a.put<std::int32_t>(0x533F94, 0x7FFFFFFF);
  water();
  EXPECT_FALSE(wet());
  put_u32(kPlayerCount, 2);
  // Level 0 would put the skater deep under water, so only the player count can be keeping it dry.
  a.put<std::int32_t>(0x533F94, 0);
  water();
  EXPECT_FALSE(wet());
  EXPECT_EQ(splashes(), 2u);
}

TEST_F(SkaterWater, ASplashRingEveryFourthFrameAtTheCallersPrecision) {
  put_u32(kFrameCounter, 8);
  a.put_i32s(kSkater + 8, {0x1000, kLevel, 0x2000});
  // The order of the values matters, as the handler draws them in just this order. A change in the
  // draw order would swap the radius, angle, count and size.
  queue("rnd", {0, 1024, 2, 5});  // radius 16, a quarter turn, count 6, size 45
  a.host.answers[engine_call(kBitNew)] = 0x360000;
  const std::uint16_t own = kitdll::read_x87_control();
  // Bits 8 and 9 of the x87 control word choose the precision, and 00 means single. The test's own
  // word is put back straight after the call, so the comparisons below run in the usual mode.
  kitdll::load_x87_control(0x007F);  // a single-precision caller: sin rounds up to 1
  water();
  kitdll::load_x87_control(own);
  EXPECT_EQ(args_of(engine_call(kBitNew)), (std::vector<std::vector<std::uint32_t>>{{0x68}}));
  EXPECT_EQ(args_of(engine_call(kExpConstruct)),
            (std::vector<std::vector<std::uint32_t>>{{0x360000, 0x7FF01460, 45, 0xDD, 0xEE, 0xFF, 0x0C, 6}}));
  // The offset is the radius times the sine in 4096ths: 16 * 4096 = 65536 on x. The cosine of a
  // quarter turn comes to 0, which leaves z at 0x2000.
  EXPECT_EQ(a.i32s(0x7FF01460, 3), (std::vector<int>{0x1000 + 16 * 4096, kLevel, 0x2000}));

  // At double precision the same quarter turn's sine stays below 1.
  forget_calls();
  queue("rnd", {0, 1024, 2, 5});
  water();
  // Here the sine is cut to 4095 before the radius multiplies it, so x ends 16 units short of the
  // single-precision result.
  EXPECT_EQ(a.i32s(0x7FF01460, 3), (std::vector<int>{0x1000 + 16 * 4095, kLevel, 0x2000}));

  // No ring on other frames, on a sub-tick without a frame, or without a bit.
  for (int variant = 0; variant < 3; ++variant) {
    forget_calls();
    // 12 is divisible by 4, so variants 1 and 2 get past the frame rule and each tests its own
    // reason for having no ring.
    put_u32(kFrameCounter, variant == 0 ? 9 : 12);
    runtime::framepacing::pacing().sub_ticks = variant == 1;
    put_u32(kFrameStep, 0);
    a.host.answers[engine_call(kBitNew)] = variant == 2 ? 0 : 0x360000;
    water();
    EXPECT_TRUE(args_of(engine_call(kExpConstruct)).empty()) << variant;
  }
}

class GroundProbe : public SkaterWorld {
 protected:
  GroundProbe() {
    put_u32(kSkater + 0xE4, kColourBlock);
    a.put_i32s(kSkater + 8, {0x5000, 0x6000, 0x7000});
  }
  // Writes the hit into the line record before the probe runs. The logged zone query leaves the
  // record as it is, so the probe reads these fields as if the query had found them. The hit stays
  // until the next lay_hit.
  void lay_hit(std::uint32_t body, int normal_y, std::int32_t distance = 0) {
    put_u32(kLine + 0x68, body);
    a.put_i32s(kLine + 0x6C, {11, 22, 33});
    a.put_i16s(kLine + 0x78, {100, normal_y, 300});
    a.put<std::int32_t>(kLine + 0x40, distance);
  }
  void probe() { call_this(kProbeGround, kSkater); }
};

TEST_F(GroundProbe, TheLineGoesStraightDownAndAcceptedHitsPlaceTheShadow) {
  lay_hit(0x370000, -1001);
  a.put<std::uint8_t>(kSkater + 0xDC, 0);
  probe();
  EXPECT_EQ(engine_calls(), (std::vector<std::string>{engine_call(kFru), engine_call(kInitQuery),
                                                      engine_call(kZoneQuery)}));
  EXPECT_EQ(args_of(engine_call(kZoneQuery)), (std::vector<std::vector<std::uint32_t>>{{kLine, 1}}));
  // The line ends 0xFA0000 further along y, which is downwards; x and z are the same at both ends.
  EXPECT_EQ(a.i32s(kLine, 6), (std::vector<int>{0x5000, 0x6000, 0x7000, 0x5000, 0x6000 + 0xFA0000, 0x7000}));
  EXPECT_EQ(a.i32s(kSkater + 0x90, 3), (std::vector<int>{11, 22, 33}));
  EXPECT_EQ(a.i16s(kSkater + 0x9C, 3), (std::vector<int>{100, -1001, 300}));
  EXPECT_EQ(u8(kSkater + 0xDC), 1u);
  // 550 is 0x226, and only its low byte 0x26 reaches each of the three colour bytes. The mask
  // leaves the top byte of the word out of the comparison.
  EXPECT_EQ(u32(kColourBlock) & 0xFFFFFF, 0x262626u) << "grey 550 keeps its low byte";
  lay_hit(0x370000, -1001, 3300);
  probe();
  EXPECT_EQ(u32(kColourBlock) & 0xFFFFFF, 0x808080u);
}

TEST_F(GroundProbe, ThresholdsByPhysicsState) {
  struct Case {
    std::uint32_t state;
    std::uint32_t body;
    int normal_y, stored_y;
    std::uint32_t since_grind;
    bool accepted;
  };
  // A normal pointing up has a negative y, so steeper ground is nearer 0. State 0 needs less than
  // -1000 and state 2 less than -500. State 1 also looks at the stored normal, where 0 rejects
  // even a new -4000, and at the clock since the last grind: 6 is too soon, 7 is enough. States 4
  // and 8 reject the hit, and so does a zero body.
  for (const Case& c : {Case{0, 1, -1001, 0, 99, true},   Case{0, 1, -1000, 0, 99, false},
                        Case{3, 1, -1001, 0, 99, true},   Case{2, 1, -501, 0, 99, true},
                        Case{2, 1, -500, 0, 99, false},   Case{1, 1, -1501, -2500, 99, true},
                        Case{1, 1, -1500, -2000, 99, false}, Case{1, 1, -4000, 0, 99, false},
                        Case{1, 1, -3000, -3000, 6, false}, Case{1, 1, -3000, -3000, 7, true},
                        Case{4, 1, -4000, 0, 99, false},  Case{8, 1, -4000, 0, 99, false},
                        Case{0, 0, -4000, 0, 99, false}}) {
    put_u32(kSkater + 0x30B8, c.state);
    // +0x9E is the y of the normal that an accepted hit stores, so every case must lay it again or
    // it would inherit the one before.
    a.put<std::int16_t>(kSkater + 0x9E, static_cast<std::int16_t>(c.stored_y));
    put_u32(kClock, 1000);
    put_u32(kSkater + 0x2EDC, 1000 - c.since_grind);
    a.put_i32s(kSkater + 0x90, {1, 2, 3});
    // Starts at 1 so that a rejected hit is seen to clear the flag.
    a.put<std::uint8_t>(kSkater + 0xDC, 1);
    lay_hit(c.body, c.normal_y);
    probe();
    const std::vector<int> anchor = a.i32s(kSkater + 0x90, 3);
    EXPECT_EQ(anchor == (std::vector<int>{11, 22, 33}), c.accepted) << "state " << c.state << " ny " << c.normal_y;
    EXPECT_EQ(u8(kSkater + 0xDC), c.accepted ? 1u : 0u) << "state " << c.state << " ny " << c.normal_y;
  }
}

TEST_F(GroundProbe, AScriptedRunReplaysTheQuerysEightyBytes) {
  replay();
  // Twenty words are the eighty bytes from +0x40 of the line record up to +0x90, so word n stands
  // for offset 0x40 + 4n: +0x68 is word 10. lay_hit is not used here, so the hit can only come
  // from the script.
  std::vector<std::int32_t> words(20, 0);
  words[0] = 3300;        // +0x40 hit distance
  words[10] = 0x370000;   // +0x68 hit body
  words[11] = 44;         // +0x6C hit position
  words[12] = 55;
  // One word holds two halfwords, the low one first: 0x0007 is 7 and 0xF830 is -2000.
  words[13] = 66;
  words[14] = static_cast<std::int32_t>(0xF8300007u);  // +0x78 normal x 7, y -2000
  words[15] = 9;            // +0x7C normal z
  a.services.scripted[engine_call(kZoneQuery)] = {words.begin(), words.end()};
  probe();
  EXPECT_EQ(a.i32s(kSkater + 0x90, 3), (std::vector<int>{44, 55, 66}));
  EXPECT_EQ(a.i16s(kSkater + 0x9C, 3), (std::vector<int>{7, -2000, 9}));
  EXPECT_EQ(u32(kColourBlock) & 0xFFFFFF, 0x808080u);
}

TEST_F(GroundProbe, TwoPlayerGamesAndMissingBlocksSetNoGrey) {
  put_u32(kPlayerCount, 2);
  put_u32(kColourBlock, 0x555555);
  a.put<std::uint8_t>(kSkater + 0xDC, 0);
  // A body and a normal that state 0 would accept, so the flag staying at 0 comes from the player
  // count.
  lay_hit(1, -2000);
  probe();
  EXPECT_EQ(u8(kSkater + 0xDC), 0u);
  EXPECT_EQ(u32(kColourBlock), 0x555555u);
  put_u32(kPlayerCount, 1);
  // With a null colour block the same hit is accepted and the flag is set, but no grey is written
  // anywhere; the old block keeps its value.
  put_u32(kSkater + 0xE4, 0);
  probe();
  EXPECT_EQ(u8(kSkater + 0xDC), 1u);
  EXPECT_EQ(u32(kColourBlock), 0x555555u);
}

}  // namespace
}  // namespace plankrun::testing

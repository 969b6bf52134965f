// Replay frames by retail address: frames written with the recording host
// and read back into the skater, the bits each field costs, the carried
// ticks, the stream-full boundary, the clock wait and the collision re-run.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Ints = std::vector<int>;

// Field order matters, because the tests fill this as an aggregate and leave off trailing fields.
// A field left off is zero, not "as before", so a test that wants a value to stay unchanged has to
// repeat it in the next pose.
struct Pose {
  std::int32_t x = 0, y = 0, z = 0;
  std::uint16_t ax = 0, ay = 0, az = 0;
  std::uint32_t state = 0;
  std::uint16_t animation = 0;
  std::int16_t frame = 0;
  std::uint32_t flags = 0;
  std::uint32_t flip_turns = 0;
  std::int32_t flip_angle = 0;
};

class FrameCoding : public ReplayFixture {
 protected:
  static constexpr std::uint32_t kStart = 1000;  // the tick counter when the stream is set up
  // An all-zero frame: 864 bits of cars, position and angle class 0 with
  // three 2-bit values each (7 + 7), state, animation, frame advance (3),
  // flag, flip, ticks (4), sound and events.
  static constexpr std::uint64_t kStillFrame = 864 + 7 + 7 + 1 + 1 + 3 + 1 + 1 + 4 + 1 + 1;

  // The clock is set before the recording set-up (mode 1; playback uses 2), so the ticks of the
  // first frame count from kStart.
  FrameCoding() {
    open_stream();
    put_u32(kFirst + 8, kBuffer + 512);
    put_u32(kTicks, kStart);
    call(0x4CBCE0, kSkater, 1, 1, 0x7FFFFFFF);
  }
  void pose(const Pose& p) {
    a.put_i32s(kSkater + 8, {p.x, p.y, p.z});
    a.put_i16s(kFirst + 136, {p.ax, p.ay, p.az});  // the angles the matrix gives
    put_u32(kSkater + 0x30B8, p.state);
    a.put(kSkater + 0xF6, p.animation);
    a.put(kSkater + 0xF4, p.frame);
    put_u32(kSkater + 0xD8, p.flags);
    put_u32(kSkater + 0x2C88, p.flip_turns);
    a.put(kSkater + 0x2C8C, p.flip_angle);
  }
  // Bits written so far.
  std::uint64_t bits() const { return std::uint64_t{pointer() - kStream} * 8 + 32 - u32(kFirst + 28); }
  // The cost of a frame is the growth of bits() around the call, so no flush is needed between
  // frames. It depends on the frames before it, since positions, angles and animation frames are
  // coded against them.
  std::uint64_t record(const Pose& p) {
    const std::uint64_t before = bits();
    pose(p);
    call(0x4CC0E0, kSkater);
    return bits() - before;
  }
  // The flush has to come first, as the last partial word is not in the buffer until then. The
  // zero pose wipes what recording left in the skater, so values checked later must come from the
  // stream.
  void start_playing() {
    flush();
    call(0x4CBCE0, kSkater, 2, 1, 0x7FFFFFFF);
    pose(Pose{});
  }
  // Mode -1 skips through a frame without waiting or touching the matrix; mode 1 plays it at
  // normal speed.
  void apply(std::int32_t mode = -1) { call(0x4CCD70, kSkater, static_cast<std::uint32_t>(mode)); }
  void apply_other() { call(0x4CCD70, kOtherSkater, 0xFFFFFFFFu); }
};

TEST_F(FrameCoding, AFrameReadBackPutsTheSkaterCarsAndEventsBack) {
  // The angles cross the wrap at 4096 in both directions (4095 to 1, 10 to 4090). The animation
  // frame first goes on by 3, the short form, then changes along with the animation.
  std::vector<Pose> run = {
      {0x12345, 0x40000, -0x7000, 4095, 10, 2000, 3, 40, 10, 2, 1, 100},
      {0x22345, 0x41000, -0x9000, 1, 4090, 2001, 3, 40, 13, 0, 1, 180},
      {0x32345, 0x43000, -0xB000, 3, 4094, 2001, 9, 41, 5, 2, 0, 0},
  };
  a.put_i32s(kFirst + 196, {0x123456, -0x5000, 0x7FFFF000});
  a.put_i16s(kFirst + 324, {1, -2, 3});
  call(0x4CB3F0, 77, 0, 0);   // a sound started
  call(0x4CB430, kSkater, 2);  // and a splat
  for (std::size_t i = 0; i < run.size(); ++i) {
    // Two ticks a frame stays well below the 15 that one frame can hold, so nothing is carried
    // here.
    put_u32(kTicks, kStart + 2 * static_cast<std::uint32_t>(i + 1));
    record(run[i]);
  }
  EXPECT_EQ(u32(kFirst + 32), 3u);

  start_playing();
  // Cleared so that the car position checked at the end is the decoded one and not the value set
  // before recording.
  a.put_i32s(kFirst + 196, {0, 0, 0});
  forget_calls();
  for (const Pose& p : run) {
    apply();
    // Positions come back in whole units.
    EXPECT_EQ(a.i32s(kSkater + 8, 3), (Ints{p.x & ~0xFFF, p.y & ~0xFFF, (p.z >> 12) * 4096}));
    EXPECT_EQ(a.i16s(kFirst + 136, 3), (Ints{p.ax, p.ay, p.az}));
    EXPECT_EQ(u32(kSkater + 0x30B8), p.state);
    EXPECT_EQ(a.get<std::uint16_t>(kSkater + 0xF6), p.animation);
    EXPECT_EQ(a.get<std::int16_t>(kSkater + 0xF4), p.frame);
    EXPECT_EQ(u32(kSkater + 0xD8) & 2, p.flags & 2);
    // The count of turns is not kept, just whether there was one: any non-zero count comes back as
    // 1000.
    EXPECT_EQ(u32(kSkater + 0x2C88), p.flip_turns != 0 ? 1000u : 0u);
    EXPECT_EQ(a.i32(kSkater + 0x2C8C), p.flip_angle);
  }
  EXPECT_EQ(u32(kFirst + 36), 0u);
  // The cars come back as whole units; the velocity is the last frame's motion.
  EXPECT_EQ(a.i32s(kFirst + 196, 3), (Ints{0x123000, -0x5000, 0x7FFFF000}));
  EXPECT_EQ(a.i16s(kFirst + 324, 3), (Ints{1, -2, 3}));
  // Frame three minus frame two in whole units: 0x32000 - 0x22000, 0x43000 - 0x41000 and -0xB000 +
  // 0x9000.
  EXPECT_EQ(a.i32s(kSkater + 0x4C, 3), (Ints{0x10000, 0x2000, -0x2000}));
  // One call over three frames: the sound and the splat were queued before the first frame and are
  // not repeated by the later ones.
  EXPECT_EQ(args_of("engine_004ad620"), (std::vector<Words>{{77, 0x2000, 0}}));
  EXPECT_EQ(args_of("engine_0046dd20"), (std::vector<Words>{{kSkater, 2, 250}}));
  // Skipped frames: the clock target follows the game clock.
  EXPECT_EQ(u32(kFirst + 188), u32(kTicks));
}

// From here on x grows by 0x10000 a frame, which keeps the position residual at 0, so a difference
// from kStillFrame comes from the field under test. Values already introduced are repeated for the
// same reason: dropping one would count as a change back to zero.
TEST_F(FrameCoding, EachFieldCostsTheBitsItsCodeGives) {
  EXPECT_EQ(record({}), kStillFrame);
  // Constant velocity: residuals of 0 after the first moving frame.
  EXPECT_EQ(record({0x10000}), kStillFrame + 2 + 3 * 4);  // 16 units: 6-bit class
  EXPECT_EQ(record({0x20000}), kStillFrame);
  EXPECT_EQ(record({0x30000}), kStillFrame);
  // 4095 to 1 is a turn of +2 (3 bits); back to 4095 is -2 (2 bits).
  record({0x40000, 0, 0, 4095});
  EXPECT_EQ(record({0x50000, 0, 0, 1}), kStillFrame + 1 + 3);
  EXPECT_EQ(record({0x60000, 0, 0, 4095}), kStillFrame);
  // A changed state or animation carries it; an animation frame that goes
  // on by 0 to 3 costs 3 bits, any other change 9.
  EXPECT_EQ(record({0x70000, 0, 0, 4095, 0, 0, 5}), kStillFrame + 4);
  EXPECT_EQ(record({0x80000, 0, 0, 4095, 0, 0, 5, 12}), kStillFrame + 8);
  EXPECT_EQ(record({0x90000, 0, 0, 4095, 0, 0, 5, 12, 3}), kStillFrame);
  // From 3 back to 2 is not an advance of 0 to 3, so the long form is used: 9 bits in place of 3.
  EXPECT_EQ(record({0xA0000, 0, 0, 4095, 0, 0, 5, 12, 2}), kStillFrame + 6);
  // A running flip: its flag, class code and residual.
  EXPECT_EQ(record({0xB0000, 0, 0, 4095, 0, 0, 5, 12, 2, 0, 1, 0}), kStillFrame + 1);
  // An unchanged angle added one bit; the step of 5 adds a 2-bit code and the 4 bits that 5 needs
  // in two's complement.
  EXPECT_EQ(record({0xC0000, 0, 0, 4095, 0, 0, 5, 12, 2, 0, 1, 5}), kStillFrame + 2 + 4);
}

TEST_F(FrameCoding, ValuesTooWideAreReportedAndWrittenInTheirFieldWidth) {
  // The smallest values that no longer fit: 16 needs a fifth bit in the state field, 256 a ninth
  // in the animation and frame fields. Recording goes on after a report, so one frame gives all
  // three.
  record({0, 0, 0, 0, 0, 0, 16, 256, 256});
  EXPECT_EQ(assertions(), (Words{0x548404, 0x5483F4, 0x5483E4}));
  forget_calls();
  record({0x7FFFF000});  // 0x7FFFF units: wider than the widest position class
  EXPECT_EQ(assertions(), (Words{0x54842C}));
}

TEST_F(FrameCoding, TicksAboveFifteenAreCarriedIntoTheNextFrames) {
  put_u32(kTicks, kStart + 20);
  // The tick field has 4 bits, so 15 of the 20 ticks are written and the recorded clock stops at
  // kStart + 15. The next frame takes the other 5 plus its own 1.
  record({});
  EXPECT_EQ(u32(kFirst + 184), kStart + 15);
  put_u32(kTicks, kStart + 21);
  record({});
  EXPECT_EQ(u32(kFirst + 184), kStart + 21);

  // Played back, each frame waits for its ticks, one sleep a tick.
  put_u32(kTicks, kStart);
  start_playing();
  // Each sleep answers one tick later than the clock, and that answer becomes the new clock.
  // Without the hook the clock would stand still and the wait would fail.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == "engine_004f6550") a.host.answers[call.name] = u32(kTicks) + 1;
  };
  apply(1);
  EXPECT_EQ(args_of("engine_004f6550").size(), 15u);
  EXPECT_EQ(u32(kTicks), kStart + 15);
  apply(1);
  // Calls are not forgotten between the frames: 15 sleeps for the first and 6 for the second.
  EXPECT_EQ(args_of("engine_004f6550").size(), 21u);
  EXPECT_EQ(u32(kFirst + 188), kStart + 21);
}

TEST_F(FrameCoding, AClockThatASleepDoesNotMoveStopsTheWait) {
  put_u32(kTicks, kStart + 3);
  record({});
  put_u32(kTicks, kStart);
  start_playing();
  // The frame asks for 3 ticks but every sleep answers kStart, so without the check for a standing
  // clock the loop would have no end.
  a.host.answers["engine_004f6550"] = kStart;
  try {
    kits->video_kit.apply_frame(kSkater, 1);
    ADD_FAILURE() << "the wait did not stop";
  } catch (const runtime::RetailFailure& e) {
    EXPECT_EQ(std::string(e.what()), "Replay_ApplySkaterFrame: the clock never moved");
  }
}

TEST_F(FrameCoding, TheStreamIsFullWhenTheNextFrameMightNotFit) {
  // One word on each side of the limit. A still frame takes 891 bits, about 112 bytes, so the test
  // is against a fixed reserve and not the size of the frame at hand. The state is set up again in
  // each round because a full stream clears it.
  for (const std::uint32_t room : {536u, 540u}) {
    put_u32(kFirst, 1);
    put_u32(kRequest, 4);
    put_u32(kFirst + 32, 10);
    put_u32(kFirst + 28, 32);
    put_u32(kFirst + 20, kStream + 0x7B800 - room);
    forget_calls();
    record({});
    const bool full = room == 536;
    EXPECT_EQ(u32(kFirst + 32), full ? 10u : 11u) << room;
    EXPECT_EQ(u32(kFirst), full ? 0u : 1u);
    EXPECT_EQ(u32(kRequest), full ? 0u : 4u);
    EXPECT_EQ(args_of("printf_log"), full ? std::vector<Words>{{0x548444}} : std::vector<Words>{});
  }
}

TEST_F(FrameCoding, AStreamWithoutABufferTakesNoFrameAndGivesNone) {
  // The other player's record has no stream in a one-player game.
  put_u32(kOther, 1);
  put_u32(kOther + 32, 4);
  // The stream pointer is 0 here, so a frame written anyway would land on these marker words.
  a.put_i32s(0, {0x11, 0x22, 0x33, 0x44});
  call(0x4CC0E0, kOtherSkater);
  EXPECT_EQ(assertions(), (Words{0x54834C}));
  EXPECT_EQ(u32(kOther + 32), 4u);
  EXPECT_EQ(a.i32s(0, 4), (Ints{0x11, 0x22, 0x33, 0x44}));
  forget_calls();
  put_u32(kOther, 2);
  put_u32(kOther + 36, 4);
  apply_other();
  EXPECT_EQ(u32(kOther + 36), 0u);
  EXPECT_EQ(u32(kOther + 20), 0u);
}

TEST_F(FrameCoding, TheSecondFrameReRunsTheCollisionLineOfItsMotion) {
  record({0x5000, 0x1000, 0});
  record({0x7000, 0x1000, 0x3000});
  start_playing();
  put_u32(kSkater + 0x2CC4, 1);
  put_u32(0x56B830, 0x650000);
  apply();
  // The first frame has no earlier position to draw a line from.
  EXPECT_TRUE(args_of("engine_004624d0").empty());
  constexpr std::uint32_t kObject = 0x660000;
  // A minimal object for the virtual call: its first word points to a table whose third entry is
  // 0x401230.
  put_u32(kObject, 0x670000);
  put_u32(0x670000 + 8, 0x401230);
  a.host.answers["engine_00464200"] = kObject;
  apply();
  EXPECT_EQ(args_of("engine_004624d0"), (std::vector<Words>{{0x7FF01500}}));
  EXPECT_EQ(a.i32s(0x7FF01500, 6), (Ints{0x5000, 0x1000, 0, 0x7000, 0x1000, 0x3000}));
  EXPECT_EQ(a.get<std::uint8_t>(0x7FF01588), 1);
  EXPECT_EQ(args_of("engine_004c4b80"), (std::vector<Words>{{2}}));
  EXPECT_EQ(args_of("engine_004660b0"), (std::vector<Words>{{0x7FF01500, 1}}));
  EXPECT_EQ(args_of("engine_004c4ba0"), (std::vector<Words>{{2}}));
  EXPECT_EQ(args_of("engine_00464200"),
            (std::vector<Words>{{0x7FF01600, 0x7FF01610, 0x7FF01620, 0x650000, 0, 0x1000}}));
  EXPECT_EQ(args_of("vcall_00401230"), (std::vector<Words>{{kObject}}));
  EXPECT_EQ(u32(0x56A954), 0u);
}

TEST_F(FrameCoding, NormalPlaybackRebuildsTheMatrixAndSkippingLeavesIt) {
  record({0, 0, 0, 100, 200, 300});
  record({0, 0, 0, 100, 200, 300});
  start_playing();
  put_u32(kTicks, kStart + 100);
  a.put_i16s(kSkater + 0x2E58, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  apply(-1);
  EXPECT_EQ(a.i16s(kSkater + 0x2E58, 9), (Ints{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  apply(1);
  a.put_i16s(0x7FF01800, {100, 200, 300});
  kits->video_kit.math.rotation_from_angles_again(0x7FF01800, 0x7FF01810);
  Ints expected = a.i16s(0x7FF01810, 9);
  // The expected matrix comes from the kit's own rotation routine, so this checks that it is used
  // and that the middle entry of each three is negated, not the rotation itself.
  for (const int entry : {1, 4, 7}) expected[entry] = static_cast<std::int16_t>(-expected[entry]);
  EXPECT_EQ(a.i16s(kSkater + 0x2E58, 9), expected);
  EXPECT_EQ(args_of("engine_0049c7d0"), (std::vector<Words>{{kSkater}}));
  EXPECT_EQ(args_of("engine_00461bf0"), (std::vector<Words>{{kSkater}}));
}

TEST_F(FrameCoding, TheBoardIsHiddenInTheAnimationsThatCarryIt) {
  struct Case {
    std::uint16_t animation;
    std::int16_t frame;
    bool hidden;
  };
  // Neighbouring frames pin each switch: 137 hides the board from frame 22 on, while 204, 206 and
  // 207 show it again after 37, 35 and 25.
  const Case cases[] = {{44, 0, true},  {203, 9, true},  {137, 21, false}, {137, 22, true}, {204, 37, true},
                        {204, 38, false}, {206, 35, true}, {206, 36, false}, {207, 25, true}, {207, 26, false},
                        {45, 0, false}};
  for (const Case& c : cases) record({0, 0, 0, 0, 0, 0, 0, c.animation, c.frame});
  start_playing();
  for (const Case& c : cases) {
    forget_calls();
    apply();
    EXPECT_EQ(args_of(c.hidden ? "engine_0046c5f0" : "engine_0046c630").size(), 1u) << c.animation << " " << c.frame;
    EXPECT_EQ(args_of(c.hidden ? "engine_0046c630" : "engine_0046c5f0").size(), 0u);
  }
}

TEST_F(FrameCoding, SoundsAndEventsCostOneBitWhenThereAreNone) {
  for (std::uint32_t i = 0; i < 30; ++i) call(0x4CB3F0, i, 0, 0);  // thirty: the ring reads as empty
  EXPECT_EQ(record({}), kStillFrame);
  call(0x4CB3F0, 5, 0, 0);
  EXPECT_EQ(record({}), kStillFrame + 10);
  // Only the other player's events: 1, 0, 0, and its words wait for its frame.
  call(0x4CB430, kOtherSkater, 1);
  call(0x4CB4C0, 2, 9);
  EXPECT_EQ(record({}), kStillFrame + 2);
  EXPECT_EQ(u32(0x56E43C), 1u);
  EXPECT_EQ(u32(0x56E434), 9u);
  call(0x4CB4C0, 1, 300);
  // Nine bits more than the frame before, and 300 needs nine. The first player's word is then
  // reset to -1.
  EXPECT_EQ(record({}), kStillFrame + 11);
  EXPECT_EQ(u32(0x56E430), 0xFFFFFFFFu);
}

TEST_F(FrameCoding, AReplayedTakeWalksTheTrickObjectListOnlyWhileObjectsRemain) {
  constexpr std::uint32_t kObjects = 0x760000, kItem = 0x770000, kLinks = 0x780000, kNodes = 0x790000;
  put_u32(0x56DB90, kObjects);
  put_u32(kObjects + 16, kObjects + 0x40);  // two objects
  put_u32(kObjects + 0x40 + 4, 0x1234);
  a.put<std::uint16_t>(kObjects + 0x40 + 8, 6);
  // A count followed by that many node numbers. Their types, 14 and 3 below, decide which engine
  // function gets the node.
  a.put_i16s(kLinks, {2, 20, 21});
  put_u32(0x56E210, kNodes);
  put_u32(kNodes + 4 * 20, kNodes + 0x100);
  put_u32(kNodes + 4 * 21, kNodes + 0x200);
  a.put<std::uint16_t>(kNodes + 0x100, 14);
  a.put<std::uint16_t>(kNodes + 0x200, 3);
  a.host.answers["engine_004b1ef0"] = kItem;
  a.host.answers["engine_004c8550"] = kLinks;
  call(0x4CB4C0, 1, 1);
  record({});
  call(0x4CB4C0, 1, 5);  // past the list's end
  record({});
  start_playing();
  std::vector<std::uint32_t> goal_mode;
  // The flag is back to 0 once the frame is applied, so its value has to be caught during the
  // call.
  a.host.during = [&](const SeenCall& c) {
    if (c.name == "engine_004c58b0") goal_mode.push_back(u32(0x56DB88));
  };
  apply();
  const std::uint32_t object = kObjects + 0x40;
  EXPECT_EQ(args_of("engine_004b1ef0"), (std::vector<Words>{{0x1234}}));
  EXPECT_EQ(u32(object + 20), kItem);
  EXPECT_EQ(a.get<std::uint8_t>(kItem + 5), 4);
  EXPECT_EQ(u32(kItem + 36), 0x202020u);
  EXPECT_EQ(a.get<std::uint8_t>(object + 10), 1);
  EXPECT_EQ(a.get<std::uint8_t>(object + 11), 1);
  EXPECT_EQ(u32(0x56DB78), 1u);
  EXPECT_EQ(args_of("engine_004c8550"), (std::vector<Words>{{6}}));
  EXPECT_EQ(args_of("engine_004bdc40"), (std::vector<Words>{{20}}));
  EXPECT_EQ(args_of("engine_004c58b0"), (std::vector<Words>{{21}}));
  EXPECT_EQ(goal_mode, (Words{1}));
  EXPECT_EQ(u32(0x56DB88), 0u);
  forget_calls();
  apply();
  EXPECT_TRUE(args_of("engine_004b1ef0").empty());
}

}  // namespace
}  // namespace plankrun::testing

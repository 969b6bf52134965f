// Animated objects, called by retail address: construction and destruction,
// starting and stepping an animation, the update hooks, the pose update, the
// frame window and the model-part order.

#include <gtest/gtest.h>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Addresses of the routines under test. The group after them holds the engine routine that the
// hooks ask and the global words that the animation step reads or writes.
constexpr std::uint32_t kConstruct = 0x480610;
constexpr std::uint32_t kScalarDelete = 0x480660;
constexpr std::uint32_t kDestruct = 0x480680;
constexpr std::uint32_t kStart = 0x480730;
constexpr std::uint32_t kAdvance = 0x480950;
constexpr std::uint32_t kFrameReached = 0x480C30;
constexpr std::uint32_t kAssignPart = 0x480CD0;
constexpr std::uint32_t kMergeParts = 0x480D90;
constexpr std::uint32_t kUpdatePose = 0x480F50;
constexpr std::uint32_t kInvokeHooks = 0x480FA0;

constexpr std::uint32_t kVideoPlaying = 0x4CDE70;
// The frame step counts in 1/256 of a frame: at speed 1.0, 256 moves the cursor by one frame and
// 384 by one and a half.
constexpr std::uint32_t kFrameStep = 0x56865C;
constexpr std::uint32_t kWholeFrames = 0x56A940;
constexpr std::uint32_t kClock = 0x5685F4;
constexpr std::uint32_t kLine = 0x568638;

constexpr std::uint32_t kObject = 0x300000;
constexpr std::uint32_t kTable = 0x360000;
constexpr std::uint32_t kSlot = 3;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Sets up one object whose table slot holds 50 animations of known length, so that the expected
// ends follow from the counts: 9 for animation 5, 6 for animation 46 and 29 for the rest.
class AnimatedObjects : public WorldArena {
 protected:
  AnimatedObjects() {
    put_object(kObject);
    // This byte picks the animation table that put_animation_table fills below, so both must use
    // the same slot.
    a.put<std::uint8_t>(kObject + 0x1F, kSlot);
    put_u32(kObject + 0x108, 0x10000);  // speed 1.0
    // 50 animations: 5 has 10 frames, 46 has 7, the others 30.
    std::vector<int> frames(50, 30);
    frames[5] = 10;
    frames[46] = 7;
    put_animation_table(a, kSlot, kTable, frames);
  }

  struct Range {
    int start, end, direction, done, count;
  };
  Range range() const {
    // End and direction are signed bytes; without the casts a backward direction would read as 255
    // and not -1.
    return {a.i16(kObject + 0x114), static_cast<std::int8_t>(u8(kObject + 0x101)),
            static_cast<std::int8_t>(u8(kObject + 0x100)), static_cast<int>(u8(kObject + 0x107)),
            static_cast<int>(u8(kObject + 0x106))};
  }
  // Writes the window of frames covered by the last step: its two ends, the animation it belongs
  // to, and a direction byte whose top bit marks a backward step.
  void put_window(int start, int end, std::uint32_t animation, bool backward) {
    a.put_i16s(kObject + 0x10C, {start, end});
    a.put<std::uint16_t>(kObject + 0x110, static_cast<std::uint16_t>(animation));
    a.put<std::uint8_t>(kObject + 0x112, backward ? 0x80 : 0x01);
  }
  void put_names(std::uint32_t list, std::uint32_t texts, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Texts lie 16 bytes apart, so a name may have at most 15 characters before its terminator
      // runs into the next one.
      const std::uint32_t text = texts + 16 * static_cast<std::uint32_t>(i);
      a.put_text(text, names[i]);
      put_u32(list + 4 * static_cast<std::uint32_t>(i), text);
    }
  }
};

TEST_F(AnimatedObjects, RowsCarryTheirRetailShape) {
  // As the last number of each row shows, the calls below pass that many arguments after the
  // object, for instance 4 to start an animation.
  expect_native_rows({{0x480610, "Animated_Construct", 2, 0},         {0x480680, "Animated_Destruct", 2, 0},
                      {0x480660, "Animated_ScalarDelete", 2, 1},      {0x480730, "Animation_Start", 2, 4},
                      {0x480950, "Animation_Advance", 2, 0},          {0x480FA0, "Animation_InvokeUpdateHooks", 2, 0},
                      {0x480F50, "Animation_UpdatePoseFrame", 2, 1},  {0x480C30, "CSuper_FrameReached", 2, 2},
                      {0x480CD0, "Skater_AssignModelPartOrder", 2, 2}, {0x480D90, "Skater_MergeModelParts", 2, 4}});
}

TEST_F(AnimatedObjects, ConstructBuildsTheObjectThenTheAnimatedDefaults) {
  // A fill that is not zero tells the fields that construction sets to 0 apart from those it
  // leaves alone.
  for (std::uint32_t i = 0; i < 0x168; ++i) a.put<std::uint8_t>(kObject + i, 0xAB);
  EXPECT_EQ(call_this(kConstruct, kObject), kObject);
  EXPECT_EQ(call_names().front(), engine_call(0x47FDB0));
  EXPECT_EQ(u32(kObject), 0x5193A8u);
  EXPECT_EQ(u8(kObject + 4), 0xABu);  // bit 1 was already set in the fill
  // 0xAB with bit 0x10 added is 0xBB, so the flag is merged in and the other bits survive.
  EXPECT_EQ(u8(kObject + 0x6A), 0xBBu);
  EXPECT_EQ(u16(kObject + 0xB0), 0xFFFFu);
  EXPECT_EQ(u8(kObject + 0x106), 1u);
  EXPECT_EQ(u8(kObject + 0x107), 1u);
  EXPECT_EQ(u8(kObject + 0x163), 1u);
  EXPECT_EQ(u32(kObject + 0xD8), 0u);
  EXPECT_EQ(u32(kObject + 0x108), 0x10000u);
  EXPECT_EQ(u32(kObject + 0x14C), 0u);
  EXPECT_EQ(u16(kObject + 0xF4), 0xABABu);  // the cursor words are kept
  // The fill already contained bit 0x02, so a second construction from 0x04 is needed to see that
  // bit being added: 0x04 becomes 0x06.
  a.put<std::uint8_t>(kObject + 4, 0x04);
  call_this(kConstruct, kObject);
  EXPECT_EQ(u8(kObject + 4), 0x06u);
}

TEST_F(AnimatedObjects, DestructFreesThePoseBuffersInOrderThenDestroysTheObject) {
  put_u32(kObject + 0x138, 0x370000);
  // An empty buffer pointer is skipped, so the expected list has three frees for four fields.
  put_u32(kObject + 0x13C, 0);
  put_u32(kObject + 0xEC, 0x370100);
  put_u32(kObject + 0xE8, 0x370200);
  call_this(kDestruct, kObject);
  const std::vector<SeenCall> expected = {{"mem_delete", {0x370000}, ""},
                                          {"mem_delete", {0x370100}, ""},
                                          {"mem_delete", {0x370200}, ""},
                                          {engine_call(0x47FE20), {kObject}, ""}};
  EXPECT_EQ(a.host.seen, expected);
  // The pointers are not cleared after freeing, so the object must not be destructed again in real
  // use. The loop below can do so because the host just records the calls.
  EXPECT_EQ(u32(kObject + 0x138), 0x370000u);
  EXPECT_EQ(u32(kObject), 0x51938Cu);

  for (std::uint32_t flags : {0u, 1u}) {
    forget_calls();
    EXPECT_EQ(call_this(kScalarDelete, kObject, flags), kObject);
    // The flag decides whether the object's own memory is released: no call for 0, one for 1.
    EXPECT_EQ(args_of(engine_call(0x47FD60)).size(), flags);
  }
}

TEST_F(AnimatedObjects, StartHoldsTheRangeWithinTheAnimation) {
  struct Case {
    std::uint32_t animation;
    std::int32_t first, last;
    Range expected;
  };
  // Animation 5 has frames 0 to 9. A bound of -1 means the last frame, other negatives become 0,
  // and larger ones become 9. Thus 12 to 3 runs from 9 down to 3 with direction -1, while equal
  // ends give direction 0 and are done at once.
  const Case cases[] = {
      {5, -1, -1, {9, 9, 0, 1, 10}}, {5, 0, 20, {0, 9, 1, 0, 10}},  {5, 12, 3, {9, 3, -1, 0, 10}},
      {5, -7, 4, {0, 4, 1, 0, 10}},  {0x10005, 2, 2, {2, 2, 0, 1, 10}},  // only the low 16 bits name the animation
  };
  for (const Case& c : cases) {
    // Fills the fraction, the frame count and the done flag together, so that a field the start
    // fails to write shows up as 0xFF.
    a.put<std::uint32_t>(kObject + 0x104, 0xFFFFFFFF);
    // Mode 3 is the timed ping-pong. Starting a range must reset it to 0, or the clock would go on
    // choosing the frame.
    a.put<std::uint8_t>(kObject + 0xF8, 3);
    call_this(kStart, kObject, c.animation, static_cast<std::uint32_t>(c.first), static_cast<std::uint32_t>(c.last),
              0x102u);
    const Range got = range();
    EXPECT_EQ(got.start, c.expected.start) << c.first << " " << c.last;
    EXPECT_EQ(got.end, c.expected.end) << c.first << " " << c.last;
    EXPECT_EQ(got.direction, c.expected.direction) << c.first << " " << c.last;
    EXPECT_EQ(got.done, c.expected.done) << c.first << " " << c.last;
    EXPECT_EQ(got.count, c.expected.count);
    EXPECT_EQ(a.i16(kObject + 0xF4), c.expected.start);
    EXPECT_EQ(u16(kObject + 0xF6), 5u);
    EXPECT_EQ(u16(kObject + 0x104), 0u);
    EXPECT_EQ(u8(kObject + 0xF8), 0u);
    // The last argument was 0x102, and the byte field keeps its low 8 bits.
    EXPECT_EQ(u8(kObject + 0x102), 2u);
  }
  EXPECT_TRUE(assertions().empty());
  // The line word is written even though no check failed, so it is no sign of a report by itself.
  EXPECT_EQ(u32(kLine), 567u);
}

TEST_F(AnimatedObjects, AnIdPastTheTableReportsAndPlaysAnimation46) {
  // 50 is the first id past the table, and 0xFFFF is the largest that 16 bits can hold.
  for (std::uint32_t id : {50u, 0xFFFFu}) {
    forget_calls();
    call_this(kStart, kObject, id, 0u, kNone, 0u);
    EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x535B88});
    EXPECT_EQ(u16(kObject + 0xF6), 46u);
    EXPECT_EQ(range().count, 7);
    // The last frame was given as -1 and resolves against the substitute's 7 frames, not those of
    // the requested id.
    EXPECT_EQ(range().end, 6);
  }
}

TEST_F(AnimatedObjects, AdvanceStepsTheCursorAndWritesBackOnlyItsOwnWords) {
  call_this(kStart, kObject, 5u, 0u, 9u, 0u);
  put_u32(kFrameStep, 384);  // one and a half frames a step at speed 1.0
  // These words belong to the ping-pong mode; a plain step must leave them untouched.
  a.put_i16s(kObject + 0xFC, {0x1111, 0x2222});
  a.put<std::uint8_t>(kObject + 0x107, 2);  // a set done flag that stays set is not rewritten
  call_this(kAdvance, kObject);
  EXPECT_EQ(a.i16(kObject + 0xF4), 1);
  // One and a half frames leave the cursor on frame 1 with a fraction of 0x8000 out of 0x10000.
  EXPECT_EQ(u16(kObject + 0x104), 0x8000u);
  EXPECT_EQ(u8(kObject + 0x107), 2u);
  EXPECT_EQ(a.i16s(kObject + 0xFC, 2), (std::vector<int>{0x1111, 0x2222}));
  EXPECT_EQ(u32(kObject + 0x108), 0x10000u);

  a.put<std::uint8_t>(kObject + 0x107, 0);
  // Five more steps bring the total to 6 * 1.5 = 9.0, exactly the end. Arriving there does not
  // finish the range; it takes one further step to set the flag.
  for (int i = 0; i < 5; ++i) call_this(kAdvance, kObject);
  EXPECT_EQ(a.i16(kObject + 0xF4), 9);
  EXPECT_EQ(u8(kObject + 0x107), 0u);
  call_this(kAdvance, kObject);  // at the end: the done flag changes and is written
  EXPECT_EQ(u8(kObject + 0x107), 1u);
  EXPECT_EQ(a.i16(kObject + 0xF4), 9);
}

// At 120 frames a second each call is a quarter of a retail frame; the range
// that reaches its end holds it until the sub-tick whose whole frames word is
// set, as at 30 frames a second it ends one retail frame after arriving.
TEST_F(AnimatedObjects, AtTheHighRatesARangeEndsOnASubTickThatCompletesAWholeFrame) {
  // Pacing is shared by the whole process, so the destructor restores the default on any exit from
  // the test and later tests run at the normal rate.
  struct Rate {
    Rate() { runtime::framepacing::pacing() = runtime::framepacing::pacing_for_rate(120, true, true); }
    ~Rate() { runtime::framepacing::pacing() = runtime::framepacing::PacingRecord{}; }
  } rate;
  call_this(kStart, kObject, 5u, 0u, 2u, 0u);
  // 64 of 256 is a quarter frame, so the cursor reaches frame 2 after eight calls.
  put_u32(kFrameStep, 64);
  std::vector<int> frames, done;
  for (std::uint32_t sub_tick = 0; sub_tick < 12; ++sub_tick) {
    // The word is set on the third, seventh and eleventh calls. The seventh comes before the end
    // is reached, which leaves the eleventh as the first that can finish the range.
    put_u32(kWholeFrames, sub_tick % 4 == 2 ? 1 : 0);
    call_this(kAdvance, kObject);
    frames.push_back(a.i16(kObject + 0xF4));
    done.push_back(u8(kObject + 0x107));
  }
  // At frame 2 after the eighth sub-tick; done on the eleventh, not the ninth.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
  EXPECT_EQ(done, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
}

TEST_F(AnimatedObjects, AdvanceRunsTheTimedPingPongFromTheClock) {
  a.put<std::uint8_t>(kObject + 0xF8, 3);
  // Low frame 2, high frame 6 and start time 100.
  a.put_i16s(kObject + 0xFA, {2, 6, 100});
  put_u32(kObject + 0x108, 0x10000);
  put_u32(kFrameStep, 256);
  // The cursor moves half a frame for each clock unit, up for 8 and down for 8. At 110 it has come
  // back one frame from 6 to 5; at 118 it is 2 units into the second round, at frame 3.
  const std::pair<int, int> cases[] = {{100, 2}, {104, 4}, {108, 6}, {110, 5}, {116, 2}, {118, 3}};
  for (const auto& [clock, frame] : cases) {
    put_u32(kClock, static_cast<std::uint32_t>(clock));
    call_this(kAdvance, kObject);
    EXPECT_EQ(a.i16(kObject + 0xF4), frame) << clock;
  }
}

TEST_F(AnimatedObjects, HooksRunAfterTheStepUnlessAReplayDrivesTheFrames) {
  struct Case {
    std::uint32_t flags;
    std::uint32_t playing;
    bool asks, advances;
  };
  // Bit 0x02 enables the step and the question whether a replay is playing. The answer counts by
  // its low byte, so 0x100 means no. Without the bit neither happens, but the hooks still run.
  const Case cases[] = {
      {0x02, 0, true, true}, {0x02, 1, true, false}, {0x02, 0x100, true, true}, {0x04, 0, false, false}};
  for (const Case& c : cases) {
    forget_calls();
    a.put<std::uint16_t>(kObject + 4, static_cast<std::uint16_t>(c.flags));
    call_this(kStart, kObject, 5u, 0u, 9u, 0u);
    // Forgets what starting the animation recorded, so that the order check below sees the hook
    // call's own work.
    forget_calls();
    put_u32(kFrameStep, 256);
    a.host.answers[engine_call(kVideoPlaying)] = c.playing;
    call_this(kInvokeHooks, kObject);
    std::vector<std::string> expected;
    if (c.asks) expected.push_back(engine_call(kVideoPlaying));
    // Slot 4 runs before slot 3, and both run even when a replay holds the frame still.
    expected.push_back(slot_call(4));
    expected.push_back(slot_call(3));
    EXPECT_EQ(call_names(), expected) << c.flags << " " << c.playing;
    EXPECT_EQ(a.i16(kObject + 0xF4), c.advances ? 1 : 0) << c.flags << " " << c.playing;
  }
}

TEST_F(AnimatedObjects, PoseFrameReadsTheLinksOnceAndBuildsThePoseOnRequest) {
  // Bit 0x04 requests the pose, and the buffer pointer at +0x13C is still 0, so this first call
  // also reads the links and keeps their address at +0x144.
  a.put<std::uint16_t>(kObject + 4, 0x06);
  call_this(kUpdatePose, kObject, 0x380000u);
  const std::vector<SeenCall> first = {{engine_call(0x464C00), {kObject, 0x380000}, ""},
                                       {engine_call(0x465060), {kObject}, ""},
                                       {engine_call(0x461BF0), {kObject}, ""},
                                       {engine_call(0x465300), {kObject}, ""}};
  EXPECT_EQ(a.host.seen, first);
  EXPECT_EQ(u32(kObject + 0x144), 0x380000u);

  forget_calls();
  // With the buffer present and the request bit clear, one engine call remains, and the new
  // address does not replace the stored one.
  put_u32(kObject + 0x13C, 0x390000);
  a.put<std::uint16_t>(kObject + 4, 0x02);
  call_this(kUpdatePose, kObject, 0x3A0000u);
  EXPECT_EQ(call_names(), std::vector<std::string>{engine_call(0x465060)});
  EXPECT_EQ(u32(kObject + 0x144), 0x380000u);
}

TEST_F(AnimatedObjects, FrameReachedTestsTheLastStepsWindow) {
  struct Case {
    int start, end;
    bool backward;
    int frame;
    std::uint32_t reached;
  };
  // Forward, 5 to 8 covers both ends and what lies between; 28 to 2 wraps, covering 28 and up as
  // well as 2 and down. Backward from 5 to 8 wraps too, so 9 is reached and 6 is not, while
  // backward from 28 to 2 covers 10 but not 30.
  const Case cases[] = {
      {5, 8, false, 5, 1},   {5, 8, false, 8, 1},  {5, 8, false, 4, 0},  {5, 8, false, 9, 0},
      {28, 2, false, 30, 1}, {28, 2, false, 1, 1}, {28, 2, false, 10, 0},
      {5, 8, true, 9, 1},    {5, 8, true, 5, 1},   {5, 8, true, 6, 0},
      {28, 2, true, 10, 1},  {28, 2, true, 30, 0}, {5, 8, false, 0x10006, 0},  // the frame is a whole word
  };
  for (const Case& c : cases) {
    put_window(c.start, c.end, 7, c.backward);
    EXPECT_EQ(call_this(kFrameReached, kObject, 7u, static_cast<std::uint32_t>(c.frame)), c.reached)
        << c.start << "->" << c.end << (c.backward ? " back " : " forward ") << c.frame;
  }
  put_window(5, 8, 7, false);
  EXPECT_EQ(call_this(kFrameReached, kObject, 8u, 6u), 0u);
  // The animation is compared as a whole word as well: 0x10007 does not match 7, unlike the start
  // routine, which takes the low 16 bits.
  EXPECT_EQ(call_this(kFrameReached, kObject, 0x10007u, 6u), 0u);
}

TEST_F(AnimatedObjects, PartOrderWritesInsideTheTableOnly) {
  for (std::uint32_t i = 0; i < 19; ++i) a.put<std::uint8_t>(kObject + 0x150 + i, 0xEE);
  // The table is 19 bytes, +0x150 to +0x162. This is the byte right behind it, where a write for
  // part 19 would land.
  a.put<std::uint8_t>(kObject + 0x163, 1);
  // The part number is cut to its low byte, so 0x103 names part 3.
  call_this(kAssignPart, kObject, 0x103u, 7u);
  EXPECT_EQ(u8(kObject + 0x153), 7u);
  EXPECT_EQ(u32(kObject + 0x14C), 1u);
  EXPECT_TRUE(assertions().empty());

  // A part past the table is reported and not written; an index past it is stored.
  call_this(kAssignPart, kObject, 19u, 2u);
  EXPECT_EQ(u8(kObject + 0x163), 1u);
  call_this(kAssignPart, kObject, 0xFFu, 2u);
  EXPECT_EQ(u8(kObject + 0x150 + 0xFF), 0u);
  // The index is cut to a byte first: 0x113 becomes 0x13, which is 19.
  call_this(kAssignPart, kObject, 4u, 0x113u);
  EXPECT_EQ(u8(kObject + 0x154), 19u);
  // The first two reports are for the part numbers 19 and 0xFF, the last for the index, which has
  // a message of its own.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x535C04, 0x535C04, 0x535BEC}));
}

TEST_F(AnimatedObjects, MergeMapsEachNameOfTheSecondListOntoTheFirst) {
  for (std::uint32_t i = 0; i < 19; ++i) a.put<std::uint8_t>(kObject + 0x150 + i, 0xEE);
  put_names(0x390000, 0x391000, {"a", "b", "c"});
  put_names(0x392000, 0x393000, {"c", "a", "ab"});
  // Entry i of the table receives the position in the first list of the second list's name i: "c"
  // is at 2 and "a" at 0. Names must match in full, so "ab" does not count as "a".
  call_this(kMergeParts, kObject, 0x390000u, 3u, 0x392000u, 3u);
  EXPECT_EQ(u8(kObject + 0x150), 2u);
  EXPECT_EQ(u8(kObject + 0x151), 0u);
  EXPECT_EQ(u8(kObject + 0x152), 0xEEu);  // "ab" matches no name
  EXPECT_TRUE(assertions().empty());

  struct Case {
    std::uint32_t names_a;
    std::int32_t count_a;
    std::uint32_t names_b;
    std::int32_t count_b;
    std::vector<std::uint32_t> reports;
  };
  // Each failed check reports and the next still runs, so null lists with zero counts give four
  // reports in order. The checks look for a count of 0: -1 passes them silently, and with no names
  // to search nothing is written.
  const Case cases[] = {
      {0x390000, 3, 0x392000, 0, {0x535C18}},
      {0x390000, 0, 0x392000, 0, {0x535C28, 0x535C18}},
      {0, 0, 0, 0, {0x535C54, 0x535C38, 0x535C28, 0x535C18}},
      {0x390000, -1, 0x392000, 2, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    for (std::uint32_t i = 0; i < 19; ++i) a.put<std::uint8_t>(kObject + 0x150 + i, 0xEE);
    call_this(kMergeParts, kObject, c.names_a, static_cast<std::uint32_t>(c.count_a), c.names_b,
              static_cast<std::uint32_t>(c.count_b));
    EXPECT_EQ(assertions(), c.reports);
    EXPECT_EQ(u8(kObject + 0x150), 0xEEu);
  }
}

}  // namespace
}  // namespace plankrun::testing

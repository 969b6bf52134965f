// The animation frame cursor: requests and loops over a frame-count table,
// the steps of each playback mode with the retail arithmetic, the frame
// window and the approach of a frame toward a target.

#include <gtest/gtest.h>

#include <vector>

#include "runtime/animation/animation_cursor.h"

namespace plankrun::testing {
namespace {

using runtime::AnimationCursor;
using runtime::AnimationTableView;

// 60 animations of 30 frames, but 3 (10 frames), 4 (none) and 46 (7 frames).
struct Table {
  // The function is called on the spot to fill the member. Animation 46 differs from the default
  // 30 frames so that a fallback to it can be told from an ordinary request.
  std::vector<std::uint8_t> frames = [] {
    std::vector<std::uint8_t> f(60, 30);
    f[3] = 10;
    f[4] = 0;
    f[46] = 7;
    return f;
  }();
  // The view points into `frames`, so the table must outlive it.
  AnimationTableView view() const { return {frames.data(), frames.size()}; }
};

// A cursor at `frame` in `mode`, moving one frame a step of 256.
AnimationCursor moving(std::uint8_t mode, int frame, int direction, int end, int count = 10) {
  AnimationCursor c;
  c.mode = mode;
  c.frame = static_cast<std::int16_t>(frame);
  c.direction = static_cast<std::int8_t>(direction);
  c.end_frame = static_cast<std::int8_t>(end);
  c.frame_count = static_cast<std::uint8_t>(count);
  // Positions have the frame in the upper 16 bits and the fraction in the lower 16. A step of 256
  // moves 256 * 0x10000 >> 8 = 0x10000, which is one whole frame.
  c.speed = 0x10000;
  return c;
}

TEST(AnimationCursor, ApproachMovesFiveThreeOrOneFramesWithoutPassingTheTarget) {
  // The step grows with the distance: 1 frame for a distance of 2, 3 for 4 or 10, and 5 for 13 or
  // more. The last case is 65535 frames apart, which does not fit in 16 bits, so the distance has
  // to be computed in a wider type.
  const std::vector<std::pair<std::pair<int, int>, int>> cases = {
      {{0, 20}, 5},   {{18, 20}, 19}, {{21, 20}, 20}, {{30, 20}, 27}, {{40, 20}, 35},
      {{20, 20}, 20}, {{16, 20}, 19}, {{7, 20}, 12},  {{-32768, 32767}, -32763},
  };
  for (const auto& [from, next] : cases) {
    EXPECT_EQ(runtime::approach_animation_frame(static_cast<std::int16_t>(from.first),
                                                static_cast<std::int16_t>(from.second)),
              next)
        << from.first << " -> " << from.second;
  }
}

TEST(AnimationCursor, RequestClampsTheRangeAndFallsBackOnAnimation46) {
  const Table t;
  struct Case {
    std::uint16_t id;
    int start, end;
    std::uint16_t used;
    int first, last, direction, done;
    bool fell_back;
  };
  // An end of -1 stands for the last frame. Animation 3 has frames 0 to 9, so a start of 12
  // becomes 9, and with an end of 2 it plays backwards. A start equal to the end gives direction 0
  // and is done at once. Animation 4 has no frames and 60 lies past the table, so both use 46.
  const Case cases[] = {
      {3, 3, -1, 3, 3, 9, 1, 0, false}, {3, 9, -1, 3, 9, 9, 0, 1, false}, {3, 12, 2, 3, 9, 2, -1, 0, false},
      {3, -5, 40, 3, 0, 9, 1, 0, false}, {4, 0, -1, 46, 0, 6, 1, 0, true},  {60, 2, 2, 46, 2, 2, 0, 1, true},
  };
  for (const Case& c : cases) {
    AnimationCursor cursor;
    cursor.fraction = 0x1234;
    cursor.mode = 3;
    // The last argument is the bounce frame, of which only the low byte is kept: 0x105 gives 5.
    const std::uint64_t answer = cursor.request(t.view(), c.id, c.start, c.end, 0x105);
    EXPECT_EQ(answer & runtime::kCursorSet, runtime::kCursorSet);
    EXPECT_EQ((answer & runtime::kFellBack) != 0, c.fell_back) << c.id;
    EXPECT_EQ(runtime::packed_requested(answer), c.id);
    EXPECT_EQ(runtime::packed_used(answer), c.used);
    EXPECT_EQ(runtime::packed_frames(answer), t.frames[c.used]);
    EXPECT_EQ(cursor.animation, c.used);
    EXPECT_EQ(cursor.start_frame, c.first) << c.id << " " << c.start;
    EXPECT_EQ(cursor.frame, c.first);
    EXPECT_EQ(cursor.end_frame, c.last) << c.id << " " << c.end;
    EXPECT_EQ(cursor.direction, c.direction);
    EXPECT_EQ(cursor.done, c.done);
    EXPECT_EQ(cursor.bounce_frame, 5);
    EXPECT_EQ(cursor.fraction, 0);
    EXPECT_EQ(cursor.mode, runtime::kRangeMode);
  }
}

TEST(AnimationCursor, RequestWithoutAnyFramesLeavesTheCursor) {
  const std::vector<std::uint8_t> empty46(47, 0);
  const std::vector<std::uint8_t> short_table(10, 5);
  // In the first table animation 46 exists but has no frames; in the second both 20 and 46 lie
  // past the end. Either way the fallback fails too, which is reported without touching the
  // cursor.
  for (const auto& frames : {empty46, short_table}) {
    AnimationCursor cursor;
    cursor.frame = 4;
    const std::uint64_t answer = cursor.request({frames.data(), frames.size()}, 20, 0, -1, 0);
    EXPECT_EQ(answer & runtime::kCursorSet, 0u);
    EXPECT_NE(answer & runtime::kFellBack, 0u);
    EXPECT_EQ(runtime::packed_frames(answer), 0u);
    EXPECT_EQ(cursor.frame, 4);
    EXPECT_EQ(cursor.animation, 0);
  }
}

TEST(AnimationCursor, CycleLoopsTheAnimationOrRefusesWithoutFallback) {
  const Table t;
  AnimationCursor cursor;
  cursor.frame = 5;
  cursor.done = 1;
  std::uint64_t answer = cursor.cycle(t.view(), 3, -1);
  EXPECT_EQ(answer & (runtime::kCursorSet | runtime::kFellBack), runtime::kCursorSet);
  EXPECT_EQ(runtime::packed_frames(answer), 10u);
  EXPECT_EQ(cursor.mode, runtime::kLoopMode);
  EXPECT_EQ(cursor.direction, -1);
  // A cycle starts at frame 0 even when it plays backwards; the first step down then wraps to the
  // last frame.
  EXPECT_EQ(cursor.frame, 0);
  EXPECT_EQ(cursor.done, 0);
  // Animation 4 has no frames and 99 lies past the table. Unlike request(), cycle() does not
  // switch to 46: it sets the flag, reports the id it was asked for and leaves animation 3
  // playing.
  for (std::uint16_t id : {std::uint16_t{4}, std::uint16_t{99}}) {
    answer = cursor.cycle(t.view(), id, 1);
    EXPECT_EQ(answer & (runtime::kCursorSet | runtime::kFellBack), runtime::kFellBack);
    EXPECT_EQ(runtime::packed_used(answer), id);
    EXPECT_EQ(cursor.animation, 3);
  }
}

TEST(AnimationCursor, TheStepIsAnArithmeticShiftOfTheProduct) {
  // The shift by 8 rounds down, not toward zero: -1 stays -1 where a division by 256 would give 0,
  // and -257 gives -2.
  const std::pair<int, int> cases[] = {{-1, -1}, {-256, -1}, {-257, -2}, {255, 0}, {256, 1}, {513, 2}};
  for (const auto& [product, delta] : cases) {
    AnimationCursor c = moving(runtime::kRangeMode, 5, 1, 100);
    c.speed = product;
    c.advance(1, 0);
    // Frame and fraction are joined again before comparing, because a step of -1 from frame 5
    // leaves frame 4 with fraction 0xFFFF.
    EXPECT_EQ((c.frame << 16 | c.fraction) - (5 << 16), delta) << product;
  }
  AnimationCursor held = moving(runtime::kHoldMode, 5, 1, 100);
  EXPECT_EQ(held.advance(256, 0), 5u << 16);
  EXPECT_EQ(held.frame, 5);
}

TEST(AnimationCursor, ARangeWithABounceFrameSwingsAndOneWithoutFinishes) {
  AnimationCursor c = moving(runtime::kRangeMode, 0, 1, 9);
  c.bounce_frame = 2;
  std::vector<int> frames;
  for (int i = 0; i < 20; ++i) {
    c.advance(256 * 3, 0);
    frames.push_back(c.frame);
  }
  // A step that would pass an end stops on it, and the next step turns round. So 3 goes to 2 and
  // not to 0, then up to 5 and 8, stops at 9 and returns to 6. The starting frame 0 lies below the
  // bounce frame and is not seen again.
  const std::vector<int> expected = {3, 6, 9, 6, 3, 2, 5, 8, 9, 6, 3, 2, 5, 8, 9, 6, 3, 2, 5, 8};
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(c.done, 0);

  AnimationCursor end = moving(runtime::kRangeMode, 8, 1, 9);
  EXPECT_EQ(end.advance(256, 0), 9u << 16 | 9u);
  EXPECT_EQ(end.done, 0);
  // Reaching the end frame is not enough to finish; it takes a further step from there.
  end.advance(256, 0);
  EXPECT_EQ(end.done, 1);
  EXPECT_EQ(end.frame, 9);
}

// At the high frame rates a range at its end finishes, or swings back, only
// on a step that completes a whole retail frame; it holds its end frame on
// the sub-ticks between.
TEST(AnimationCursor, ARangeAtItsEndWaitsForAStepThatCompletesAWholeFrame) {
  AnimationCursor end = moving(runtime::kRangeMode, 8, 1, 9);
  end.advance(256, 0);
  // Steps of 64 are quarters of a retail frame. Three of them pass false and wait, and the fourth
  // completes the frame.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(end.advance(64, 0, false), 9u << 16 | 9u);
    EXPECT_EQ(end.done, 0) << "sub-tick " << i;
  }
  end.advance(64, 0, true);
  EXPECT_EQ(end.done, 1);
  EXPECT_EQ(end.frame, 9);

  AnimationCursor swing = moving(runtime::kRangeMode, 8, 1, 9);
  swing.bounce_frame = 2;
  swing.advance(256, 0);
  swing.advance(64, 0, false);
  EXPECT_EQ(swing.direction, 1);
  EXPECT_EQ(swing.end_frame, 9);
  swing.advance(64, 0, true);
  EXPECT_EQ(swing.direction, -1);
  // On turning, the bounce frame becomes the new end frame.
  EXPECT_EQ(swing.end_frame, 2);
  EXPECT_EQ(swing.frame, 9);  // back from a quarter past the end
  EXPECT_EQ(swing.fraction, 0);
}

TEST(AnimationCursor, ALoopWrapsAtBothEndsKeepingTheFraction) {
  AnimationCursor down = moving(runtime::kLoopMode, 0, -1, 0);
  down.fraction = 0x100;
  down.speed = 0x200;  // 0x200 in 1/65536 frames a step of 256
  // 0x100 - 0x200 borrows from the frame, giving frame -1 with fraction 0xFF00. The upper half of
  // the answer holds that frame before wrapping, 0xFFFF, while the cursor holds 9.
  EXPECT_EQ(down.advance(256, 0), 0xFFFF0000u + 9);
  EXPECT_EQ(down.frame, 9);
  EXPECT_EQ(down.fraction, 0xFF00);

  AnimationCursor up = moving(runtime::kLoopMode, 9, 1, 0);
  up.fraction = 0x8000;
  // The answer again has the frame before wrapping, 10, while the cursor is already back at 0.
  EXPECT_EQ(up.advance(256, 0), 10u << 16 | 10u);
  EXPECT_EQ(up.frame, 0);
  EXPECT_EQ(up.fraction, 0x8000);
  EXPECT_EQ(up.advance(256, 0), 1u << 16 | 10u);
  EXPECT_EQ(up.frame, 1);
}

TEST(AnimationCursor, TheTimedPingPongFollowsTheClock) {
  AnimationCursor c = moving(runtime::kTimedPingPongMode, 0, 1, 0);
  c.swing_low = 2;
  c.swing_high = 6;
  c.swing_start = 100;
  std::vector<int> up;
  for (int time = 100; time < 120; time += 2) {
    c.advance(256, time);
    up.push_back(c.frame);
  }
  // The frame follows from the time since swing_start, not from the frame before. At this speed a
  // frame lasts 0x20000 / 0x10000 = 2 clock units, so 108 gives 2 + 4 = 6, the top, and 116 is
  // back at 2.
  EXPECT_EQ(up, (std::vector<int>{2, 3, 4, 5, 6, 5, 4, 3, 2, 3}));
  EXPECT_EQ(c.advance(256, 116), 1u);

  // With the ends exchanged the swing still begins at swing_low, so it now runs down first.
  c.swing_low = 6;
  c.swing_high = 2;
  std::vector<int> down;
  for (int time = 100; time < 120; time += 2) {
    c.advance(256, time);
    down.push_back(c.frame);
  }
  EXPECT_EQ(down, (std::vector<int>{6, 5, 4, 3, 2, 3, 4, 5, 6, 5}));
  EXPECT_EQ(c.advance(256, 116), 6u);

  AnimationCursor still = c;
  // A speed of 0 cannot be divided by, and one above 0x20000 gives a frame length of 0. In both
  // cases the cursor keeps its frame and fraction.
  still.speed = 0;
  still.frame = 11;
  still.fraction = 0x40;
  EXPECT_EQ(still.advance(256, 150), 11u << 16 | 0x40u);
  EXPECT_EQ(still.frame, 11);
  still.speed = 0x20001;  // 0x20000 / speed is 0
  EXPECT_EQ(still.advance(256, 150), 11u << 16 | 0x40u);
}

TEST(AnimationCursor, TheEndlessPingPongSwapsItsEndsAtEachArrival) {
  AnimationCursor c = moving(runtime::kEndlessPingPongMode, 0, 1, 3);
  c.start_frame = 0;
  std::vector<int> frames;
  for (int i = 0; i < 9; ++i) {
    c.advance(256, 0);
    frames.push_back(c.frame);
  }
  // The ends are swapped in the step that arrives, not in the one after as in a range with a
  // bounce frame. The ninth step reaches 3, so the cursor already points back toward 0.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 2, 1, 0, 1, 2, 3}));
  EXPECT_EQ(c.direction, -1);
  EXPECT_EQ(c.end_frame, 0);
  EXPECT_EQ(c.start_frame, 3);
  EXPECT_EQ(c.done, 0);
}

TEST(AnimationCursor, FrameReachedTestsTheWindowOrItsOutside) {
  struct Case {
    int a, b, flag, frame;
    bool reached;
  };
  // With flag 0 the frame must lie in the window, and with -1 outside it. A window whose first
  // frame is greater than its second runs over the end of the animation: 28 to 2 includes 30 and 1
  // but not 10.
  const Case cases[] = {
      {5, 8, 0, 5, true},    {5, 8, 0, 9, false}, {28, 2, 0, 30, true}, {28, 2, 0, 1, true}, {28, 2, 0, 10, false},
      {5, 8, -1, 6, false},  {5, 8, -1, 8, true}, {28, 2, -1, 10, true}, {28, 2, -1, 29, false},
  };
  for (const Case& c : cases) {
    AnimationCursor cursor;
    cursor.window_a = static_cast<std::int16_t>(c.a);
    cursor.window_b = static_cast<std::int16_t>(c.b);
    cursor.window_flag = static_cast<std::int8_t>(c.flag);
    cursor.window_animation = 12;
    EXPECT_EQ(cursor.frame_reached(12, static_cast<std::int16_t>(c.frame)), c.reached)
        << c.a << ".." << c.b << " flag " << c.flag << " frame " << c.frame;
    // Another animation does not match, whatever the frame and the flag.
    EXPECT_FALSE(cursor.frame_reached(13, static_cast<std::int16_t>(c.frame)));
  }
}

}  // namespace
}  // namespace plankrun::testing

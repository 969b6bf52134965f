// The animation frame cursor's steps. Positions are 16.16 frames in 32 bits
// and wrap as the retail arithmetic does.

#include "runtime/animation/animation_cursor.h"

#include <algorithm>

#include "runtime/bridge/retail_checks.h"

namespace plankrun::runtime {

namespace {

constexpr std::string_view kAdvance = "Animation_Advance";

// Signed overflow is undefined in C++, so the sum is taken unsigned and converted back: 0x7FFFFFFF
// + 1 gives the lowest negative number.
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int8_t sign(int value) { return static_cast<std::int8_t>(value > 0 ? 1 : value < 0 ? -1 : 0); }

std::uint32_t high_half(std::int32_t position) { return static_cast<std::uint32_t>(position) & 0xFFFF0000u; }

// Whether a cursor moving in `direction` has arrived at or passed `end`.
bool arrived(std::int8_t direction, std::int32_t frame, std::int32_t end) {
  // A direction of 0 never arrives, whatever the frame.
  return (direction == 1 && frame >= end) || (direction == -1 && frame <= end);
}

// Each field is masked to its width so it cannot spill into its neighbour, and widened to 64 bits
// before the shift, since shifting a 32-bit value by 32 or 48 is undefined.
std::uint64_t packed(bool set, bool fell_back, std::uint32_t requested, std::uint32_t used, std::uint32_t frames) {
  return (set ? kCursorSet : 0) | (fell_back ? kFellBack : 0) | std::uint64_t{requested & 0xFFFF} << 16 |
         std::uint64_t{used & 0xFFFF} << 32 | std::uint64_t{frames & 0xFF} << 48;
}

}  // namespace

// The step is chosen anew from the remaining distance on each call, so the approach slows down:
// from 0 toward 20 the calls give 5, 10, 13, 16, 19, 20.
std::int16_t approach_animation_frame(std::int16_t current, std::int16_t target) {
  if (current == target) return target;
  const auto distance = static_cast<std::uint16_t>(target > current ? target - current : current - target);
  const int step = distance >= 13 ? 5 : distance >= 4 ? 3 : 1;
  if (target > current) return static_cast<std::int16_t>(std::min(current + step, int{target}));
  return static_cast<std::int16_t>(std::max(current - step, int{target}));
}

bool frame_in_window(std::int32_t a, std::int32_t b, bool outside, std::int32_t frame) {
  if (!outside) return a > b ? (frame <= b || frame >= a) : (a <= frame && frame <= b);
  return a > b ? (b <= frame && frame <= a) : (frame <= a || frame >= b);
}

std::uint64_t AnimationCursor::request(AnimationTableView table, std::uint16_t id, int start, int end, int bounce) {
  const bool fell_back = table.frames(id) == 0;
  const std::uint16_t used = fell_back ? kFallbackAnimation : id;
  const std::uint32_t frames = table.frames(used);
  if (frames == 0) return packed(false, fell_back, id, used, 0);

  const int last = static_cast<int>(frames) - 1;
  // With 10 frames, -1 and 12 both become 9, while -5 becomes 0. Only -1 means the last frame;
  // other negatives are held at the first.
  const auto clamp = [&](int value) {
    if (value == -1) value = last;
    if (value >= static_cast<int>(frames)) return last;
    return value <= 0 ? 0 : value;
  };
  start = clamp(start);
  end = clamp(end);

  animation = used;
  frame_count = static_cast<std::uint8_t>(frames);
  mode = kRangeMode;
  // Taken from the clamped values: a request for 0 to -1 on 10 frames runs from 0 to 9 and so
  // plays forward.
  direction = sign(end - start);
  end_frame = static_cast<std::int8_t>(end);
  bounce_frame = static_cast<std::int8_t>(bounce);
  start_frame = static_cast<std::int16_t>(start);
  frame = static_cast<std::int16_t>(start);
  fraction = 0;
  // The end is compared as the signed byte it is stored as.
  done = start == end_frame ? 1 : 0;
  return packed(true, fell_back, id, used, frames);
}

std::uint64_t AnimationCursor::cycle(AnimationTableView table, std::uint16_t id, int direction_word) {
  const std::uint32_t frames = table.frames(id);
  // Unlike request, no fallback animation is played here; bit 8 without bit 0 tells the caller
  // that the cursor is untouched.
  if (frames == 0) return packed(false, true, id, id, 0);
  animation = id;
  direction = static_cast<std::int8_t>(direction_word);
  frame_count = static_cast<std::uint8_t>(frames);
  mode = kLoopMode;
  frame = 0;
  fraction = 0;
  done = 0;
  return packed(true, false, id, id, frames);
}

// Arrival is tested on the frame the previous step left, before moving, so the end frame stays for
// at least one step before the range finishes or turns. The meaning of the returned word depends
// on the mode.
std::uint32_t AnimationCursor::advance(int step, int time, bool whole_frame) {
  if (whole_frame && (mode == kRangeMode || mode == kHoldMode) && arrived(direction, frame, end_frame)) {
    // Swapping the two frames makes the old end the next turning point: start 0, end 9, bounce 4
    // plays 0 to 9, back to 4, up to 9 again, and so on.
    if (bounce_frame > 0) {
      std::swap(end_frame, bounce_frame);
      direction = static_cast<std::int8_t>(-direction);
    } else {
      done = 1;
    }
  }

  // An arithmetic shift: a product of -257 moves by -2, not -1.
  const std::int32_t delta =
      (mode == kHoldMode || mode == kTimedPingPongMode) ? 0 : wrap_mul(step, speed) >> 8;
  // Frame 3 with fraction 0x8000 becomes 0x00038000, which is 3.5 frames. The frame passes through
  // 16 unsigned bits so that a negative one keeps its bit pattern.
  std::int32_t position =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(frame)) << 16 | fraction);
  if (direction == -1) position = wrap_sub(position, delta);
  if (direction == 1) position = wrap_add(position, delta);
  // The arithmetic shift rounds down: a position of -1 splits into frame -1 and fraction 0xFFFF,
  // which join to the same position again.
  frame = static_cast<std::int16_t>(position >> 16);
  fraction = static_cast<std::uint16_t>(position & 0xFFFF);
  const std::int32_t moved = frame;
  const auto whole = static_cast<std::uint32_t>(position);

  switch (mode) {
    case kRangeMode:
      // An overshoot is pulled back to the end, but the answer keeps the unclamped frame in its
      // high half. From 8.5, moving 2 frames with end 9 stores frame 9 and answers 0x000A0009. The
      // done flag waits for a later call.
      if (arrived(direction, moved, end_frame)) {
        frame = end_frame;
        return high_half(position) | static_cast<std::uint16_t>(frame);
      }
      return whole;
    case kLoopMode:
      // Running off the end restarts at frame 0 whatever the overshoot, and the fraction is kept:
      // 9.5 plus 1 in a 10-frame loop becomes 0.5.
      if (moved >= frame_count) {
        frame = 0;
        return high_half(position) | frame_count;
      }
      if (position < 0) {
        frame = static_cast<std::int16_t>(frame_count - 1);
        return high_half(position) + frame_count - 1;
      }
      return high_half(position) | frame_count;
    case kTimedPingPongMode: {
      // These cases would divide by zero below: equal frames give a cycle length of 0, and a speed
      // beyond 0x20000 in size gives a quotient of 0. Speed is tested for 0 before it is used as a
      // divisor.
      if (swing_low == swing_high || speed == 0 || 0x20000 / speed == 0) return whole;
      const std::int32_t ticks = checked_divide(wrap_sub(time, swing_start), 0x20000 / speed, kAdvance);
      const std::int32_t span = swing_high - swing_low;
      if (span > 0) {
        // The frame comes from the time alone, not from the previous frame. With frames 2 and 6,
        // speed 0x10000 and 10 time units gone, ticks is 10 / 2 = 5; the cycle is 8 long, 5 is
        // past the span of 4, so the frame is 2 + (8 - 5) = 5.
        const std::int32_t cycle_length = 2 * span;
        const std::int32_t r = ticks % cycle_length;
        frame = static_cast<std::int16_t>(swing_low + (r <= span ? r : cycle_length - r));
        return static_cast<std::uint32_t>(ticks / cycle_length);
      }
      // The mirror image for a swing that first runs down, such as 6, 5, 4, 3, 2, 3. Its answer
      // carries the frame in the low half, where the upward swing answers the plain cycle count.
      const std::int32_t cycle_length = -2 * span;
      const std::int32_t r = ticks % cycle_length;
      frame = static_cast<std::int16_t>(swing_low - (r <= -span ? r : cycle_length - r));
      return (static_cast<std::uint32_t>(ticks / cycle_length) & 0xFFFF0000u) | static_cast<std::uint16_t>(frame);
    }
    case kEndlessPingPongMode:
      if (arrived(direction, moved, end_frame)) {
        // The old end is saved because the two ends trade places: 0 to 9 becomes 9 to 0. The turn
        // happens in the arriving step itself, not in the next one as for a range.
        const std::int8_t old_end = end_frame;
        direction = static_cast<std::int8_t>(-direction);
        frame = old_end;
        end_frame = static_cast<std::int8_t>(start_frame & 0xFF);
        start_frame = old_end;
        return high_half(position) | static_cast<std::uint16_t>(old_end);
      }
      return whole;
    default:
      return whole;
  }
}

// The window fields are only read here; request, cycle and advance leave them alone, so they must
// be filled in before this is asked.
bool AnimationCursor::frame_reached(std::uint16_t id, std::int16_t at) const {
  if (id != window_animation) return false;
  return frame_in_window(window_a, window_b, window_flag < 0, at);
}

}  // namespace plankrun::runtime

#pragma once
// The animation frame cursor: a host record that steps the frame of one model
// animation with the retail timing. The world objects' animation step copies
// an object's animation words into a cursor, advances it once a frame and
// writes the words back; the skater's animation requests set one up.

#include <cstddef>
#include <cstdint>

namespace plankrun::runtime {

// The frame counts of a model's animations: byte i is the number of frames
// of animation i, 0 when the model has no animation i.
struct AnimationTableView {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;

  // The frame count of animation `id`; 0 when the table has no such entry.
  std::uint32_t frames(std::uint32_t id) const { return id < size ? data[id] : 0; }
};

// The animation a request falls back on when the requested one has no frames.
inline constexpr std::uint16_t kFallbackAnimation = 46;

// Playback modes.
inline constexpr std::uint8_t kRangeMode = 0;
inline constexpr std::uint8_t kLoopMode = 1;
inline constexpr std::uint8_t kHoldMode = 2;
inline constexpr std::uint8_t kTimedPingPongMode = 3;
inline constexpr std::uint8_t kEndlessPingPongMode = 4;

// Bits of the packed answer of `request` and `cycle`.
inline constexpr std::uint64_t kCursorSet = 1;
inline constexpr std::uint64_t kFellBack = 1 << 8;
inline constexpr std::uint64_t packed_requested(std::uint64_t answer) { return (answer >> 16) & 0xFFFF; }
inline constexpr std::uint64_t packed_used(std::uint64_t answer) { return (answer >> 32) & 0xFFFF; }
inline constexpr std::uint64_t packed_frames(std::uint64_t answer) { return (answer >> 48) & 0xFF; }

// The next frame from `current` toward `target`: 5 frames at a time while 13
// or more away, 3 while 4 or more, else 1, never past the target.
std::int16_t approach_animation_frame(std::int16_t current, std::int16_t target);

// Whether `frame` lies in the window [a, b] (wrapping when a > b), or outside
// it when `outside` is set.
bool frame_in_window(std::int32_t a, std::int32_t b, bool outside, std::int32_t frame);

struct AnimationCursor {
  std::uint16_t animation = 0;
  std::int16_t frame = 0;
  std::uint16_t fraction = 0;  // 1/65536 frame
  std::int32_t speed = 0;      // one step moves (step * speed) >> 8 in 1/65536 frames
  std::uint8_t mode = kRangeMode;
  std::int8_t direction = 0;   // +1, -1 or 0
  std::int8_t end_frame = 0;
  std::int8_t bounce_frame = 0;  // the range swings back here from its end; 0 or less: none
  std::int16_t swing_low = 0;    // the timed ping-pong's two frames and start time
  std::int16_t swing_high = 0;
  std::int16_t swing_start = 0;
  std::uint8_t frame_count = 0;
  std::uint8_t done = 0;  // 1 once a range has finished
  std::int16_t start_frame = 0;
  std::int16_t window_a = 0;  // the frame_reached window
  std::int16_t window_b = 0;
  std::uint16_t window_animation = 0;
  std::int8_t window_flag = 0;  // negative: the window is the outside of [a, b]

  // Plays `start`..`end` of animation `id` (-1: its last frame), then swings
  // between the end and `bounce` when that is above 0. An id without frames
  // plays the fallback animation instead; when that has none either, the
  // cursor is left as it was. The packed answer: bit 0 set, bit 8 fell back,
  // bits 16-31 the requested id, 32-47 the used id, 48-55 its frame count.
  std::uint64_t request(AnimationTableView table, std::uint16_t id, int start, int end, int bounce);
  // Loops animation `id` from frame 0 in `direction`; an id without frames
  // changes nothing and answers bit 8.
  std::uint64_t cycle(AnimationTableView table, std::uint16_t id, int direction);
  // One step: `step` is the frame-time scale (256 a 30-a-second tick) and
  // `time` the game's frame counter (for the timed ping-pong). A range at its
  // end finishes or swings back on the next step that completes a whole
  // retail frame: `whole_frame` is false on a sub-tick of the high frame
  // rates that completes none, and the end then waits.
  std::uint32_t advance(int step, int time, bool whole_frame = true);
  // Whether the last step's window of animation `id` holds `frame`.
  bool frame_reached(std::uint16_t id, std::int16_t frame) const;
};

static_assert(sizeof(AnimationCursor) == 36);
static_assert(offsetof(AnimationCursor, speed) == 8);
static_assert(offsetof(AnimationCursor, mode) == 12);
static_assert(offsetof(AnimationCursor, swing_low) == 16);
static_assert(offsetof(AnimationCursor, frame_count) == 22);
static_assert(offsetof(AnimationCursor, start_frame) == 24);

}  // namespace plankrun::runtime

#pragma once
// The frame-rate and timing reports of the recording table, printed when a
// report window of at least half a second closes.

#include <cstdint>

namespace plankrun::video {

// The split timing accumulated over one report window, in counter ticks.
struct SplitWindow {
  std::int64_t update = 0;         // the game's update time
  std::int64_t drawing = 0;        // the game's drawing time
  std::int64_t present = 0;        // time spent in presents
  std::int64_t categories[4] = {};  // video calls: draws, clears, textures, other
};

struct FrameWindow {
  std::uint32_t frames;
  double seconds;   // the window's length
  double shortest;  // seconds between two presents
  double longest;
  std::uint32_t rate;
  std::int64_t frequency;           // counter ticks a second
  std::uint64_t limiter_wait_us;    // the frame limiter's total wait so far
};

// Prints the frame-rate, split and atmosphere lines from the window and the
// growth of the OpenGL table's statistics since the last report, then keeps
// those statistics as the next baseline.
void print_frame_reports(const FrameWindow& window, const SplitWindow& split);

}  // namespace plankrun::video

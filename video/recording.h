#pragma once
// The recording video table "recording", always the table the game library
// draws through: it forwards every operation to the OpenGL table when a
// renderer exists (and answers alone when none does), counts what each frame
// did, times the video calls when split timing is on, and at each present
// reports texture-pack progress, takes screenshots, measures and shows the
// frame rate.

#include <cstdint>
#include <string>

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

extern const PnHalVideo kRecording;

// What one frame did, from begin_frame to the next begin_frame.
struct FrameCounters {
  std::uint32_t draws;
  std::uint32_t vertices;
  std::uint32_t sprites;
  std::uint32_t clears;
  std::uint32_t viewports;
  std::uint32_t textures_created;
  std::uint32_t texture_updates;
  std::uint32_t textured_draws;
};

// The start-up's settings of the table.
struct RecordingSettings {
  const PnHalVideo* inner = nullptr;  // the OpenGL table, or null without a renderer
  std::int32_t picture_width = 0;     // 0: not known
  bool stretch = false;
  std::string screenshot_folder;      // empty: no screenshots
  std::uint32_t screenshot_at = 0;    // the present to shoot at; 0: never
  std::int32_t (*screenshot_hotkey)() = nullptr;  // the game library's hotkey export, or null
  std::uint64_t (*limiter_wait_us)() = nullptr;   // the frame limiter's total wait, or null
  bool show_fps = false;   // the overlay
  bool log_fps = false;    // the frame-rate reports
  bool split = false;      // split timing
};

// The performance counter the split timing and the frame rate read, and its
// ticks a second; tests set their own.
struct RecordingClock {
  std::int64_t (*now)() = nullptr;  // null: the monotonic clock in nanoseconds
  std::int64_t frequency = 1000000000;
};

// Takes the settings and starts the timing and frame-rate measurements afresh.
void recording_configure(const RecordingSettings& settings);
const RecordingSettings& recording_settings();
void recording_set_clock(const RecordingClock& clock);
const FrameCounters& recording_frame_counters();

}  // namespace plankrun::video

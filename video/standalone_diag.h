#pragma once
// The timing diagnostic (PN_DIAG): takes one timing record for every presented
// frame, splits the run into scenes (menu, loading, a level with its mode) and
// prints a line when a scene starts, a line for each slow frame with what it
// spent its time on, a summary when a scene ends, and the OpenGL driver's
// messages. Each scene's profile samples go to the sampling profiler. Runs on
// the presenting thread.

#include <cstdint>
#include <string>

#include "shared/kit_abi/kit_abi.h"

namespace plankrun::kitdll::diag {

// The video-table operations the recording table times.
enum Call : std::uint8_t {
  kNone = 0,
  kBeginFrame = 1,
  kClear = 2,
  kSetViewport = 3,
  kSetScissor = 4,
  kDraw = 5,
  kDrawSprite = 6,
  kTextureCreate = 7,
  kTextureUpdate = 8,
  kTextureDestroy = 9,
  kPaletteUpdate = 10,
};

// "none", "begin_frame", ... "palette_update"; "?" above 10.
const char* call_name(std::uint8_t call);

// One presented frame, filled by the recording table; times in milliseconds.
struct Frame {
  double frame_ms = 0.0;          // from the previous present to this one
  double game_update_ms = 0.0;    // with the frame limiter's wait
  double limiter_wait_ms = 0.0;
  double game_drawing_ms = 0.0;
  double video_calls_ms = 0.0;
  double texture_calls_ms = 0.0;
  double present_ms = 0.0;
  double longest_call_ms = 0.0;
  std::uint8_t longest_call = kNone;
  std::uint32_t draws = 0;  // draws and sprite draws
  std::uint32_t textures_made = 0;
  std::uint32_t textures_updated = 0;
};

// Switches the diagnostic on when PN_DIAG says so (and the light profile
// unless PN_DIAG_PROFILE is "0" or a raw profile runs); false when off.
bool start(void* game_library);
bool start(PnSceneWordsFn scene_words);

bool on();
// The current scene's name while on, else empty.
std::string scene();
// Frames seen since start (the first is 1).
std::uint64_t frame_number();
void frame(const Frame& frame);

// The end of the run (registered with atexit): stops the profiler and ends
// the last scene.
void at_exit();

}  // namespace plankrun::kitdll::diag

#pragma once
// Inside the SDL adapters: an audio stream as the adapters keep it, and the
// two steps of mixing it into a device's output.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "video/sdl_api.h"

namespace plankrun::video::sdl {

struct AudioStream {
  AudioSpec source{};
  AudioSpec destination{};
  std::mutex mutex;  // guards everything below
  std::vector<std::uint8_t> queue;
  std::size_t head = 0;   // first unplayed byte of `queue`
  double position = 0.0;  // fractional source frame of the next output frame
  float ratio = 1.0f;
  float gain = 1.0f;
  AudioStreamCallback get_callback = nullptr;
  void* userdata = nullptr;
  AudioDeviceID device = 0;  // bound to, 0 when unbound
};

}  // namespace plankrun::video::sdl

namespace plankrun::video::adapters {

// Asks the stream's get-callback for the bytes that the next `frames` output
// frames at `rate` Hz lack (none when nothing is lacking); takes no lock
// while the callback runs.
void top_up_stream(sdl::AudioStream& stream, std::size_t frames, int rate);

// Adds the stream's next `frames` frames, resampled by its rate and
// frequency ratio (linearly) and scaled by its gain, to `out` (float frames
// of the device's channels), and drops the source frames it used. A stream
// that runs dry leaves the rest of `out` as it was.
void mix_stream(sdl::AudioStream& stream, float* out, std::size_t frames, const sdl::AudioSpec& device);

}  // namespace plankrun::video::adapters

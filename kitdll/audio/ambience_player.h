#pragma once
// The ambience player: once a frame the draw kit hands it the weather mix.
// The first audible mix starts the loop synthesis on a thread of its own;
// once the loops are ready they become looping sounds of the audio backend,
// and then each loop gets at most one voice, started when it is wanted,
// smoothed towards the mix's level and rate, paused with the game and stopped
// after three seconds of silence. `PN_AMBIENCE_DUMP` names a folder that
// receives the five loops as WAV files; `PN_AMBIENCE_LOG` adds a status line
// a second. Runs on the game thread only.

#include <array>
#include <cstdint>

#include "kitdll/audio/ambience_loops.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::weather_sound {
struct Mix;
}  // namespace plankrun::runtime::weather_sound

namespace plankrun::kitdll {

inline constexpr std::int32_t kSilentMillibels = -10000;

// One loop's sound and voice, and what was last sent to the voice.
struct AmbienceLayer {
  std::uint32_t sound = 0;  // 0: none
  std::uint32_t voice = 0;  // 0: none
  float level = 0;          // smoothed
  float pitch = 1;          // smoothed
  std::int32_t volume = kSilentMillibels;
  std::int32_t frequency = 0;
  float silent_seconds = 0;  // while playing at level 0
};

class AmbiencePlayback {
 public:
  // The loops are made by `make_loop` into the process's loops.
  explicit AmbiencePlayback(LoopMaker make_loop);

  // One frame: the mix (null does nothing), the audio backend (null does
  // nothing) and the host clock in microseconds.
  void take(const runtime::weather_sound::Mix* mix, const PnHalAudio* audio, std::uint64_t now_us);

  const std::array<AmbienceLayer, kAmbienceLoops>& layers() const { return layers_; }

 private:
  // False while the loops are not yet sounds of the backend.
  bool hand_over(const runtime::weather_sound::Mix& mix, const PnHalAudio& audio);
  void apply_pause(bool paused, const PnHalAudio& audio);
  void status_line(const runtime::weather_sound::Mix& mix, std::uint64_t now_us);
  void play_layer(std::size_t loop, float target, float dt, const PnHalAudio& audio);

  LoopMaker make_loop_;
  bool made_ = false;
  bool paused_ = false;
  std::uint64_t last_us_ = 0;
  std::array<AmbienceLayer, kAmbienceLoops> layers_{};
  int chatty_ = -1;  // -1: not read yet
  std::uint64_t next_line_us_ = 0;
};

// Writes the 16-bit stereo loop at 32000 Hz as a WAV file; false when the
// file cannot be written.
bool write_loop_wav(const char* path, const std::vector<std::int16_t>& pcm);

// The process's player, over the standalone audio backend and the monotonic
// clock: the function the draw kit calls once a frame.
void take_ambience(const runtime::weather_sound::Mix* mix);

}  // namespace plankrun::kitdll

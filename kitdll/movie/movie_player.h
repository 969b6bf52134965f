#pragma once
// The one player and its mutex, shared by the movie seams, the named
// services and the music thread. Every `_locked` function expects the lock
// held.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "kitdll/movie/movie_source.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll::movie {

struct Player {
  std::unique_ptr<hal::MovieSource> source;
  hal::SourceInfo info;         // of the source, read when it opened
  bool music = false;           // a music track: no video
  bool windowed = false;        // presented into the picture rectangle
  bool video_open = false;      // the movie table's open succeeded
  bool repeat = false;          // starts over at its end
  std::uint32_t next_frame = 1;
  std::uint32_t frame_count = 0;
  std::uint64_t start_time = 0;  // game-clock microseconds when frame 1 was due
  std::uint32_t stream = 0;      // audio stream, 0 = none
  std::uint64_t frames_fed = 0;
  bool audio_ended = false;
  std::uint32_t handle = 0;
  std::int32_t volume = 0x8000;  // retail stream volume, 0x8000 = full
};

// The tables that pn_standalone_set_movie_hal installed (either may be null).
struct MovieHal {
  const PnHalMovie* movie = nullptr;
  const PnHalAudio* audio = nullptr;
};

std::mutex& lock();
Player& player();
MovieHal& hal();

// "movie: <line>" on standard error when PN_MOVIE_LOG is set.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Closes what is open (stream, video, source), resets the player and clears
// the guest handle word.
void close_locked();

// Tops the stream up to half a second of queued sound.
void feed_audio_locked(Player& p);

// Applies the player volume (and, for a movie, the movie volume offset) to the stream.
void apply_stream_volume_locked(Player& p);

// True when a source is open with a frame rate and its next frame is not yet due.
bool frame_pending_locked(const Player& p);

}  // namespace plankrun::kitdll::movie

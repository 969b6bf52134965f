/*
 * Keeps a music track's audio stream filled, either on a new detached thread or on the caller's
 * own. Each pass feeds the stream under the player lock, then sleeps with the lock released so
 * that the game thread can get in. A non-zero stop byte ends the loop, after which the body closes
 * the player unless the keep-open byte is set.
 */
#include "kitdll/movie/music_thread.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <system_error>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/movie/movie_player.h"
#include "kitdll/movie/standalone_movie.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::movie {

namespace {

constexpr std::uint64_t kPollNs = 3'000'000;

// Claimed by exchange in seam_begin_thread, so two starts cannot both succeed; the body or the
// error paths release it.
std::atomic<bool> g_thread_running{false};

// The guest byte the game thread shares with this thread, accessed whole.
std::atomic_ref<std::uint8_t> shared_byte(std::uint32_t address) {
  std::byte* host = arena::host_range(address, 1, true);
  if (host == nullptr) {
    char text[64];
    std::snprintf(text, sizeof text, "music thread: guest byte %08x is not committed", address);
    throw runtime::MemoryFault(text);
  }
  return std::atomic_ref<std::uint8_t>(*reinterpret_cast<std::uint8_t*>(host));
}

// True while the track still plays: feeds the stream, and sets the stop
// flag once the player is empty or the track has ended and drained.
bool feed_once() {
  std::lock_guard guard(lock());
  Player& p = player();
  if (p.source == nullptr) return false;
  feed_audio_locked(p);
  const PnHalAudio* audio = hal().audio;
  const bool drained = p.stream == 0 || audio == nullptr || audio->stream_queued == nullptr ||
                       audio->stream_queued(p.stream) == 0;
  // Both conditions are needed: an empty queue alone may be a short gap in feeding, and an ended
  // track may still have queued sound to play.
  return !(drained && p.audio_ended);
}

void music_thread_body() {
  std::atomic_ref<std::uint8_t> stop = shared_byte(kMusicStopFlag);
  log("music thread starts (stop flag %u)", static_cast<unsigned>(stop.load()));
  while (stop.load() == 0) {
    if (!feed_once()) stop.store(1);
    platform::sleep_for_ns(kPollNs);
  }
  if (shared_byte(kKeepPlayerOpen).load() == 0) {
    std::lock_guard guard(lock());
    close_locked();
    arena::store_word(kMusicClosedWord, 0);
  }
  // Reset so that the next run's loop does not end at once. The guest bytes are cleared before
  // g_thread_running, otherwise a newly started thread could have its own flags wiped by this one.
  stop.store(0);
  shared_byte(kMovieActive).store(0);
  g_thread_running.exchange(false);
  log("music thread ends");
}

}  // namespace

std::uint32_t seam_begin_thread(const SeamWords& words, const std::string&) {
  if (word_or(words, 0, 0) != kStreamThread) return 0;
  if (g_thread_running.exchange(true)) {
    log("begin thread: the music thread is still running, none started");
    return 0;
  }
  try {
    platform::start_thread([] {
      try {
        music_thread_body();
      } catch (const std::exception& error) {
        // shared_byte throws when a guest byte is not committed; releasing the claim here lets a
        // later start succeed.
        g_thread_running.exchange(false);
        std::fprintf(stderr, "movie: the music thread stopped: %s\n", error.what());
      }
    }).detach();
  } catch (const std::system_error& error) {
    g_thread_running.exchange(false);
    std::fprintf(stderr, "movie: the music thread cannot start: %s\n", error.what());
    return 0;
  }
  return 1;
}

std::uint32_t seam_stream_thread(const SeamWords&, const std::string&) {
  music_thread_body();
  return 0;
}

}  // namespace plankrun::kitdll::movie

/*
 * Answers movie and window-system calls by name: call_movie_service matches the name, passes the
 * argument words to a small handler and stores what it returns. Handlers that touch the player
 * take lock() first, because the music thread works on the same player; the sleep and cursor calls
 * take no lock.
 */
#include "kitdll/movie/movie_service.h"

#include <string_view>

#include "kitdll/arena/guest_access.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/movie/movie_player.h"
#include "kitdll/movie/standalone_movie.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_table.h"
#include "platform/clock.h"

namespace plankrun::kitdll {

namespace {

using Words = std::vector<std::uint32_t>;
using movie::hal;
using movie::lock;
using movie::player;

constexpr std::uint64_t kWaitStepMicros = 1000;

std::uint32_t sleep_service(const Words& words) {
  // Widened to 64 bits before the multiplication: 5000 ms is 5,000,000,000 ns, which would
  // overflow 32 bits.
  platform::sleep_for_ns(static_cast<std::uint64_t>(word_or(words, 0, 0)) * 1'000'000);
  return arena::load_byte(kMovieActive);
}

// 1 (after a millisecond more on the game clock) while the next frame is not yet due.
std::uint32_t wait_service() {
  std::lock_guard guard(lock());
  if (!movie::frame_pending_locked(player())) return 0;
  // Moves the clock on so that a caller looping on this wait reaches the due time even if nothing
  // else advances it.
  standalone_advance_clock(kWaitStepMicros);
  return 1;
}

std::uint32_t pause_service(const Words& words) {
  std::lock_guard guard(lock());
  const movie::Player& p = player();
  const std::uint8_t paused = static_cast<std::uint8_t>(word_or(words, 1, 0));
  movie::log("pause %u (stream %u)", static_cast<unsigned>(paused), p.stream);
  const PnHalAudio* audio = hal().audio;
  // The stream pause is an optional table entry, so both the table and the entry are checked
  // before the call.
  if (p.stream != 0 && audio != nullptr && audio->stream_pause != nullptr) audio->stream_pause(p.stream, paused != 0);
  return 0;
}

std::uint32_t service_service() {
  std::lock_guard guard(lock());
  if (player().source != nullptr) movie::feed_audio_locked(player());
  return 0;
}

std::uint32_t volume_service(const Words& words) {
  std::lock_guard guard(lock());
  movie::Player& p = player();
  // The -1 only serves the log line; without a second word the player's volume stays as it was.
  const std::int32_t volume = words.size() > 1 ? static_cast<std::int32_t>(words[1]) : -1;
  movie::log("volume %d (stream %u)", volume, p.stream);
  if (p.stream != 0 && hal().audio != nullptr && words.size() > 1) {
    p.volume = volume;
    movie::apply_stream_volume_locked(p);
  }
  return 0;
}

std::uint32_t cursor_service(const Words& words) {
  if (!words.empty()) linked(host_links().cursor, "win32_GetCursorPos", "platform input")(words[0]);
  return 1;
}

}  // namespace

bool call_movie_service(const std::string& name, const Words& words, std::uint32_t& result) {
  const std::string_view n = name;
  if (n == "win32_Sleep") {
    result = sleep_service(words);
  } else if (n == "win32_BinkWait") {
    result = wait_service();
  } else if (n == "win32_BinkPause") {
    result = pause_service(words);
  } else if (n == "win32_BinkService") {
    result = service_service();
  } else if (n == "win32_BinkSetVolume") {
    result = volume_service(words);
  } else if (n == "win32_GetCursorPos") {
    result = cursor_service(words);
  } else if (n == "win32_BinkSetPan" || n == "win32_PeekMessageA" || n == "win32_TranslateMessage" ||
             n == "win32_DispatchMessageA") {
    result = 0;
  } else {
    // An unknown name leaves `result` untouched, so the caller can offer the call elsewhere.
    return false;
  }
  return true;
}

}  // namespace plankrun::kitdll

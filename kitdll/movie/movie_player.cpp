// The player's state and its steps: close, feed the stream, the stream
// volume and the frame timing, shared by the seams, the services and the
// music thread.

#include "kitdll/movie/movie_player.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "kitdll/arena/guest_access.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/movie/standalone_movie.h"
#include "kitdll/options/option_words.h"
#include "platform/environment.h"

namespace plankrun::kitdll::movie {

namespace {

// In hundredths of a decibel, so -100 dB, the lowest volume sent to the stream.
constexpr std::int32_t kSilence = -10000;
constexpr std::uint64_t kFeedFrames = 1024;

bool logging() {
  static const bool on = platform::get_env("PN_MOVIE_LOG").has_value();
  return on;
}

std::int32_t at_least_silence(long millibels) { return millibels < kSilence + 1 ? kSilence : static_cast<std::int32_t>(millibels); }

}  // namespace

// Never destroyed: a detached music thread may still hold them while the process ends.
std::mutex& lock() {
  static std::mutex& value = *new std::mutex;
  return value;
}

Player& player() {
  static Player& value = *new Player;
  return value;
}

MovieHal& hal() {
  static MovieHal& value = *new MovieHal;
  return value;
}

// A line longer than 255 characters is cut to fit the buffer.
void log(const char* format, ...) {
  if (!logging()) return;
  char line[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  std::fprintf(stderr, "movie: %s\n", line);
}

// The stream and video are closed before the reset, because the reset wipes the stream number and
// flag that say what is open. Assigning a fresh Player also destroys the source and puts the
// volume back to full.
void close_locked() {
  Player& p = player();
  const MovieHal& tables = hal();
  log("close (handle %u, stream %u)", p.handle, p.stream);
  if (p.stream != 0 && tables.audio != nullptr && tables.audio->stream_close != nullptr) {
    tables.audio->stream_close(p.stream);
  }
  if (p.video_open && tables.movie != nullptr && tables.movie->close != nullptr) tables.movie->close();
  p = Player{};
  arena::store_word(kMovieHandle, 0);
}

void feed_audio_locked(Player& p) {
  const PnHalAudio* audio = hal().audio;
  if (p.stream == 0 || audio == nullptr || p.audio_ended || p.source == nullptr) return;
  if (audio->stream_queued == nullptr || audio->stream_write == nullptr) return;
  const std::uint64_t channels = static_cast<std::uint64_t>(std::max(p.info.channels, 1));
  // Counted in bytes, two per sample: 44100 Hz stereo gives 22050 * 2 * 2 = 88200.
  const std::uint64_t half_second = static_cast<std::uint64_t>(p.info.sample_rate / 2) * channels * 2;
  std::vector<std::int16_t> buffer(kFeedFrames * channels);
  while (audio->stream_queued(p.stream) < half_second) {
    const std::uint64_t frames = p.source->read_audio(buffer.data(), kFeedFrames);
    // No frames means the source's sound is over; the flag makes later calls return without asking
    // the source again.
    if (frames == 0) {
      p.audio_ended = true;
      return;
    }
    audio->stream_write(p.stream, buffer.data(), static_cast<std::uint32_t>(frames * channels * 2));
    p.frames_fed += frames;
  }
}

void apply_stream_volume_locked(Player& p) {
  const PnHalAudio* audio = hal().audio;
  if (p.stream == 0 || audio == nullptr || audio->stream_set_volume == nullptr) return;
  std::int32_t millibels = 0;
  if (p.volume <= 0) {
    millibels = kSilence;
  } else if (p.volume <= 0x7FFF) {
    // Converts a linear volume to hundredths of a decibel: 0x4000 is half of full scale and gives
    // -602. Zero is handled above because its logarithm has no finite value.
    millibels = at_least_silence(std::lround(2000.0 * std::log10(p.volume / 32768.0)));
  }
  // The offset is skipped at silence, so a positive one cannot make a muted movie audible.
  if (millibels > kSilence && !p.music) millibels = at_least_silence(static_cast<long>(millibels) + movie_volume_offset_mb());
  audio->stream_set_volume(p.stream, millibels);
}

bool frame_pending_locked(const Player& p) {
  if (p.source == nullptr || p.info.rate_numerator <= 0) return false;
  const std::uint64_t now = standalone_clock_micros();
  // Frame n is due (n - 1) frame lengths after the start, which keeps rounding from adding up: at
  // 30000/1001, frame 31 is due after 1001000 microseconds. Frame 1 is due at 0 and so is never
  // pending.
  const std::uint64_t due = static_cast<std::uint64_t>(p.info.rate_denominator) * (p.next_frame - 1) * 1000000ull /
                            static_cast<std::uint64_t>(p.info.rate_numerator);
  return now - p.start_time < due;
}

}  // namespace plankrun::kitdll::movie

// The game movies of the preview window: the selection (a movie chosen by
// number, or the next one of the rotation, the movies whose rotation mark is
// 96, with its parameters copied into the current movie's globals), and the
// window movie's start and steps.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using system::int_word;
using system::set_byte;
using system::set_word;
using system::word;
using namespace audio;

constexpr std::uint32_t kMovieRecords = 0x52CFA2;  // the parameter records
constexpr std::uint32_t kNextMovie = 0x52D4DC;
constexpr std::uint32_t kMovieCount = 0x561DDC;
constexpr std::uint32_t kMovieLock = 0x561DC8;
constexpr std::uint32_t kStartLine = 0x54B278;
constexpr std::uint32_t kMovieUpdate = 0x4E6E50;  // BinkMovieUpdate
constexpr std::int32_t kRotationMark = 96;
constexpr std::int32_t kRotationRestart = 2;

std::int16_t half(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int16_t>(memory, address);
}

}  // namespace

// 0x454D30 GameFmv_ChangeTrack: a negative selector picks movie ~selector and
// leaves the rotation alone; any other takes the rotation's next movie.
void AudioGame::change_fmv_track(std::int32_t selector) {
  auto& memory = bridge.memory;
  if (word(memory, kMovieLock) != 0) return;
  std::int32_t chosen = ~selector;
  if (selector >= 0) {
    chosen = int_word(memory, kNextMovie);
    const std::int32_t count = int_word(memory, kMovieCount);
    std::int32_t next = chosen + 1;
    while (next < count &&
           half(memory, kMovieRecords + static_cast<std::uint32_t>(next) * kMovieRecordSize) != kRotationMark) {
      ++next;
    }
    if (next == count) next = kRotationRestart;
    set_word(memory, kNextMovie, static_cast<std::uint32_t>(next));
  }
  set_byte(memory, kCurrentMovie, static_cast<std::uint32_t>(chosen) & 0xFF);
  const std::uint32_t record = kMovieRecords + static_cast<std::uint32_t>(chosen) * kMovieRecordSize;
  guest::write_scalar(memory, 0x561D34, half(memory, record));
  guest::write_scalar(memory, 0x561DC0, half(memory, record + 2));
  set_word(memory, 0x561DB4, guest::read_scalar<std::uint16_t>(memory, record + 4));
  set_word(memory, 0x561D30, word(memory, record + 6));
  set_word(memory, 0x561D2C, word(memory, record + 10));
  set_byte(memory, 0x561DB8, word(memory, record + 14) & 0xFF);
  set_word(memory, 0x561CF8, word(memory, record + 22));
}

// 0x454E50 GameFmv_Start, 0x4E70E0 PCMOVIE_StartFMV: opens the current movie
// in the preview window; it stays open until it is stopped.
void AudioGame::start_fmv() {
  auto& memory = bridge.memory;
  bridge.log_line(kStartLine);
  const std::uint32_t movie = system::byte(memory, kCurrentMovie);
  const std::uint32_t name = word(memory, word(memory, kMovieTable) + movie * kMovieRecordSize);
  if ((bridge.engine_value(audio::kStartMovie, {name, 0, 0}, system::text(memory, name)) & 0xFF) == 0) return;
  if (bridge.engine_value(audio::kCreateSurface) != 0) {
    bridge.engine(audio::kFrameTick);
  } else {
    bridge.engine(audio::kCloseMovie);
  }
}

// 0x454E70 GameFmv_Update, 0x4E71C0 PCMOVIE_Update: steps the preview movie
// while no music stream plays.
void AudioGame::movie_update() {
  if (system::byte(bridge.memory, audio::kStreamActive) == 0) bridge.engine(kMovieUpdate);
}

}  // namespace plankrun::runtime::pcplatform

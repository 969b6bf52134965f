// The media stream's stop and pause protocol with the host's stream thread:
// the game thread sets the stop flag and polls the stream-active byte, which
// the thread clears when it ends. A thread that never answers is given up
// after a bounded wait, so a dead stream thread cannot hang the game.

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace audio;
using system::byte;
using system::set_byte;
using system::set_word;
using system::word;

constexpr std::uint32_t kStoppedLine = 0x54B298;
constexpr std::uint32_t kPollMilliseconds = 10;
constexpr int kPollLimit = 500;  // 5 s

}  // namespace

std::uint32_t AudioGame::win32(const std::string& name, std::vector<std::uint32_t> words) {
  const std::string service = "win32_" + name;
  bridge.services.note(service, std::move(words), {});
  return bridge.services.value(service, 0);
}

void AudioGame::start_stream_thread() {
  set_byte(bridge.memory, kStreamStop, 0);
  bridge.engine(kBeginThread, {kStreamThread, 0, 0});
  bridge.engine(kFrameTick);
}

bool AudioGame::wait_for_stream_thread() {
  auto& memory = bridge.memory;
  for (int poll = 0; poll < kPollLimit; ++poll) {
    set_byte(memory, kStreamActive, win32("Sleep", {kPollMilliseconds}) & 0xFF);
    if (byte(memory, kStreamActive) == 0) return true;
  }
  bridge.engine(kCloseMovie);
  set_byte(memory, kStreamActive, 0);
  set_byte(memory, kStreamPaused, 0);
  set_byte(memory, kStreamStop, 0);
  std::fprintf(stderr, "plankrun: the music stream did not stop within 5 seconds; it was closed\n");
  return false;
}

// Ends a running or paused stream; with `close_movie` set, closes an open
// movie when no stream runs.
void AudioGame::stop_movie_or_music(bool close_movie) {
  auto& memory = bridge.memory;
  if (byte(memory, kStreamActive) == 0) {
    if (close_movie) bridge.engine(kCloseMovie);
    return;
  }
  if (byte(memory, kStreamPaused) != 0) {
    bridge.engine(kCloseMovie);
    set_byte(memory, kStreamPaused, 0);
    set_byte(memory, kStreamActive, 0);
    set_byte(memory, kStreamStop, 0);
    set_word(memory, kStreamWord, 0);
  } else {
    set_byte(memory, kStreamStop, 1);
    wait_for_stream_thread();
  }
  bridge.log_line(kStoppedLine);
}

// 0x4E7140 PCMOVIE_StopFMV
void AudioGame::stop_fmv() { stop_movie_or_music(true); }

// 0x4E7370 PCMOVIE_XAStop
void AudioGame::xa_stop() { stop_movie_or_music(false); }

// 0x4E6E70 PCMOVIE_Pause: a paused stream stays open with its thread ended.
void AudioGame::movie_pause(std::uint32_t pause) {
  auto& memory = bridge.memory;
  const std::uint32_t handle = word(memory, kMediaHandle);
  if (handle == 0) return;
  const std::uint32_t flag = pause & 0xFF;
  win32("BinkPause", {handle, flag});
  if (byte(memory, kStreamActive) == 0) return;
  const bool paused = byte(memory, kStreamPaused) != 0;
  if (flag == 0 && paused) {
    set_byte(memory, kStreamPaused, 0);
    start_stream_thread();
  } else if (flag != 0 && !paused) {
    set_byte(memory, kStreamPaused, 1);
    set_byte(memory, kStreamStop, 1);
    if (wait_for_stream_thread()) set_byte(memory, kStreamActive, 1);
  }
}

}  // namespace plankrun::runtime::pcplatform

// Streamed music: the numbered tracks played as music streams, with the CD
// music state kept in guest memory: the current track, the fade-out of the
// music level, the countdown after each start or stop, the pause state and
// the rule for the next track (the tracks 16..31 rotate while the music is
// on; with the music off a level plays its own track at the effect volume).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/options/frame_pacing.h"
#include "runtime/pcplatform/audio_game.h"
#include "runtime/pcplatform/audio_globals.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace audio;
using system::byte;
using system::int_word;
using system::set_byte;
using system::set_word;
using system::word;

constexpr std::uint32_t kTrackGroup = 0x56B888;
constexpr std::uint32_t kTrackIndex = 0x56B88C;
constexpr std::uint32_t kMusicEnabled = 0x56B884;  // byte
constexpr std::uint32_t kMusicPaused = 0x56B880;
constexpr std::uint32_t kCountdown = 0x56B878;
constexpr std::uint32_t kFade = 0x56B898;
constexpr std::uint32_t kMusicLevel = 0x53778C;
constexpr std::uint32_t kMusicOption = 0x52BE48;
constexpr std::uint32_t kPositionBase = 0x56B874;
constexpr std::uint32_t kTrackPosition = 0x56B868;
constexpr std::uint32_t kTrackEnd = 0x56B864;
constexpr std::uint32_t kStartPending = 0x56B890;
constexpr std::uint32_t kStarted = 0x56B894;
constexpr std::uint32_t kTrackByteA = 0x56B87C;
constexpr std::uint32_t kTrackByteB = 0x56B87D;
constexpr std::uint32_t kTrackTable = 0x53770C;     // 4 groups x 8 entries, -1: no track
constexpr std::uint32_t kGroupPositions = 0x5376FC;
constexpr std::uint32_t kResumeRecord = 0x5616F0;
constexpr std::uint32_t kFrontendFlag = 0x56A880;
constexpr std::uint32_t kLevelIndex = 0x56A898;
constexpr std::uint32_t kGameTicks = 0x56E31C;

// The file layer and the spooler, busy while a start must wait.
constexpr std::uint32_t kFileBusy = 0x5615D0;
constexpr std::uint32_t kSpoolRecords = 0x56D9D5;
constexpr std::uint32_t kSpoolRecordSize = 17;
constexpr std::uint32_t kSpoolCurrent = 0x56DB30;
constexpr std::uint32_t kFileBusyByte = 0x5615DC;
constexpr std::uint32_t kMovieLock = 0x561DC8;

// The music file name: a retail prefix, the track number, a retail suffix.
constexpr std::uint32_t kNamePrefix = 0x54B2FC;
constexpr std::uint32_t kNameSuffix = 0x54B230;
constexpr std::uint64_t kNamePartLimit = 32;

// Retail log lines and assertion texts.
constexpr std::uint32_t kXaPlayLine = 0x54B2CC;
constexpr std::uint32_t kPlayLine = 0x5377B8;
constexpr std::uint32_t kOptionText = 0x537790;
constexpr std::uint32_t kGroupText = 0x5377EC;
constexpr std::uint32_t kMissingTrackText = 0x5377D4;
constexpr std::uint32_t kLevelTrackText = 0x537804;
constexpr std::uint32_t kNullRecordText = 0x537814;

constexpr std::int32_t kFullLevel = 255;
constexpr std::int32_t kFadeStep = 3;
constexpr std::uint32_t kCountdownFrames = 30;
constexpr std::int32_t kGroupTracks = 8;
constexpr std::int32_t kGroups = 4;
constexpr std::int32_t kFirstRotationTrack = 16;
constexpr std::int32_t kLastLevelTrack = 9;
constexpr std::int32_t kNoTrack = -1;
constexpr std::uint32_t kCentre = 0x8000;
constexpr std::int32_t kEffectVolumeFull = 0x3FFF;
constexpr int kNextSearchLimit = 32;  // every track once, and then some

void set_int(flat_memory::RetailMemory& memory, std::uint32_t address, std::int32_t value) {
  set_word(memory, address, static_cast<std::uint32_t>(value));
}

}  // namespace

std::int32_t AudioGame::track_entry(std::int32_t track) const {
  return int_word(bridge.memory, kTrackTable + 4 * static_cast<std::uint32_t>(track));
}

// Internal: starts the music stream of the file, named by the text; the
// address is what the open seam gets as the name's guest address.
std::uint32_t AudioGame::start_music_text(const std::string& text, std::uint32_t address) {
  auto& memory = bridge.memory;
  stop_movie_or_music(false);
  bridge.engine(kFrameTick);
  set_byte(memory, kStreamActive, 1);
  if ((bridge.engine_value(kStartMovie, {address, 1, 0}, text) & 0xFF) == 0) {
    set_byte(memory, kStreamActive, 0);
    return 0;
  }
  if (bridge.engine_value(kCreateSurface) == 0) {
    bridge.engine(kCloseMovie);
    set_byte(memory, kStreamActive, 0);
    return 0;
  }
  start_stream_thread();
  return byte(memory, kStreamActive);
}

// 0x4E7260 PCMOVIE_StartMusic
std::uint32_t AudioGame::start_music(std::uint32_t name) {
  return start_music_text(system::text(bridge.memory, name), name);
}

// 0x4E7310 PCMOVIE_XAPlay: the name travels only as the call's text.
void AudioGame::xa_play(std::int32_t group, std::int32_t index) {
  char number[16];
  std::snprintf(number, sizeof number, "%02i", group * kGroupTracks + index);
  const std::string name = bridge.memory.cstring(kNamePrefix, kNamePartLimit) + number +
                           bridge.memory.cstring(kNameSuffix, kNamePartLimit);
  bridge.log_line(kXaPlayLine);
  start_music_text(name, system::kScratchPath);
}

// 0x4E72D0 PCMOVIE_SetXAVolume: the sum x 64 (below 0x10000), centred.
void AudioGame::set_xa_volume(std::int32_t left, std::int32_t right) {
  const std::uint32_t handle = word(bridge.memory, kMediaHandle);
  if (handle == 0) return;
  const std::int32_t volume = static_cast<std::int32_t>(static_cast<std::uint32_t>(left + right) << 15) >> 9;
  win32("BinkSetVolume", {handle, static_cast<std::uint32_t>(volume)});
  win32("BinkSetPan", {handle, kCentre});
}

// 0x4ABA90 Redbook_Reset
void AudioGame::redbook_reset() {
  auto& memory = bridge.memory;
  const std::uint32_t base = word(memory, kPositionBase);
  set_byte(memory, kMusicEnabled, 1);
  set_word(memory, kCountdown, kCountdownFrames);
  for (const std::uint32_t address : {kMusicPaused, kStartPending, kStarted}) set_word(memory, address, 0);
  set_word(memory, kTrackPosition, base);
  set_word(memory, kTrackEnd, base);
  set_byte(memory, kTrackByteA, 0);
  set_byte(memory, kTrackByteB, 0);
  set_word(memory, kTrackGroup, 0);
  set_word(memory, kTrackIndex, 0);
}

// 0x4AB9C0 Redbook_ResetVolume: a fade-out from the full level.
void AudioGame::redbook_reset_volume() {
  set_int(bridge.memory, kMusicLevel, kFullLevel);
  set_word(bridge.memory, kFade, 1);
}

// 0x4AB9E0 Redbook_UpdateVolume: with frame pacing on the fade steps 1.5 a
// game tick, so it lasts as long at every frame rate.
void AudioGame::redbook_update_volume() {
  auto& memory = bridge.memory;
  const std::int32_t option = int_word(memory, kMusicOption);
  if (option > kFullLevel) bridge.services.assert_failed(kOptionText);
  std::int32_t level = int_word(memory, kMusicLevel);
  const bool paced = framepacing::pacing().fine_steps;
  std::int32_t step = kFadeStep;
  if (paced) {
    const std::uint32_t now = word(memory, kGameTicks);
    const std::uint32_t ticks = std::min(now - fade_ticks_, 2u);
    fade_ticks_ = now;
    const std::uint32_t acc = 3 * ticks + fade_carry_;
    fade_carry_ = acc % 2;
    step = static_cast<std::int32_t>(acc / 2);
  }
  if (word(memory, kFade) != 0) {
    level = std::max(level - step, 0);
    set_int(memory, kMusicLevel, level);
  }
  const std::int32_t volume = std::min(level * option / kFullLevel, kFullLevel);
  set_xa_volume(volume, volume);
}

bool AudioGame::file_layer_busy() const {
  const auto& memory = bridge.memory;
  return word(memory, kFileBusy) != 0 ||
         byte(memory, kSpoolRecords + kSpoolRecordSize * word(memory, kSpoolCurrent)) != 0 ||
         byte(memory, kFileBusyByte) != 0 || word(memory, kMovieLock) != 0;
}

// 0x4ABB00 Redbook_Play: the stream starts at once; the state follows.
std::uint32_t AudioGame::redbook_play(std::int32_t group, std::int32_t index) {
  auto& memory = bridge.memory;
  xa_play(group, index);
  const std::int32_t entry = track_entry(group * kGroupTracks + index);
  if (group > kGroups - 1) bridge.services.assert_failed(kGroupText);
  if (entry == kNoTrack) bridge.services.assert_failed(kMissingTrackText);
  set_int(memory, kTrackGroup, group);
  set_int(memory, kTrackIndex, index);
  if (byte(memory, kMusicEnabled) == 0) return 0;
  set_word(memory, kMusicPaused, 0);
  bridge.log_line(kPlayLine);
  set_word(memory, kFade, 0);
  set_int(memory, kMusicLevel, kFullLevel);
  const std::uint32_t position =
      word(memory, kPositionBase) + word(memory, kGroupPositions + 4 * static_cast<std::uint32_t>(group)) * 8;
  set_word(memory, kTrackPosition, position);
  redbook_save_position(kResumeRecord);
  set_word(memory, kTrackEnd, position + static_cast<std::uint32_t>(entry) * 8 - 131);
  if (file_layer_busy()) {
    set_word(memory, kStartPending, 1);
    return 0;
  }
  redbook_update_volume();
  set_word(memory, kStartPending, 0);
  set_word(memory, kCountdown, kCountdownFrames);
  set_word(memory, kStarted, 1);
  return 1;
}

// 0x4ABC80 Redbook_Stop: the music is left paused.
void AudioGame::redbook_stop() {
  xa_stop();
  set_byte(bridge.memory, kTrackByteA, 0);
  set_word(bridge.memory, kCountdown, kCountdownFrames);
  set_byte(bridge.memory, kTrackByteB, 0);
  redbook_set_paused(1);
}

// 0x4ABE20 Redbook_SetPaused
void AudioGame::redbook_set_paused(std::uint32_t paused) {
  const std::uint32_t p = paused & 0xFF;
  if (p == (word(bridge.memory, kMusicPaused) != 0 ? 1u : 0u)) return;
  movie_pause(p);
  set_word(bridge.memory, kMusicPaused, p);
}

// 0x4ABCB0 Redbook_Next: music on, the next present track of 16..31 in the
// step's direction (nothing after 32 steps without one); music off, the
// level's own track at the effect volume.
void AudioGame::redbook_next(std::int32_t step) {
  auto& memory = bridge.memory;
  if (int_word(memory, kMusicOption) != 0) {
    std::int32_t g = int_word(memory, kTrackGroup);
    std::int32_t i = int_word(memory, kTrackIndex);
    for (int n = 0; n < kNextSearchLimit; ++n) {
      i += step;
      if (i < kGroupTracks) {
        if (i < 0) {
          g -= 1;
          i = kGroupTracks - 1;
        }
      } else {
        g += 1;
        i = 0;
      }
      if (g < 0) g = kGroups - 1;
      if (g >= kGroups) g = 0;
      if (g * kGroupTracks + i >= kFirstRotationTrack && track_entry(g * kGroupTracks + i) != kNoTrack) {
        redbook_play(g, i);
        return;
      }
    }
    return;
  }
  const std::int32_t level = int_word(memory, kLevelIndex);
  const std::int32_t t = std::min(level, kLastLevelTrack + 1);
  if (track_entry(t) == kNoTrack) bridge.services.assert_failed(kLevelTrackText);
  const bool in_level = word(memory, kFrontendFlag) == 0;
  if (level <= kLastLevelTrack && in_level) redbook_play(t / kGroupTracks, t % kGroupTracks);
  if (in_level) {
    const std::int32_t v =
        int_word(memory, kEffectVolume) * kFullLevel / kEffectVolumeFull * int_word(memory, kMusicLevel) / kFullLevel;
    set_xa_volume(v, v);
  }
}

// 0x4ABED0 Redbook_CanContinue: whether the current track is of the kind the
// music option asks for.
std::uint32_t AudioGame::redbook_can_continue() {
  const auto& memory = bridge.memory;
  if (word(memory, kFrontendFlag) != 0) return 0;
  if (int_word(memory, kMusicOption) == 0 && int_word(memory, kLevelIndex) > kLastLevelTrack) return 1;
  return int_word(memory, kTrackGroup) * kGroupTracks + int_word(memory, kTrackIndex) < kFirstRotationTrack ? 1 : 0;
}

// 0x4ABE50 Redbook_Update: after the countdown, moves on when the track has
// ended or is of the wrong kind.
void AudioGame::redbook_update() {
  auto& memory = bridge.memory;
  if (word(memory, kFade) != 0) redbook_update_volume();
  if (byte(memory, kMusicEnabled) == 0 || word(memory, kMusicPaused) != 0) return;
  if (const std::uint32_t countdown = word(memory, kCountdown); countdown != 0) {
    set_word(memory, kCountdown, countdown - 1);
    return;
  }
  const bool ended = byte(memory, kStreamActive) == 0;
  if (word(memory, kFrontendFlag) != 0) {
    if (ended) redbook_next(1);
    return;
  }
  const bool can_continue = redbook_can_continue() != 0;
  const bool music_off = int_word(memory, kMusicOption) == 0;
  if (can_continue != music_off || ended) redbook_next(1);
}

// 0x4ABF10 Redbook_SavePosition. A null record is reported and left alone
// (writing it would end the game).
void AudioGame::redbook_save_position(std::uint32_t record) {
  auto& memory = bridge.memory;
  if (record == 0) {
    bridge.services.assert_failed(kNullRecordText);
    return;
  }
  set_word(memory, record, word(memory, kTrackGroup));
  set_word(memory, record + 4, word(memory, kTrackIndex));
  set_word(memory, record + 8, word(memory, kTrackPosition));
}

// 0x4ABF80 Redbook_RestorePosition: the current track only moves its position.
void AudioGame::redbook_restore_position(std::uint32_t record) {
  auto& memory = bridge.memory;
  if (record == 0) {
    bridge.services.assert_failed(kNullRecordText);
    return;
  }
  const std::int32_t group = int_word(memory, record);
  const std::int32_t index = int_word(memory, record + 4);
  if (group == int_word(memory, kTrackGroup) && index == int_word(memory, kTrackIndex)) {
    set_word(memory, kTrackPosition, word(memory, record + 8));
    return;
  }
  redbook_stop();
  redbook_play(group, index);
}

// 0x4AC010 Redbook_TrackNumber: the rotation's tracks count from 1.
std::int32_t AudioGame::redbook_track_number() {
  return int_word(bridge.memory, kTrackGroup) * kGroupTracks + int_word(bridge.memory, kTrackIndex) - 15;
}

}  // namespace plankrun::runtime::pcplatform

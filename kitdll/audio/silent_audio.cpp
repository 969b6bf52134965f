/*
 * Imitates playback by arithmetic on the game clock. A sound is only a format and a length, and a
 * voice is a byte position that advance() moves on when a call asks about the voice or changes it;
 * no timer runs. Elapsed time is settled before pause or parameters change, so it is counted under
 * the settings that held while it passed. Ids are indexes into two vectors that only grow, so a
 * stopped voice or destroyed sound keeps its entry.
 */
#include "kitdll/audio/silent_audio.h"

#include <cstdint>
#include <vector>

#include "kitdll/clock/frame_clock.h"

namespace plankrun::kitdll {

namespace {

struct SilentSound {
  PnHalPcmFormat format{};
  std::uint32_t length = 0;  // bytes
};

struct SilentVoice {
  std::uint32_t sound = 0;  // 0 once stopped
  PnHalVoiceParams params{};
  std::uint64_t last_update = 0;  // microseconds of the game clock
  std::uint32_t position = 0;     // bytes
  bool paused = false;
  bool stopped = false;
};

// Each starts with a placeholder, so that the first id handed out is 1.
std::vector<SilentSound> g_silent_sounds(1);
std::vector<SilentVoice> g_silent_voices(1);

// The pointer is good only until the next silent_voice_play, whose push_back may move the vector.
SilentVoice* voice_of(std::uint32_t voice) {
  return voice != 0 && voice < g_silent_voices.size() ? &g_silent_voices[voice] : nullptr;
}

// Moves a running voice's position on to the clock's present.
void advance(SilentVoice& voice, std::uint64_t now) {
  if (voice.paused || voice.stopped || voice.sound == 0) return;
  const SilentSound& sound = g_silent_sounds[voice.sound];
  // Frequency 0 means the sound's own sample rate.
  const std::uint64_t rate = voice.params.frequency != 0 ? voice.params.frequency : sound.format.sample_rate;
  const std::uint64_t bytes_per_second = std::uint64_t{sound.format.bits / 8u} * sound.format.channels * rate;
  // For 16-bit stereo at 32000 Hz, 128000 bytes pass in a second, so half a second adds 64000.
  // Multiplying before dividing keeps times under a second from becoming 0.
  const std::uint64_t reached = (now - voice.last_update) * bytes_per_second / 1000000 + voice.position;
  // A loop wraps: 128000 reached in a sound of 100000 bytes gives 28000. The length test prevents
  // a division by zero; an empty looping sound ends at once instead.
  if ((voice.params.flags & PN_VOICE_LOOP) != 0 && sound.length != 0) {
    voice.position = static_cast<std::uint32_t>(reached % sound.length);
  } else if (reached < sound.length) {
    voice.position = static_cast<std::uint32_t>(reached);
  } else {
    voice.position = sound.length;
    voice.stopped = true;
  }
  voice.last_update = now;
}

SilentVoice* advanced(std::uint32_t id) {
  SilentVoice* voice = voice_of(id);
  if (voice != nullptr) advance(*voice, standalone_clock_micros());
  return voice;
}

std::int32_t silent_init() { return 1; }
void silent_shutdown() {}

std::uint32_t silent_sound_create(const PnHalSoundDesc* desc) {
  if (desc == nullptr) return 0;
  // Only format and length are kept, never the sample pointer, so the caller may free its samples
  // after this call.
  g_silent_sounds.push_back({desc->format, desc->length});
  return static_cast<std::uint32_t>(g_silent_sounds.size() - 1);
}

void silent_sound_write(std::uint32_t, std::uint32_t, const void*, std::uint32_t) {}
// The entry stays, because voices still playing the sound go on indexing it.
void silent_sound_destroy(std::uint32_t) {}

std::uint32_t silent_voice_play(std::uint32_t sound, const PnHalVoiceParams* params, std::uint32_t position) {
  if (sound == 0 || sound >= g_silent_sounds.size() || params == nullptr) return 0;
  g_silent_voices.push_back({sound, *params, standalone_clock_micros(), position, false, false});
  return static_cast<std::uint32_t>(g_silent_voices.size() - 1);
}

void silent_voice_update(std::uint32_t id, const PnHalVoiceParams* params) {
  SilentVoice* voice = advanced(id);
  // advanced() has already counted the time so far at the old frequency; the new one applies from
  // now on.
  if (voice != nullptr && params != nullptr) voice->params = *params;
}

void silent_voice_stop(std::uint32_t id) {
  if (SilentVoice* voice = voice_of(id)) {
    voice->stopped = true;
    // Sound 0 keeps advance() from moving the voice again. The position stays where it was last
    // settled.
    voice->sound = 0;
  }
}

void silent_voice_pause(std::uint32_t id, std::int32_t paused) {
  if (SilentVoice* voice = advanced(id)) {
    voice->paused = paused != 0;
    // On resume, advance() skipped the voice because it was still paused. Restarting the time here
    // keeps the pause from being counted as playback.
    voice->last_update = standalone_clock_micros();
  }
}

// A paused voice counts as playing.
std::int32_t silent_voice_playing(std::uint32_t id) {
  const SilentVoice* voice = advanced(id);
  return voice != nullptr && voice->sound != 0 && !voice->stopped ? 1 : 0;
}

std::uint32_t silent_voice_position(std::uint32_t id) {
  const SilentVoice* voice = advanced(id);
  return voice != nullptr ? voice->position : 0;
}

void silent_voice_set_position(std::uint32_t id, std::uint32_t position) {
  if (SilentVoice* voice = voice_of(id)) {
    // The old position needs no settling, since it is overwritten. A voice that has already ended
    // stays ended.
    voice->position = position;
    voice->last_update = standalone_clock_micros();
  }
}

std::uint32_t silent_stream_open(const PnHalPcmFormat*) { return 0; }
// Every byte is reported as taken and the queue as empty, so a caller feeding a stream never has
// to wait for room.
std::uint32_t silent_stream_write(std::uint32_t, const void*, std::uint32_t bytes) { return bytes; }
std::uint32_t silent_stream_queued(std::uint32_t) { return 0; }
void silent_stream_set_volume(std::uint32_t, std::int32_t) {}
void silent_stream_pause(std::uint32_t, std::int32_t) {}
void silent_stream_close(std::uint32_t) {}

}  // namespace

// Filled by position, so the entries must keep the order of PnHalAudio's fields.
const PnHalAudio kSilent = {
    "silent",
    silent_init,
    silent_shutdown,
    silent_sound_create,
    silent_sound_write,
    silent_sound_destroy,
    silent_voice_play,
    silent_voice_update,
    silent_voice_stop,
    silent_voice_pause,
    silent_voice_playing,
    silent_voice_position,
    silent_voice_set_position,
    silent_stream_open,
    silent_stream_write,
    silent_stream_queued,
    silent_stream_set_volume,
    silent_stream_pause,
    silent_stream_close,
};

}  // namespace plankrun::kitdll

/*
 * Joins the guest's sound records with the host's slots and drives the audio table from both.
 * start_buffer reads a record's bank entry and flags from the arena, turns them into a Buffer's
 * levels, and hands that Buffer to hal_play or hal_update; stop_sound and release_buffer end
 * voices through hal_stop. They share the one SoundLayer behind layer(), whose table pointer must
 * not be null, so install_audio_backend puts the silent table in place of null.
 */
#include "kitdll/audio/sound_layer.h"

#include <bit>
#include <cstdio>

#include "kitdll/audio/audio_conversions.h"
#include "kitdll/audio/standalone_audio.h"
#include "kitdll/seams/fixed_seams.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

namespace sound {

namespace {

PnHalVoiceParams params_of(const Buffer& buffer) {
  return {buffer.volume, buffer.pan, buffer.frequency, static_cast<std::uint8_t>(buffer.loop ? PN_VOICE_LOOP : 0)};
}

void report_voice_call(const char* name, std::uint32_t id, const PnHalVoiceParams& params, std::uint32_t at) {
  if (!audio_log()) return;
  std::fprintf(stderr, "audio: hal %s %u volume %d pan %d frequency %u flags %u at %u\n", name, id, params.volume,
               params.pan, params.frequency, static_cast<unsigned>(params.flags), at);
  std::fflush(stderr);
}

}  // namespace

SoundLayer& layer() {
  static SoundLayer state;
  return state;
}

bool audio_log() {
  static const bool on = platform::get_env("PN_AUDIO_LOG").has_value();
  return on;
}

bool vehicle_sound_fix() {
  static const bool on = platform::get_env_or("PN_VEHICLE_SOUND_FIX", "").starts_with("1");
  return on;
}

void report(const char* name, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  if (!audio_log()) return;
  std::fprintf(stderr, "audio: %s(%u, %u, %u)\n", name, a, b, c);
  std::fflush(stderr);
}

std::uint32_t hal_play(std::uint32_t sound, const Buffer& buffer, std::uint32_t at) {
  const PnHalVoiceParams params = params_of(buffer);
  report_voice_call("voice_play sound", sound, params, at);
  // An answer of 0 is stored as no voice, so the next start_buffer call on the buffer tries to
  // play again.
  return layer().audio->voice_play != nullptr ? layer().audio->voice_play(sound, &params, at) : 0;
}

void hal_update(const Buffer& buffer) {
  const PnHalVoiceParams params = params_of(buffer);
  report_voice_call("voice_update", buffer.voice, params, 0);
  if (layer().audio->voice_update != nullptr) layer().audio->voice_update(buffer.voice, &params);
}

void hal_stop(std::uint32_t voice) {
  if (audio_log()) {
    std::fprintf(stderr, "audio: hal voice_stop %u\n", voice);
    std::fflush(stderr);
  }
  if (layer().audio->voice_stop != nullptr) layer().audio->voice_stop(voice);
}

// A table without voice_playing makes a voice count as ended, so start_buffer stops and replays it
// instead of updating it.
bool hal_playing(std::uint32_t voice) { return layer().audio->voice_playing != nullptr && layer().audio->voice_playing(voice) != 0; }

std::uint32_t hal_position(std::uint32_t voice) {
  return layer().audio->voice_position != nullptr ? layer().audio->voice_position(voice) : 0;
}

// Voice 0x30005 gives sound 5, buffer 3. The mask with 7 keeps the buffer inside the slot's eight,
// and kNoVoice yields nothing because its low half is 0xFFFF.
std::optional<VoiceId> decode(std::uint32_t voice) {
  const std::uint32_t index = voice & 0xFFFF;
  if (index >= kSounds) return std::nullopt;
  return VoiceId{index, (voice >> 16) & 7};
}

std::int32_t volume_of(std::uint32_t entry, std::int32_t left, std::int32_t right) {
  // The entry holds its volume as the bits of a float, so the word is reinterpreted, not
  // converted.
  return volume_mb(std::bit_cast<float>(arena::load_word(entry + kEntryVolume)), left, right, read_audio_constants(),
                   standalone_precision());
}

std::int32_t pan_of(std::int32_t left, std::int32_t right) {
  return pan_mb(left, right, read_audio_constants(), standalone_precision());
}

std::uint32_t frequency_of_entry(std::uint32_t entry) {
  const auto base = static_cast<std::int32_t>(arena::load_word(entry + kEntryFrequency));
  return static_cast<std::uint32_t>(frequency_of(base, read_audio_constants(), standalone_precision()));
}

bool volume_valid(std::uint32_t index, std::int32_t volume) {
  if (volume >= kSilence && volume <= 0) return true;
  std::fprintf(stderr, "game: SND_SetVolume Err: ID %u Vol %d\n", index, volume);
  return false;
}

void start_buffer(std::uint32_t index, std::uint32_t buffer_number, std::int32_t left, std::int32_t right) {
  const std::uint32_t entry = bank_entry(index);
  Slot& slot = layer().slots[index];
  Buffer& buffer = slot.buffers[buffer_number];
  if (entry == 0 || !buffer.active) return;
  const std::int32_t volume = volume_of(entry, left, right);
  // Leaving before any field is written keeps the buffer's old levels when the volume is out of
  // range.
  if (!volume_valid(index, volume)) return;
  buffer.volume = volume;
  buffer.pan = pan_of(left, right);
  buffer.frequency = frequency_of_entry(entry);
  const bool loop = (flags(index) & kSoundLoops) != 0;

  bool running = false;
  // A voice still playing is updated in place and keeps its position. An ended one is stopped
  // before its id is dropped, and its replay begins at 0. A buffer emptied by pause_looping has
  // voice 0 and goes straight to hal_play with the position saved there.
  if (buffer.voice != 0) {
    if (hal_playing(buffer.voice)) {
      buffer.loop = loop;
      hal_update(buffer);
      running = true;
    } else {
      hal_stop(buffer.voice);
      buffer.voice = 0;
      buffer.saved_position = 0;
    }
  }
  if (!running) {
    buffer.loop = loop;
    buffer.voice = hal_play(slot.sound, buffer, buffer.saved_position);
  }
  // The running bit follows the entry's loop byte, while the voice's own looping came from the
  // record's kSoundLoops flag.
  if (entry_loops(entry)) set_flags(index, flags(index) | kLoopRunning);
}

void release_buffer(std::uint32_t index, std::uint32_t buffer_number) {
  Buffer& buffer = layer().slots[index].buffers[buffer_number];
  // The voice is stopped first because the reset below loses its id.
  if (buffer.voice != 0) hal_stop(buffer.voice);
  buffer = Buffer{};
  arena::store_word(handle_word(index, buffer_number), 0);
}

}  // namespace sound

using namespace sound;

// The buffer bits of the voice play no part, so callers may pass a bare sound index. Buffers stay
// active for a later start_buffer call, and clearing kLoopRunning sends set_voice_volume down its
// starting path again.
void stop_sound(std::uint32_t voice) {
  if (!sound_on()) return;
  const auto id = decode(voice);
  if (!id) return;
  layer().shared[id->index] = SharedVolume{};
  for (Buffer& buffer : layer().slots[id->index].buffers) {
    if (!buffer.active) continue;
    if (buffer.voice != 0) {
      hal_stop(buffer.voice);
      buffer.voice = 0;
    }
    buffer.saved_position = 0;
    report("  stop", id->index, 0, 0);
  }
  set_flags(id->index, flags(id->index) & ~kLoopRunning);
}

const PnHalAudio* standalone_audio_backend() { return layer().audio; }

const PnHalAudio* install_audio_backend(const PnHalAudio* table) {
  layer().audio = table != nullptr ? table : &kSilent;
  return layer().audio;
}

}  // namespace plankrun::kitdll

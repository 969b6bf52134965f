// The sound layer's voices: playing a sound on a free buffer, volumes with
// the vehicle sound fix, frequencies, stopping, and looping sounds paused and
// resumed.

#include <algorithm>
#include <optional>

#include "kitdll/audio/audio_conversions.h"
#include "kitdll/audio/audio_seam_handlers.h"
#include "kitdll/audio/sound_layer.h"
#include "kitdll/audio/standalone_audio.h"
#include "kitdll/seams/fixed_seams.h"

namespace plankrun::kitdll::sound {

namespace {

// The playable sound of a retail sound id, or nothing.
std::optional<std::uint32_t> playable_sound(std::uint32_t id) {
  if (id >= kIds) return std::nullopt;
  const std::uint32_t entry = arena::load_word(kIdTable + 4 * id);
  if (entry == 0) return std::nullopt;
  const std::uint32_t index = arena::load_word(entry + kEntryIndex);
  // The index is checked before it reaches the slots. Buffer 0 must be active because take_buffer
  // copies its levels from there.
  if (index >= kSounds || layer().slots[index].sound == 0 || !layer().slots[index].buffers[0].active) return std::nullopt;
  return index;
}

// The first of buffers 1..7 free to play, made a copy of buffer 0; nothing
// while all seven play.
std::optional<std::uint32_t> take_buffer(std::uint32_t index) {
  Slot& slot = layer().slots[index];
  for (std::uint32_t number = 1; number < kBuffers; ++number) {
    Buffer& buffer = slot.buffers[number];
    // A buffer counts as free when it is inactive, has no voice, or has a voice that has ended.
    if (buffer.active && buffer.voice != 0 && hal_playing(buffer.voice)) continue;
    // An ended voice still has an id, which must go to hal_stop before the copy below overwrites
    // it.
    if (buffer.voice != 0) release_buffer(index, number);
    const Buffer& master = slot.buffers[0];
    buffer = Buffer{true, 0, master.volume, master.pan, master.frequency, 0, master.loop};
    // Sound 5 on buffer 3 gives 0x80000503. The top bit keeps the handle nonzero, and the layout
    // differs from a voice id, which would be 0x30005.
    arena::store_word(handle_word(index, number), kHandleInUse | index << 8 | number);
    return number;
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t play_sound(const SeamWords& words, const std::string&) {
  if (words.size() < 3 || !sound_on()) return kNoVoice;
  const auto index = playable_sound(words[0]);
  if (!index) return kNoVoice;
  const auto left = static_cast<std::int32_t>(words[1]);
  const auto right = static_cast<std::int32_t>(words[2]);

  std::uint32_t buffer = 0;
  // While the control word is nonzero the sound uses buffer 0 alone and starts over on each play;
  // otherwise copies on buffers 1 to 7 may overlap.
  if (arena::load_word(kControlMode) != 0) {
    stop_sound(*index);
  } else if (const auto taken = take_buffer(*index)) {
    buffer = *taken;
  } else {
    return kNoVoice;
  }
  const std::uint32_t voice = *index | buffer << 16;
  // With no audible side the whole sound stops, other buffers included, yet the caller still gets
  // a valid voice id to raise the volume with later.
  if (left <= 0 && right <= 0) {
    stop_sound(voice);
    return voice;
  }
  report("PlaySound", words[0], words[1], words[2]);
  // One side may still be zero or below here: left 100 and right -20 start as 100 and 0.
  start_buffer(*index, buffer, std::max(left, 0), std::max(right, 0));
  return voice;
}

namespace {

// The vehicle sound fix for a looping sound: true when the call ends here.
// Within one context (the two retail words) only the loudest request applies;
// a request for silence while the loop runs silences it once.
bool vehicle_fix_ends_call(const VoiceId& voice, std::int32_t left, std::int32_t right) {
  const std::uint64_t key = std::uint64_t{arena::load_word(kContextHigh)} << 32 | arena::load_word(kContextLow);
  const std::int32_t loudest = std::max(left, right);
  // Negative requests rank as 0, which still beats the fresh record's loudest of -1, so a first
  // request for silence is not dropped by the comparison below.
  const std::int32_t level = std::max(loudest, 0);
  SharedVolume& shared = layer().shared[voice.index];
  // A sound silenced in an earlier context still has its voice running at kSilence. Stopping it
  // clears kLoopRunning, so an audible request in the new context starts it afresh through
  // set_voice_volume.
  if (shared.silenced && shared.key != key) stop_sound(voice.index);
  // Within one context, requests of 40, 90 and 60 apply the first two and end the third; an equal
  // level ends too.
  if (shared.key == key && level <= shared.loudest) return true;
  shared.key = key;
  shared.loudest = level;
  if (loudest > 0) {
    shared.silenced = false;
    return false;
  }
  // Without a running loop there is nothing to mute, and set_voice_volume goes on to stop the
  // sound itself.
  if ((flags(voice.index) & kLoopRunning) == 0) return false;
  shared.silenced = true;
  Buffer& buffer = layer().slots[voice.index].buffers[voice.buffer];
  if (buffer.active) {
    // Muting through the volume instead of hal_stop keeps the voice alive, so a louder request in
    // the same context only has to update it.
    buffer.volume = kSilence;
    if (buffer.voice != 0) hal_update(buffer);
  }
  return true;
}

}  // namespace

std::uint32_t set_voice_volume(const SeamWords& words, const std::string&) {
  if (words.size() < 3 || !sound_on()) return 0;
  const auto voice = decode(words[0]);
  if (!voice) return 0;
  report("SetVoiceVolume", words[0], words[1], words[2]);
  const auto left = static_cast<std::int32_t>(words[1]);
  const auto right = static_cast<std::int32_t>(words[2]);
  const std::uint32_t entry = bank_entry(voice->index);
  if (vehicle_sound_fix() && entry != 0 && entry_loops(entry) && vehicle_fix_ends_call(*voice, left, right)) return 0;

  // An audible request starts buffer 0, whichever buffer the voice names. start_buffer sets
  // kLoopRunning just for entries with a loop byte, so a sound without one can pass here on
  // repeated calls and be updated or replayed.
  if ((flags(voice->index) & kLoopRunning) == 0) {
    if (left > 0 || right > 0) {
      start_buffer(voice->index, 0, std::max(left, 0), std::max(right, 0));
    } else {
      stop_sound(voice->index);
    }
  }
  // This catches a loop that is running; if the branch above has already stopped the sound, the
  // second stop finds no voices left.
  if (left <= 0 && right <= 0) {
    stop_sound(voice->index);
    return 0;
  }
  Buffer& buffer = layer().slots[voice->index].buffers[voice->buffer];
  if (entry == 0 || !buffer.active) return 0;
  const std::int32_t volume = volume_of(entry, std::max(left, 0), std::max(right, 0));
  // A rejected volume leaves the pan unchanged as well, so the pair stays consistent.
  if (!volume_valid(voice->index, volume)) return 0;
  buffer.volume = volume;
  buffer.pan = pan_of(std::max(left, 0), std::max(right, 0));
  if (buffer.voice != 0) hal_update(buffer);
  return 0;
}

namespace {

// The active buffer the first word names while sound is on, or null.
Buffer* addressed_buffer(const SeamWords& words, VoiceId& voice) {
  // The emptiness test comes first because words[0] is read below. `voice` is filled once decoding
  // succeeds, even if the buffer then proves inactive.
  if (words.empty() || !sound_on()) return nullptr;
  const auto decoded = decode(words[0]);
  if (!decoded) return nullptr;
  voice = *decoded;
  Buffer& buffer = layer().slots[voice.index].buffers[voice.buffer];
  return buffer.active ? &buffer : nullptr;
}

}  // namespace

std::uint32_t set_voice_frequency(const SeamWords& words, const std::string&) {
  VoiceId voice{};
  Buffer* buffer = addressed_buffer(words, voice);
  const std::uint32_t entry = buffer != nullptr ? bank_entry(voice.index) : 0;
  // Entry 0 stands for both a null buffer and a record without a bank entry, so past this line the
  // buffer pointer can be used.
  if (entry == 0) return 0;
  report("SetVoiceFrequency", words[0], 0, 0);
  // The frequency is worked out from the bank entry; the words supply just the voice.
  buffer->frequency = frequency_of_entry(entry);
  if (buffer->voice != 0) hal_update(*buffer);
  return 0;
}

std::uint32_t get_voice_frequency(const SeamWords& words, const std::string&) {
  VoiceId voice{};
  const Buffer* buffer = addressed_buffer(words, voice);
  if (buffer == nullptr) return 0;
  // A buffer with frequency 0 reports from the loaded sound's rate: 0 with a sample rate of 22050
  // converts 22050.
  const std::uint32_t hertz = buffer->frequency != 0 ? buffer->frequency : layer().slots[voice.index].sample_rate;
  return static_cast<std::uint32_t>(frequency_read_back(hertz, read_audio_constants(), standalone_precision()));
}

std::uint32_t stop_sound_seam(const SeamWords& words, const std::string&) {
  if (!words.empty()) stop_sound(words[0]);
  return 0;
}

// Every looping sound's voices end, keeping their positions for a later start.
std::uint32_t pause_looping(const SeamWords&, const std::string&) {
  if (!sound_on()) return 0;
  for (std::uint32_t index = 0; index < kSounds; ++index) {
    if (arena::load_word(handle_word(index, 0)) == 0 || (flags(index) & kLoopRunning) == 0) continue;
    for (Buffer& buffer : layer().slots[index].buffers) {
      if (!buffer.active || buffer.voice == 0) continue;
      // The position must be read before hal_stop ends the voice. A voice that has already
      // finished saves 0. kLoopRunning stays set, which is how resume_looping finds these sounds.
      buffer.saved_position = hal_playing(buffer.voice) ? hal_position(buffer.voice) : 0;
      hal_stop(buffer.voice);
      buffer.voice = 0;
    }
  }
  return 0;
}

// No voice is started here. stop_sound clears the running bit and the saved positions, so the next
// audible set_voice_volume call starts the sound from 0 through start_buffer.
std::uint32_t resume_looping(const SeamWords&, const std::string&) {
  if (!sound_on()) return 0;
  for (std::uint32_t index = 0; index < kSounds; ++index) {
    if ((flags(index) & kLoopRunning) != 0) stop_sound(index);
  }
  return 0;
}

}  // namespace plankrun::kitdll::sound

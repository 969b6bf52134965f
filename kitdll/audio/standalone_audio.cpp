#include "kitdll/audio/standalone_audio.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/audio/audio_conversions.h"
#include "kitdll/audio/silent_audio.h"
#include "kitdll/audio/sound_bank_file.h"
#include "kitdll/seams/fixed_seams.h"
#include "platform/environment.h"
#include "shared/wav/wav_pcm_asset.h"

namespace plankrun::kitdll {

namespace {

// Guest records.
constexpr std::uint32_t kSoundOn = 0x29D8360;
constexpr std::uint32_t kSoundOnValue = 0xA0D10001;
constexpr std::uint32_t kRecords = 0x29D6920;
constexpr std::uint32_t kRecordSize = 40;
constexpr std::uint32_t kSounds = 128;
constexpr std::uint32_t kBuffers = 8;
constexpr std::uint32_t kIdTable = 0x29D7D20;
constexpr std::uint32_t kIds = 400;
constexpr std::uint32_t kBanks = 0x54CA50;
constexpr std::uint32_t kBankSize = 3432;
constexpr std::uint32_t kBankCount = 19;
constexpr std::uint32_t kEntrySize = 52;
constexpr std::uint32_t kEntriesPerBank = 66;
constexpr std::uint32_t kEndOfBank = 0xFFFFFFFF;
constexpr std::uint32_t kHandleInUse = 0x80000000;

// Flags of a sound record.
constexpr std::uint32_t kLoopRunning = 1u << 0;
constexpr std::uint32_t kSoundLoops = 1u << 1;

// Bank entry fields.
constexpr std::uint32_t kEntryVolume = 4;
constexpr std::uint32_t kEntryFrequency = 8;
constexpr std::uint32_t kEntryName = 12;
constexpr std::uint32_t kEntryNameSize = 32;
constexpr std::uint32_t kEntryLoop = 44;
constexpr std::uint32_t kEntryIndex = 48;

// Retail texts and words read here.
constexpr std::uint32_t kSoundFolder = 0x55BBC8;
constexpr std::uint32_t kSoundSuffix = 0x55BBC0;
constexpr std::uint32_t kPlaceholderName = 0x55FE10;
constexpr std::uint32_t kControlMode = 0x6A6964;
constexpr std::uint32_t kContextLow = 0x5685F4;
constexpr std::uint32_t kContextHigh = 0x56A8D4;
constexpr std::size_t kTextLimit = 260;

constexpr std::int32_t kSilence = -10000;
constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;

struct Buffer {
  bool active = false;
  std::uint32_t voice = 0;  // the audio table's voice, 0 = none
  std::int32_t volume = 0;  // millibels
  std::int32_t pan = 0;     // millibels
  std::uint32_t frequency = 0;
  std::uint32_t saved_position = 0;  // bytes
  bool loop = false;
};

struct Slot {
  std::uint32_t sound = 0;  // the audio table's sound, 0 = none
  std::uint32_t sample_rate = 0;
  std::array<Buffer, kBuffers> buffers{};
};

// The vehicle sound fix's memory of a looping sound within one context.
struct SharedVolume {
  std::uint64_t key = ~std::uint64_t{0};
  std::int32_t loudest = -1;
  bool silenced = false;
};

const PnHalAudio* g_audio = &kSilent;
std::array<Slot, kSounds> g_slots;
std::array<SharedVolume, kSounds> g_shared;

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

// ---- guest records

std::uint32_t record(std::uint32_t index) { return kRecords + kRecordSize * index; }
std::uint32_t handle_word(std::uint32_t index, std::uint32_t buffer) { return record(index) + 4 * buffer; }
std::uint32_t flags_word(std::uint32_t index) { return record(index) + 0x20; }
std::uint32_t entry_word(std::uint32_t index) { return record(index) + 0x24; }

std::uint32_t flags(std::uint32_t index) { return arena::load_word(flags_word(index)); }
void set_flags(std::uint32_t index, std::uint32_t value) { arena::store_word(flags_word(index), value); }
std::uint32_t bank_entry(std::uint32_t index) { return arena::load_word(entry_word(index)); }
bool entry_loops(std::uint32_t entry) { return (arena::load_word(entry + kEntryLoop) & 0xFF) != 0; }

bool sound_on() { return arena::load_word(kSoundOn) != 0; }

std::string guest_string(std::uint32_t address, std::size_t limit) { return arena::read_text(address, limit).value_or(""); }

// ---- the audio table's voice calls, each reported with PN_AUDIO_LOG

PnHalVoiceParams params_of(const Buffer& buffer) {
  return {buffer.volume, buffer.pan, buffer.frequency, static_cast<std::uint8_t>(buffer.loop ? PN_VOICE_LOOP : 0)};
}

void report_voice_call(const char* name, std::uint32_t id, const PnHalVoiceParams& params, std::uint32_t at) {
  if (!audio_log()) return;
  std::fprintf(stderr, "audio: hal %s %u volume %d pan %d frequency %u flags %u at %u\n", name, id, params.volume,
               params.pan, params.frequency, static_cast<unsigned>(params.flags), at);
  std::fflush(stderr);
}

std::uint32_t hal_play(std::uint32_t sound, const Buffer& buffer, std::uint32_t at) {
  const PnHalVoiceParams params = params_of(buffer);
  report_voice_call("voice_play sound", sound, params, at);
  return g_audio->voice_play != nullptr ? g_audio->voice_play(sound, &params, at) : 0;
}

void hal_update(const Buffer& buffer) {
  const PnHalVoiceParams params = params_of(buffer);
  report_voice_call("voice_update", buffer.voice, params, 0);
  if (g_audio->voice_update != nullptr) g_audio->voice_update(buffer.voice, &params);
}

void hal_stop(std::uint32_t voice) {
  if (audio_log()) {
    std::fprintf(stderr, "audio: hal voice_stop %u\n", voice);
    std::fflush(stderr);
  }
  if (g_audio->voice_stop != nullptr) g_audio->voice_stop(voice);
}

bool hal_playing(std::uint32_t voice) { return g_audio->voice_playing != nullptr && g_audio->voice_playing(voice) != 0; }

std::uint32_t hal_position(std::uint32_t voice) {
  return g_audio->voice_position != nullptr ? g_audio->voice_position(voice) : 0;
}

// ---- voices

struct VoiceId {
  std::uint32_t index;
  std::uint32_t buffer;
};

// The sound and buffer a voice id names; nothing when the sound index is above 127.
std::optional<VoiceId> decode(std::uint32_t voice) {
  const std::uint32_t index = voice & 0xFFFF;
  if (index >= kSounds) return std::nullopt;
  return VoiceId{index, (voice >> 16) & 7};
}

std::int32_t volume_of(std::uint32_t entry, std::int32_t left, std::int32_t right) {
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

// A volume outside -10000..0 is reported and not applied.
bool volume_valid(std::uint32_t index, std::int32_t volume) {
  if (volume >= kSilence && volume <= 0) return true;
  std::fprintf(stderr, "game: SND_SetVolume Err: ID %u Vol %d\n", index, volume);
  return false;
}

// Sets a buffer's levels from the volumes (already clamped at 0) and plays it.
void start_buffer(std::uint32_t index, std::uint32_t buffer_number, std::int32_t left, std::int32_t right) {
  const std::uint32_t entry = bank_entry(index);
  Slot& slot = g_slots[index];
  Buffer& buffer = slot.buffers[buffer_number];
  if (entry == 0 || !buffer.active) return;
  const std::int32_t volume = volume_of(entry, left, right);
  if (!volume_valid(index, volume)) return;
  buffer.volume = volume;
  buffer.pan = pan_of(left, right);
  buffer.frequency = frequency_of_entry(entry);
  const bool loop = (flags(index) & kSoundLoops) != 0;

  bool running = false;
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
  if (entry_loops(entry)) set_flags(index, flags(index) | kLoopRunning);
}

// Stops a buffer's voice and forgets the buffer; its record handle becomes 0.
void release_buffer(std::uint32_t index, std::uint32_t buffer_number) {
  Buffer& buffer = g_slots[index].buffers[buffer_number];
  if (buffer.voice != 0) hal_stop(buffer.voice);
  buffer = Buffer{};
  arena::store_word(handle_word(index, buffer_number), 0);
}

// ---- loading banks

// The first free sound index, or nothing.
std::optional<std::uint32_t> free_sound() {
  for (std::uint32_t index = 0; index < kSounds; ++index) {
    if (arena::load_word(handle_word(index, 0)) == 0) return index;
  }
  return std::nullopt;
}

std::int32_t wav_error(const std::string& path, const std::exception& error) {
  std::fprintf(stderr, "game: ERROR!!!!!! Loading WAV file %s (%s)\n", path.c_str(), error.what());
  return -1;
}

// Loads one bank entry's WAV file as a sound; its index, or -1.
std::int32_t load_sound(const std::string& path) {
  const auto index = sound_on() ? free_sound() : std::nullopt;
  if (!index) {
    std::fprintf(stderr, "game: ERROR: Too many sound effects (%s)\n", path.c_str());
    return -1;
  }
  set_flags(*index, 0);
  assets::WavPcmAsset wav;
  try {
    wav = assets::WavPcmAsset::parse(read_bank_file(path), path);
  } catch (const assets::WavFormatError& error) {
    return wav_error(path, error);
  } catch (const BankFileError& error) {
    return wav_error(path, error);
  }

  Slot& slot = g_slots[*index];
  slot = Slot{};
  const PnHalSoundDesc desc{{wav.sample_rate, wav.channels, wav.bits_per_sample},
                            wav.samples.data(),
                            static_cast<std::uint32_t>(wav.data_length)};
  slot.sound = g_audio->sound_create != nullptr ? g_audio->sound_create(&desc) : 0;
  slot.sample_rate = wav.sample_rate;
  slot.buffers[0].active = true;
  arena::store_word(handle_word(*index, 0), kHandleInUse | *index << 8);
  report("  sound_create", *index, wav.sample_rate, static_cast<std::uint32_t>(wav.data_length));
  return static_cast<std::int32_t>(*index);
}

template <typename Visit>
void for_each_entry(std::uint32_t bank, Visit&& visit) {
  const std::uint32_t first = kBanks + kBankSize * bank;
  for (std::uint32_t number = 0; number < kEntriesPerBank; ++number) {
    const std::uint32_t entry = first + kEntrySize * number;
    const std::uint32_t id = arena::load_word(entry);
    if (id == kEndOfBank) break;
    visit(entry, id);
  }
}

// ---- the seams

std::uint32_t sound_start_up(const SeamWords&, const std::string&) {
  const bool ready = g_audio->init == nullptr || g_audio->init() != 0;
  if (!ready) {
    arena::store_word(kSoundOn, 0);
    return 0;
  }
  const std::vector<std::uint8_t> zeros(kRecordSize * kSounds, 0);
  arena::store(kIdTable, zeros.data(), 4 * kIds);
  arena::store(kRecords, zeros.data(), zeros.size());
  g_slots = {};
  g_shared = {};
  arena::store_word(kSoundOn, kSoundOnValue);
  return 0;
}

std::uint32_t sound_bank_load(const SeamWords& words, const std::string&) {
  if (words.empty() || words[0] >= kBankCount) return 0;
  const std::string placeholder = guest_string(kPlaceholderName, kTextLimit);
  const std::string folder = guest_string(kSoundFolder, kTextLimit);
  const std::string suffix = guest_string(kSoundSuffix, kTextLimit);
  for_each_entry(words[0], [&](std::uint32_t entry, std::uint32_t id) {
    const std::string name = guest_string(entry + kEntryName, kEntryNameSize - 1);
    if (name == placeholder) return;
    const std::int32_t index = load_sound(folder + name + suffix);
    arena::store_word(entry + kEntryIndex, static_cast<std::uint32_t>(index));
    if (index >= 0) {
      const auto sound = static_cast<std::uint32_t>(index);
      arena::store_word(entry_word(sound), entry);
      if (entry_loops(entry)) set_flags(sound, flags(sound) | kSoundLoops);
    }
    if (id < kIds) arena::store_word(kIdTable + 4 * id, entry);
  });
  return 0;
}

std::uint32_t free_sound_bank(const SeamWords& words, const std::string&) {
  if (words.empty() || words[0] >= kBankCount) return 0;
  for_each_entry(words[0], [&](std::uint32_t entry, std::uint32_t id) {
    const std::uint32_t index = arena::load_word(entry + kEntryIndex);
    if (index == 0xFFFFFFFF) return;
    if (index < kSounds && sound_on()) {
      stop_sound(index);
      for (std::uint32_t buffer = 0; buffer < kBuffers; ++buffer) {
        if (g_slots[index].buffers[buffer].active) release_buffer(index, buffer);
      }
      Slot& slot = g_slots[index];
      if (slot.sound != 0 && g_audio->sound_destroy != nullptr) g_audio->sound_destroy(slot.sound);
      slot.sound = 0;
      set_flags(index, 0);
    }
    arena::store_word(entry + kEntryIndex, 0xFFFFFFFF);
    if (id < kIds) arena::store_word(kIdTable + 4 * id, 0);
  });
  return 0;
}

// The playable sound of a retail sound id, or nothing.
std::optional<std::uint32_t> playable_sound(std::uint32_t id) {
  if (id >= kIds) return std::nullopt;
  const std::uint32_t entry = arena::load_word(kIdTable + 4 * id);
  if (entry == 0) return std::nullopt;
  const std::uint32_t index = arena::load_word(entry + kEntryIndex);
  if (index >= kSounds || g_slots[index].sound == 0 || !g_slots[index].buffers[0].active) return std::nullopt;
  return index;
}

// The first of buffers 1..7 free to play, made a copy of buffer 0; nothing
// while all seven play.
std::optional<std::uint32_t> take_buffer(std::uint32_t index) {
  Slot& slot = g_slots[index];
  for (std::uint32_t number = 1; number < kBuffers; ++number) {
    Buffer& buffer = slot.buffers[number];
    if (buffer.active && buffer.voice != 0 && hal_playing(buffer.voice)) continue;
    if (buffer.voice != 0) release_buffer(index, number);
    const Buffer& master = slot.buffers[0];
    buffer = Buffer{true, 0, master.volume, master.pan, master.frequency, 0, master.loop};
    arena::store_word(handle_word(index, number), kHandleInUse | index << 8 | number);
    return number;
  }
  return std::nullopt;
}

std::uint32_t play_sound(const SeamWords& words, const std::string&) {
  if (words.size() < 3 || !sound_on()) return kNoVoice;
  const auto index = playable_sound(words[0]);
  if (!index) return kNoVoice;
  const auto left = static_cast<std::int32_t>(words[1]);
  const auto right = static_cast<std::int32_t>(words[2]);

  std::uint32_t buffer = 0;
  if (arena::load_word(kControlMode) != 0) {
    stop_sound(*index);
  } else if (const auto taken = take_buffer(*index)) {
    buffer = *taken;
  } else {
    return kNoVoice;
  }
  const std::uint32_t voice = *index | buffer << 16;
  if (left <= 0 && right <= 0) {
    stop_sound(voice);
    return voice;
  }
  report("PlaySound", words[0], words[1], words[2]);
  start_buffer(*index, buffer, std::max(left, 0), std::max(right, 0));
  return voice;
}

// The vehicle sound fix for a looping sound: true when the call ends here.
// Within one context (the two retail words) only the loudest request applies;
// a request for silence while the loop runs silences it once.
bool vehicle_fix_ends_call(const VoiceId& voice, std::int32_t left, std::int32_t right) {
  const std::uint64_t key = std::uint64_t{arena::load_word(kContextHigh)} << 32 | arena::load_word(kContextLow);
  const std::int32_t loudest = std::max(left, right);
  const std::int32_t level = std::max(loudest, 0);
  SharedVolume& shared = g_shared[voice.index];
  if (shared.silenced && shared.key != key) stop_sound(voice.index);
  if (shared.key == key && level <= shared.loudest) return true;
  shared.key = key;
  shared.loudest = level;
  if (loudest > 0) {
    shared.silenced = false;
    return false;
  }
  if ((flags(voice.index) & kLoopRunning) == 0) return false;
  shared.silenced = true;
  Buffer& buffer = g_slots[voice.index].buffers[voice.buffer];
  if (buffer.active) {
    buffer.volume = kSilence;
    if (buffer.voice != 0) hal_update(buffer);
  }
  return true;
}

std::uint32_t set_voice_volume(const SeamWords& words, const std::string&) {
  if (words.size() < 3 || !sound_on()) return 0;
  const auto voice = decode(words[0]);
  if (!voice) return 0;
  report("SetVoiceVolume", words[0], words[1], words[2]);
  const auto left = static_cast<std::int32_t>(words[1]);
  const auto right = static_cast<std::int32_t>(words[2]);
  const std::uint32_t entry = bank_entry(voice->index);
  if (vehicle_sound_fix() && entry != 0 && entry_loops(entry) && vehicle_fix_ends_call(*voice, left, right)) return 0;

  if ((flags(voice->index) & kLoopRunning) == 0) {
    if (left > 0 || right > 0) {
      start_buffer(voice->index, 0, std::max(left, 0), std::max(right, 0));
    } else {
      stop_sound(voice->index);
    }
  }
  if (left <= 0 && right <= 0) {
    stop_sound(voice->index);
    return 0;
  }
  Buffer& buffer = g_slots[voice->index].buffers[voice->buffer];
  if (entry == 0 || !buffer.active) return 0;
  const std::int32_t volume = volume_of(entry, std::max(left, 0), std::max(right, 0));
  if (!volume_valid(voice->index, volume)) return 0;
  buffer.volume = volume;
  buffer.pan = pan_of(std::max(left, 0), std::max(right, 0));
  if (buffer.voice != 0) hal_update(buffer);
  return 0;
}

// The active buffer the first word names while sound is on, or null.
Buffer* addressed_buffer(const SeamWords& words, VoiceId& voice) {
  if (words.empty() || !sound_on()) return nullptr;
  const auto decoded = decode(words[0]);
  if (!decoded) return nullptr;
  voice = *decoded;
  Buffer& buffer = g_slots[voice.index].buffers[voice.buffer];
  return buffer.active ? &buffer : nullptr;
}

std::uint32_t set_voice_frequency(const SeamWords& words, const std::string&) {
  VoiceId voice{};
  Buffer* buffer = addressed_buffer(words, voice);
  const std::uint32_t entry = buffer != nullptr ? bank_entry(voice.index) : 0;
  if (entry == 0) return 0;
  report("SetVoiceFrequency", words[0], 0, 0);
  buffer->frequency = frequency_of_entry(entry);
  if (buffer->voice != 0) hal_update(*buffer);
  return 0;
}

std::uint32_t get_voice_frequency(const SeamWords& words, const std::string&) {
  VoiceId voice{};
  const Buffer* buffer = addressed_buffer(words, voice);
  if (buffer == nullptr) return 0;
  const std::uint32_t hertz = buffer->frequency != 0 ? buffer->frequency : g_slots[voice.index].sample_rate;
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
    for (Buffer& buffer : g_slots[index].buffers) {
      if (!buffer.active || buffer.voice == 0) continue;
      buffer.saved_position = hal_playing(buffer.voice) ? hal_position(buffer.voice) : 0;
      hal_stop(buffer.voice);
      buffer.voice = 0;
    }
  }
  return 0;
}

std::uint32_t resume_looping(const SeamWords&, const std::string&) {
  if (!sound_on()) return 0;
  for (std::uint32_t index = 0; index < kSounds; ++index) {
    if ((flags(index) & kLoopRunning) != 0) stop_sound(index);
  }
  return 0;
}

constexpr SeamRow kAudioSeams[] = {
    {kSoundStartUp, sound_start_up},          {kSoundBankLoad, sound_bank_load},
    {kFreeSoundBank, free_sound_bank},        {kPlaySound, play_sound},
    {kSetVoiceVolume, set_voice_volume},      {kSetVoiceFrequency, set_voice_frequency},
    {kGetVoiceFrequency, get_voice_frequency}, {kStopSound, stop_sound_seam},
    {kPauseLooping, pause_looping},           {kResumeLooping, resume_looping},
};

}  // namespace

bool has_audio_seam(std::uint32_t address) { return find_seam_row(kAudioSeams, address) != nullptr; }

bool call_audio_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result) {
  return call_seam_row(kAudioSeams, address, words, text, result);
}

void stop_sound(std::uint32_t voice) {
  if (!sound_on()) return;
  const auto id = decode(voice);
  if (!id) return;
  g_shared[id->index] = SharedVolume{};
  for (Buffer& buffer : g_slots[id->index].buffers) {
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

const PnHalAudio* standalone_audio_backend() { return g_audio; }

const PnHalAudio* install_audio_backend(const PnHalAudio* table) {
  g_audio = table != nullptr ? table : &kSilent;
  return g_audio;
}

}  // namespace plankrun::kitdll

/*
 * Plays PCM sounds and streams through one SDL playback device and offers its functions as a
 * single table at the end. Sound data is copied into numbered slots; playing a sound claims a
 * voice slot and gives it an SDL stream, whose callback renders the data piece by piece on the
 * audio thread. Streams skip that rendering, as the caller pushes PCM straight into them. One
 * mutex guards the sound and voice slots, and while it is null the table's functions other than
 * init return early.
 */
#include "video/sdl_audio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "video/audio_mix.h"
#include "video/sdl_api.h"

namespace plankrun::video {

namespace {


constexpr std::uint32_t kSounds = 1024;   // ids 1..1023
// A slot must fit the low 8 bits of a voice handle, so this cannot exceed 256 without a new handle
// layout.
constexpr std::uint32_t kVoices = 256;    // slots 1..255
constexpr std::uint32_t kStreams = 9;     // handles 1..8
constexpr std::uint32_t kChunkFrames = 512;

struct Sound {
  std::uint8_t* data;
  std::uint32_t length;
  PnHalPcmFormat format;
  bool used;
};

// Read and changed on the audio thread too, so it is touched under the lock. Finished means
// nothing is left to render, yet the slot and its stream stay held until they are reclaimed,
// stopped or shut down. Generation outlives each use of the slot, so that older handles stop
// matching.
struct Voice {
  sdl::AudioStream* stream;
  std::uint32_t sound;
  std::uint32_t position;
  float left, right;
  std::uint16_t generation;
  bool active, finished, paused, loop;
};

struct Stream {
  sdl::AudioStream* stream;
  bool open, paused;
};

const sdl::AudioSpec kRequest{sdl::kAudioF32, 2, 44100};

Sound g_sounds[kSounds];
Voice g_voices[kVoices];
Stream g_streams[kStreams];
// Also the sign that audio is running: null before init and after shutdown, which the entry points
// test before locking.
sdl::Mutex* g_lock = nullptr;
sdl::AudioDeviceID g_device = 0;
sdl::AudioSpec g_target = kRequest;
char g_driver[32] = "";

PnSdlApi& sdl_() { return pn_sdl_api; }

// Holds the audio lock for one short slot update.
class Locked {
 public:
  Locked() { sdl_().SDL_LockMutex(g_lock); }
  ~Locked() { sdl_().SDL_UnlockMutex(g_lock); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

bool sound_valid(std::uint32_t id) { return id >= 1 && id < kSounds && g_sounds[id].used; }

// The slot of a valid voice handle, else 0 (under the lock).
std::uint32_t voice_slot(std::uint32_t handle) {
  // Bits 0 to 7 hold the slot and the next 16 the generation: 0x305 is slot 5, generation 3. Once
  // slot 5 is reused its generation is 4, and the old handle gives 0.
  const std::uint32_t slot = handle & 0xFF;
  if (slot == 0 || !g_voices[slot].active || g_voices[slot].generation != static_cast<std::uint16_t>(handle >> 8)) {
    return 0;
  }
  return slot;
}

// Playback speed relative to the sound's own rate: 44100 over 22050 gives 2.0, twice as fast. A
// zero on either side gives 1.0, the natural speed, and avoids a division by zero.
float frequency_ratio(std::uint32_t frequency, std::uint32_t rate) {
  return frequency != 0 && rate != 0 ? static_cast<float>(frequency) / static_cast<float>(rate) : 1.0f;
}

// Call this without the lock: feed_voice takes it on the audio thread, so a destroy that waits for
// a running callback could otherwise deadlock.
void destroy_streams(const std::vector<sdl::AudioStream*>& streams) {
  for (sdl::AudioStream* stream : streams) sdl_().SDL_DestroyAudioStream(stream);
}

// The get-callback of every voice stream, on SDL's audio thread: renders the
// voice in chunks of at most 512 frames, the lock held for one chunk at a time.
void feed_voice(void* user, sdl::AudioStream* stream, int wanted, int) {
  const auto slot = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(user));
  float frames_out[kChunkFrames * 2];
  while (wanted > 0) {
    // A frame is 8 bytes, two floats. Rounding up covers a partial frame: 4100 wanted bytes make
    // 513 frames, capped to 512 (4096 bytes), and the 4 bytes left over bring one more whole
    // frame.
    const std::uint32_t frames = std::min<std::uint32_t>((static_cast<std::uint32_t>(wanted) + 7) / 8, kChunkFrames);
    std::uint32_t rendered = 0;
    {
      if (g_lock == nullptr) return;
      Locked locked;
      Voice& v = g_voices[slot];
      // The slot may have been stopped or given to another voice since this stream was bound;
      // comparing the stream keeps an old callback from advancing the new voice.
      if (!v.active || v.stream != stream || v.paused || v.finished) return;
      if (!sound_valid(v.sound)) {
        v.finished = true;
        return;
      }
      const Sound& s = g_sounds[v.sound];
      rendered = pn_hal_audio_render(&s.format, s.data, s.length, &v.position, v.loop, v.left, v.right, frames_out,
                                     frames);
      if (rendered < frames && !v.loop) v.finished = true;
    }
    if (rendered == 0) return;
    sdl_().SDL_PutAudioStreamData(stream, frames_out, static_cast<int>(rendered * 8));
    wanted -= static_cast<int>(rendered * 8);
    if (rendered < frames) return;
  }
}

bool open_device() {
  if (!sdl_().SDL_InitSubSystem(sdl::kInitAudio)) return false;
  g_device = sdl_().SDL_OpenAudioDevice(sdl::kAudioDeviceDefaultPlayback, &kRequest);
  if (g_device == 0) {
    sdl_().SDL_QuitSubSystem(sdl::kInitAudio);
    return false;
  }
  return true;
}

void audio_shutdown();

std::int32_t audio_init() {
  if (sdl_().loaded == 0) return 0;
  // A second call closes what the first opened, then starts afresh.
  if (g_lock != nullptr) audio_shutdown();
  std::memset(g_sounds, 0, sizeof g_sounds);
  std::memset(g_voices, 0, sizeof g_voices);
  std::memset(g_streams, 0, sizeof g_streams);
  g_driver[0] = '\0';
  if (!open_device()) {
    // The failed attempt has already quit the audio subsystem, so the next one starts it again and
    // picks a driver afresh. The hint must be set before that; the dummy driver needs no sound
    // hardware.
    sdl_().SDL_SetHint("SDL_AUDIO_DRIVER", "dummy");
    if (!open_device()) return 0;
  }
  int sample_frames = 0;
  if (!sdl_().SDL_GetAudioDeviceFormat(g_device, &g_target, &sample_frames)) g_target = kRequest;
  sdl_().SDL_ResumeAudioDevice(g_device);
  g_lock = sdl_().SDL_CreateMutex();
  const char* driver = sdl_().SDL_GetCurrentAudioDriver();
  std::snprintf(g_driver, sizeof g_driver, "%s", driver != nullptr ? driver : "?");
  // The device is closed before the process's static objects go: SDL's audio
  // thread would otherwise mix through destroyed streams while it ends.
  static const bool closed_at_exit = std::atexit([] { audio_shutdown(); }) == 0;
  (void)closed_at_exit;
  return g_lock != nullptr ? 1 : 0;
}

// A repeated call, such as the one at exit after an explicit shutdown, returns at the first test.
// The order matters: streams are destroyed and the device closed before the sound data is freed,
// because the callbacks render from it, and the mutex goes after that because they lock it.
void audio_shutdown() {
  if (g_lock == nullptr) return;
  std::vector<sdl::AudioStream*> streams;
  {
    Locked locked;
    for (Voice& v : g_voices) {
      if (v.active) streams.push_back(v.stream), v.active = false, v.stream = nullptr;
    }
    for (Stream& s : g_streams) {
      if (s.open) streams.push_back(s.stream), s.open = false, s.stream = nullptr;
    }
  }
  destroy_streams(streams);
  sdl_().SDL_CloseAudioDevice(g_device);
  g_device = 0;
  for (Sound& s : g_sounds) {
    if (s.used) sdl_().SDL_free(s.data);
    s = Sound{};
  }
  sdl_().SDL_DestroyMutex(g_lock);
  g_lock = nullptr;
  sdl_().SDL_QuitSubSystem(sdl::kInitAudio);
}

std::uint32_t audio_sound_create(const PnHalSoundDesc* desc) {
  if (g_lock == nullptr || desc == nullptr || desc->length == 0) return 0;
  auto* data = static_cast<std::uint8_t*>(sdl_().SDL_malloc(desc->length));
  if (data == nullptr) return 0;
  if (desc->data != nullptr) {
    std::memcpy(data, desc->data, desc->length);
  } else {
    // Without source data the sound starts silent, and audio_sound_write can fill it later.
    // Unsigned 8-bit samples rest at 0x80, signed ones at 0.
    std::memset(data, desc->format.bits == 8 ? 0x80 : 0, desc->length);
  }
  {
    Locked locked;
    for (std::uint32_t id = 1; id < kSounds; ++id) {
      if (g_sounds[id].used) continue;
      g_sounds[id] = Sound{data, desc->length, desc->format, true};
      return id;
    }
  }
  sdl_().SDL_free(data);
  return 0;
}

void audio_sound_write(std::uint32_t id, std::uint32_t offset, const void* data, std::uint32_t bytes) {
  if (g_lock == nullptr || data == nullptr) return;
  Locked locked;
  if (!sound_valid(id) || offset >= g_sounds[id].length) return;
  // A write past the end is cut: at offset 900 of a 1000-byte sound, 200 bytes become 100. The
  // offset test above keeps the subtraction from wrapping.
  std::memcpy(g_sounds[id].data + offset, data, std::min(bytes, g_sounds[id].length - offset));
}

// Voices playing the sound end with it. Their slots and the sound's are cleared under one lock, so
// feed_voice cannot reach the data afterwards and it can be freed outside the lock.
void audio_sound_destroy(std::uint32_t id) {
  if (g_lock == nullptr) return;
  std::vector<sdl::AudioStream*> streams;
  std::uint8_t* data = nullptr;
  {
    Locked locked;
    if (!sound_valid(id)) return;
    for (Voice& v : g_voices) {
      if (v.active && v.sound == id) streams.push_back(v.stream), v.active = false, v.stream = nullptr;
    }
    data = g_sounds[id].data;
    g_sounds[id] = Sound{};
  }
  destroy_streams(streams);
  sdl_().SDL_free(data);
}

// Frees the slots of finished voices whose streams have played out.
void reclaim_finished() {
  struct Candidate {
    std::uint32_t slot;
    std::uint16_t generation;
    sdl::AudioStream* stream;
  };
  // Three passes, as the queue length is asked without the lock: list finished voices, keep those
  // with nothing queued, then lock again and free. Destroying a stream with audio still queued
  // would cut off the sound's end. The last pass checks each voice again, since it may have been
  // stopped, replaced or repositioned meanwhile.
  std::vector<Candidate> candidates;
  {
    Locked locked;
    for (std::uint32_t slot = 1; slot < kVoices; ++slot) {
      const Voice& v = g_voices[slot];
      if (v.active && v.finished) candidates.push_back({slot, v.generation, v.stream});
    }
  }
  if (candidates.empty()) return;
  std::vector<Candidate> drained;
  for (const Candidate& c : candidates) {
    if (sdl_().SDL_GetAudioStreamQueued(c.stream) <= 0) drained.push_back(c);
  }
  std::vector<sdl::AudioStream*> streams;
  {
    Locked locked;
    for (const Candidate& c : drained) {
      Voice& v = g_voices[c.slot];
      if (v.active && v.finished && v.generation == c.generation) {
        streams.push_back(v.stream), v.active = false, v.stream = nullptr;
      }
    }
  }
  destroy_streams(streams);
}

// Returns 0 when audio is off, the sound is unknown, no stream can be made or all 255 slots are
// taken. Reclaiming first lets the slots of played-out voices be used again.
std::uint32_t audio_voice_play(std::uint32_t sound, const PnHalVoiceParams* params, std::uint32_t start) {
  if (g_lock == nullptr || params == nullptr) return 0;
  reclaim_finished();
  sdl::AudioSpec source{sdl::kAudioF32, 2, 0};
  {
    Locked locked;
    if (!sound_valid(sound)) return 0;
    source.freq = static_cast<int>(g_sounds[sound].format.sample_rate);
  }
  sdl::AudioStream* stream = sdl_().SDL_CreateAudioStream(&source, &g_target);
  if (stream == nullptr) return 0;
  sdl_().SDL_SetAudioStreamFrequencyRatio(stream, frequency_ratio(params->frequency, source.freq > 0 ? static_cast<std::uint32_t>(source.freq) : 0));
  std::uint32_t slot = 0;
  std::uint32_t handle = 0;
  {
    Locked locked;
    for (std::uint32_t s = 1; s < kVoices && slot == 0; ++s) {
      if (!g_voices[s].active) slot = s;
    }
    if (slot != 0) {
      Voice& v = g_voices[slot];
      v.stream = stream;
      v.sound = sound;
      v.position = start;
      v.loop = (params->flags & PN_VOICE_LOOP) != 0;
      v.finished = v.paused = false;
      pn_hal_audio_gains(params->volume, params->pan, &v.left, &v.right);
      ++v.generation;
      v.active = true;
      handle = (static_cast<std::uint32_t>(v.generation) << 8) | slot;
    }
  }
  if (slot == 0) {
    sdl_().SDL_DestroyAudioStream(stream);
    return 0;
  }
  // Attached and bound after the slot is filled, because feed_voice gives up on a slot that is
  // inactive or names another stream.
  sdl_().SDL_SetAudioStreamGetCallback(stream, feed_voice, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
  sdl_().SDL_BindAudioStream(g_device, stream);
  return handle;
}

void audio_voice_update(std::uint32_t handle, const PnHalVoiceParams* params) {
  if (g_lock == nullptr || params == nullptr) return;
  sdl::AudioStream* stream = nullptr;
  std::uint32_t rate = 0;
  {
    Locked locked;
    const std::uint32_t slot = voice_slot(handle);
    if (slot == 0 || !sound_valid(g_voices[slot].sound)) return;
    Voice& v = g_voices[slot];
    v.loop = (params->flags & PN_VOICE_LOOP) != 0;
    pn_hal_audio_gains(params->volume, params->pan, &v.left, &v.right);
    stream = v.stream;
    rate = g_sounds[v.sound].format.sample_rate;
  }
  sdl_().SDL_SetAudioStreamFrequencyRatio(stream, frequency_ratio(params->frequency, rate));
}

// Clearing active frees the slot at once and makes the handle stale. Audio still queued is lost
// with the stream, unlike when a voice ends by itself.
void audio_voice_stop(std::uint32_t handle) {
  if (g_lock == nullptr) return;
  sdl::AudioStream* stream = nullptr;
  {
    Locked locked;
    const std::uint32_t slot = voice_slot(handle);
    if (slot == 0) return;
    stream = g_voices[slot].stream;
    g_voices[slot].active = false;
    g_voices[slot].stream = nullptr;
  }
  sdl_().SDL_DestroyAudioStream(stream);
}

void audio_voice_pause(std::uint32_t handle, std::int32_t paused) {
  if (g_lock == nullptr) return;
  sdl::AudioStream* stream = nullptr;
  {
    Locked locked;
    const std::uint32_t slot = voice_slot(handle);
    if (slot == 0) return;
    // While this is set feed_voice renders nothing, so the position holds until the voice is
    // resumed.
    g_voices[slot].paused = paused != 0;
    stream = g_voices[slot].stream;
  }
  // Dropping what is queued silences the voice at once.
  if (paused != 0) sdl_().SDL_ClearAudioStream(stream);
}

std::int32_t audio_voice_playing(std::uint32_t handle) {
  if (g_lock == nullptr) return 0;
  Locked locked;
  const std::uint32_t slot = voice_slot(handle);
  // A finished voice counts as not playing, although the last of its audio may still be queued.
  return slot != 0 && !g_voices[slot].finished ? 1 : 0;
}

std::uint32_t audio_voice_position(std::uint32_t handle) {
  if (g_lock == nullptr) return 0;
  Locked locked;
  const std::uint32_t slot = voice_slot(handle);
  return slot != 0 && !g_voices[slot].finished ? g_voices[slot].position : 0;
}

void audio_voice_set_position(std::uint32_t handle, std::uint32_t offset) {
  if (g_lock == nullptr) return;
  Locked locked;
  const std::uint32_t slot = voice_slot(handle);
  if (slot == 0) return;
  g_voices[slot].position = offset;
  // Lets a voice that had reached its end render again, provided its slot has not been reclaimed.
  g_voices[slot].finished = false;
}

// Handles are plain slot numbers without a generation, so a number given out again after a close
// names the new stream. Null covers audio being off as well as a bad handle.
Stream* stream_of(std::uint32_t handle) {
  return g_lock != nullptr && handle >= 1 && handle < kStreams && g_streams[handle].open ? &g_streams[handle] : nullptr;
}

std::uint32_t audio_stream_open(const PnHalPcmFormat* format) {
  if (g_lock == nullptr || format == nullptr) return 0;
  const sdl::AudioSpec source{format->bits == 8 ? sdl::kAudioU8 : sdl::kAudioS16, format->channels,
                              static_cast<int>(format->sample_rate)};
  std::uint32_t handle = 0;
  for (std::uint32_t h = 1; h < kStreams && handle == 0; ++h) {
    if (!g_streams[h].open) handle = h;
  }
  if (handle == 0) return 0;
  sdl::AudioStream* stream = sdl_().SDL_CreateAudioStream(&source, &g_target);
  if (stream == nullptr) return 0;
  if (!sdl_().SDL_BindAudioStream(g_device, stream)) {
    sdl_().SDL_DestroyAudioStream(stream);
    return 0;
  }
  g_streams[handle] = Stream{stream, true, false};
  return handle;
}

std::uint32_t audio_stream_write(std::uint32_t handle, const void* data, std::uint32_t bytes) {
  Stream* s = stream_of(handle);
  if (s == nullptr || data == nullptr) return 0;
  return sdl_().SDL_PutAudioStreamData(s->stream, data, static_cast<int>(bytes)) ? bytes : 0;
}

std::uint32_t audio_stream_queued(std::uint32_t handle) {
  Stream* s = stream_of(handle);
  if (s == nullptr) return 0;
  const int queued = sdl_().SDL_GetAudioStreamQueued(s->stream);
  return queued > 0 ? static_cast<std::uint32_t>(queued) : 0;
}

void audio_stream_set_volume(std::uint32_t handle, std::int32_t volume) {
  if (Stream* s = stream_of(handle)) sdl_().SDL_SetAudioStreamGain(s->stream, pn_hal_audio_gain(volume));
}

void audio_stream_pause(std::uint32_t handle, std::int32_t paused) {
  Stream* s = stream_of(handle);
  // Repeating the current state does nothing, so a stream is not bound or unbound twice in a row.
  if (s == nullptr || s->paused == (paused != 0)) return;
  s->paused = paused != 0;
  if (s->paused) {
    sdl_().SDL_UnbindAudioStream(s->stream);  // its queued data stays
  } else {
    sdl_().SDL_BindAudioStream(g_device, s->stream);
  }
}

// SDL unbinds a stream when destroying it, so paused and playing streams are closed alike.
// Resetting the slot makes its handle available again.
void audio_stream_close(std::uint32_t handle) {
  Stream* s = stream_of(handle);
  if (s == nullptr) return;
  sdl_().SDL_DestroyAudioStream(s->stream);
  *s = Stream{};
}

}  // namespace

// Entries are matched to the fields of PnHalAudio by position, so their order must follow that
// struct's.
const PnHalAudio pn_hal_sdl_audio = {
    "sdl-audio",         audio_init,           audio_shutdown,          audio_sound_create,
    audio_sound_write,   audio_sound_destroy,  audio_voice_play,        audio_voice_update,
    audio_voice_stop,    audio_voice_pause,    audio_voice_playing,     audio_voice_position,
    audio_voice_set_position, audio_stream_open, audio_stream_write,    audio_stream_queued,
    audio_stream_set_volume,  audio_stream_pause, audio_stream_close,
};

const char* pn_hal_sdl_audio_driver() { return g_driver; }

}  // namespace plankrun::video

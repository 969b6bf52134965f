/*
 * Plays the weather mix as looping voices of the audio backend, stepped once a frame. take() works
 * out the frame time, has hand_over() start the loop build or collect the finished loops, applies
 * the pause, then smooths each layer's level and pitch and passes the layer to play_layer(), which
 * starts, updates or stops its voice. Until hand_over() has answered true, take() goes no further
 * and no layer has a sound. The loop samples are shared with the build thread and are touched here
 * only once the build state reads ready.
 */
#include "kitdll/audio/ambience_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kitdll/audio/standalone_audio.h"
#include "platform/clock.h"
#include "platform/threads.h"
#include "runtime/weather_sound/ambience_mix.h"
#include "runtime/weather_sound/loop_synthesis.h"

namespace plankrun::kitdll {

namespace {

namespace weather_sound = runtime::weather_sound;

constexpr std::uint32_t kLoopRate = weather_sound::kLoopRate;
constexpr float kLongestStep = 0.25F;       // seconds: a stall steps the smoothing at most this much
constexpr float kInLevelSeconds = 0.8F;     // smoothing time constant in a level
constexpr float kOutOfLevelSeconds = 0.15F;  // and out of one
constexpr float kStopAfterSilence = 3.0F;   // seconds
// Volume changes up to this size are not sent. They are measured against the last volume sent, so
// a slow drift still goes out once it adds up to more.
constexpr std::int32_t kVolumeStepMillibels = 4;

std::uint32_t even_bytes(const std::vector<std::int16_t>& pcm) {
  return static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t)) & ~1u;
}

std::string dump_name(int loop) {
  std::string name = weather_sound::loop_name(loop);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// Amplitude to hundredths of a decibel: 1.0 gives 0, 0.5 gives 2000 x log10(0.5) = -602. Levels at
// or below 0.0001 (-8000) count as silent, and levels above 1 are held at 0, so a layer is never
// boosted.
std::int32_t millibels(float level) {
  if (level <= 0.0001F) return kSilentMillibels;
  const double mb = std::round(2000.0 * std::log10(level));
  if (mb < -9999) return kSilentMillibels;
  if (mb > 0) return 0;
  return static_cast<std::int32_t>(mb);
}

// 0 stands for the sound's own rate and is used within 0.002 of pitch 1, so tiny wobbles cause no
// updates. Otherwise the pitch scales the loop rate: 1.1 at 32000 Hz gives 35200.
std::int32_t frequency_of(float pitch) {
  if (std::fabs(pitch - 1) < 0.002F) return 0;
  return static_cast<std::int32_t>(std::lround(pitch * static_cast<float>(kLoopRate)));
}

// Starts and updates both send this full set. An update replaces the earlier parameters in the
// silent table, so leaving out the loop flag there would let the voice run to its end.
PnHalVoiceParams voice_params(const AmbienceLayer& layer) {
  PnHalVoiceParams params{};
  params.volume = layer.volume;
  params.pan = 0;
  params.frequency = static_cast<std::uint32_t>(layer.frequency);
  params.flags = PN_VOICE_LOOP;
  return params;
}

// Low byte first, as WAV requires, whatever the host's byte order: 0x1234 is written as 34 12.
void put_u16(std::FILE* file, std::uint16_t value) {
  const unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  std::fwrite(bytes, 1, 2, file);
}

void put_u32(std::FILE* file, std::uint32_t value) {
  put_u16(file, static_cast<std::uint16_t>(value));
  put_u16(file, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

bool write_loop_wav(const char* path, const std::vector<std::int16_t>& pcm) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const std::uint32_t data = even_bytes(pcm);
  std::fwrite("RIFF", 1, 4, file);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 8 + 16 of the format chunk, 8 of the
  // data chunk's header, then the samples.
  put_u32(file, data + 36);
  std::fwrite("WAVEfmt ", 1, 8, file);
  put_u32(file, 16);
  put_u16(file, 1);  // PCM
  put_u16(file, 2);  // stereo
  put_u32(file, kLoopRate);
  // Bytes per second: a stereo frame of 16-bit samples is 4 bytes, so 32000 Hz gives 128000. The
  // next field is that frame size.
  put_u32(file, kLoopRate * 4);
  put_u16(file, 4);
  put_u16(file, 16);
  std::fwrite("data", 1, 4, file);
  put_u32(file, data);
  for (const std::int16_t sample : pcm) put_u16(file, static_cast<std::uint16_t>(sample));
  // Read before fclose, after which the stream may not be used. fclose itself can still fail while
  // flushing, so both results count.
  const bool written = std::ferror(file) == 0;
  return std::fclose(file) == 0 && written;
}

AmbiencePlayback::AmbiencePlayback(LoopMaker make_loop) : make_loop_(make_loop) {}

// Called every frame until it answers true, which it does once: made_ then keeps take() from
// coming back here.
bool AmbiencePlayback::hand_over(const weather_sound::Mix& mix, const PnHalAudio& audio) {
  AmbienceLoops& loops = ambience_loops();
  // The plain load keeps later frames cheap. The exchange decides who starts the build, so that
  // even two players sharing the process's loops start a single thread.
  if (loops.build.load() == kLoopsNotStarted && mix.audible != 0 &&
      loops.build.exchange(kLoopsBuilding) == kLoopsNotStarted) {
    // The maker is copied into the lambda instead of capturing this, because the detached thread
    // may outlive the player.
    platform::start_thread([make = make_loop_] { build_loops(make); }).detach();
  }
  if (loops.build.load() != kLoopsReady) return false;

  // Set before the sounds are created: a loop whose sound cannot be made stays silent for good and
  // is not tried again.
  made_ = true;
  const char* dump = std::getenv("PN_AMBIENCE_DUMP");
  double total = 0;
  for (std::size_t loop = 0; loop < kAmbienceLoops; ++loop) {
    std::vector<std::int16_t>& pcm = loops.pcm[loop];
    if (dump != nullptr && dump[0] != '\0') {
      const std::string path = std::string(dump) + "/" + dump_name(static_cast<int>(loop)) + ".wav";
      write_loop_wav(path.c_str(), pcm);  // a file that cannot be written is skipped
    }
    const std::uint32_t bytes = even_bytes(pcm);
    total += bytes;
    const PnHalSoundDesc desc{{kLoopRate, 2, 16}, pcm.data(), bytes};
    layers_[loop].sound = audio.sound_create != nullptr && bytes != 0 ? audio.sound_create(&desc) : 0;
    // Swapping with an empty vector gives the memory back at once, where clear() would keep the
    // capacity. The dump and the sound must both be made before this.
    std::vector<std::int16_t>().swap(pcm);
  }
  std::fprintf(stderr, "ambience: %d loops made (%.1f MB) in %lu ms on their own thread\n",
               static_cast<int>(kAmbienceLoops), total / 1048576.0, static_cast<unsigned long>(loops.build_ms));
  return true;
}

// Acts only on a change of state, so each voice gets one call per pause or resume. While paused,
// take() returns straight afterwards, which freezes levels, pitches and the silence count.
void AmbiencePlayback::apply_pause(bool paused, const PnHalAudio& audio) {
  if (paused == paused_) return;
  paused_ = paused;
  std::fprintf(stderr, "ambience: %s\n", paused ? "paused" : "resumed");
  for (const AmbienceLayer& layer : layers_) {
    if (layer.voice != 0 && audio.voice_pause != nullptr) audio.voice_pause(layer.voice, paused ? 1 : 0);
  }
}

void AmbiencePlayback::status_line(const weather_sound::Mix& mix, std::uint64_t now_us) {
  // The environment is read on the first status call and remembered, so setting the variable later
  // has no effect.
  if (chatty_ < 0) chatty_ = std::getenv("PN_AMBIENCE_LOG") != nullptr ? 1 : 0;
  if (chatty_ == 0 || now_us < next_line_us_) return;
  next_line_us_ = now_us + 1000000;
  std::string line = "ambience: ";
  line += mix.in_level != 0 ? "level" : "out";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " effects %.2f", static_cast<double>(mix.effects));
  line += buffer;
  for (std::size_t loop = 0; loop < kAmbienceLoops; ++loop) {
    const char* name = weather_sound::loop_name(static_cast<int>(loop));
    // The number is the volume last sent, in millibels, not the current smoothed level; a dash
    // means the loop has no voice.
    if (layers_[loop].voice != 0) {
      std::snprintf(buffer, sizeof buffer, ", %s %d", name, layers_[loop].volume);
    } else {
      std::snprintf(buffer, sizeof buffer, ", %s -", name);
    }
    line += buffer;
  }
  line += " (wanted";
  for (const float level : mix.level) {
    std::snprintf(buffer, sizeof buffer, " %.2f", static_cast<double>(level));
    line += buffer;
  }
  line += ")\n";
  std::fputs(line.c_str(), stderr);
}

void AmbiencePlayback::play_layer(std::size_t loop, float target, float dt, const PnHalAudio& audio) {
  AmbienceLayer& layer = layers_[loop];
  std::int32_t volume = millibels(layer.level);
  // Smoothing only approaches 0, so a fading level is snapped there once it falls below 0.002.
  // Without this the silence count below would start much later.
  if (target <= 0 && layer.level < 0.002F) {
    layer.level = 0;
    volume = kSilentMillibels;
  }
  const std::int32_t frequency = frequency_of(layer.pitch);
  if (layer.sound == 0) return;
  const char* name = weather_sound::loop_name(static_cast<int>(loop));

  if (layer.voice != 0) {
    if (layer.level <= 0) {
      // A silent voice is kept for a while, so that a short lull does not restart the loop from
      // its beginning. As dt is at most 0.25, stopping takes at least twelve silent frames.
      layer.silent_seconds += dt;
      if (layer.silent_seconds >= kStopAfterSilence) {
        if (audio.voice_stop != nullptr) audio.voice_stop(layer.voice);
        std::fprintf(stderr, "ambience: %s stopped\n", name);
        layer.voice = 0;
        layer.silent_seconds = 0;
        return;
      }
    } else {
      layer.silent_seconds = 0;
    }
  } else {
    if (volume == kSilentMillibels || audio.voice_play == nullptr) return;
    // voice_params() reads these two fields, so they are set before the call. They also become the
    // base for the next frame's comparison.
    layer.volume = volume;
    layer.frequency = frequency;
    const PnHalVoiceParams params = voice_params(layer);
    layer.voice = audio.voice_play(layer.sound, &params, 0);
    if (layer.voice == 0) return;  // tried again on a later frame
    std::fprintf(stderr, "ambience: %s started (voice %u, %d mB)\n", name, layer.voice, volume);
    return;
  }

  // With -602 last sent, -606 is held back and -607 goes out. Any change of frequency is sent.
  if (std::abs(volume - layer.volume) > kVolumeStepMillibels || frequency != layer.frequency) {
    layer.volume = volume;
    layer.frequency = frequency;
    const PnHalVoiceParams params = voice_params(layer);
    if (audio.voice_update != nullptr) audio.voice_update(layer.voice, &params);
  }
}

void AmbiencePlayback::take(const weather_sound::Mix* mix, const PnHalAudio* audio, std::uint64_t now_us) {
  if (mix == nullptr || audio == nullptr) return;
  float dt = 0;
  // The first frame, or a clock that has not moved on, gives dt 0 and so a smoothing factor of 0:
  // nothing moves.
  if (last_us_ != 0 && now_us > last_us_) {
    dt = std::min(kLongestStep, static_cast<float>(static_cast<double>(now_us - last_us_) / 1e6));
  }
  // Stored ahead of the early returns, so time spent building or paused does not arrive later as
  // one long step.
  last_us_ = now_us;

  if (!made_ && !hand_over(*mix, *audio)) return;

  // The pause counts only in a level. Leaving a level while paused therefore resumes the voices,
  // which then fade out.
  apply_pause(mix->in_level == 1 && mix->paused != 0, *audio);
  if (paused_) return;
  status_line(*mix, now_us);

  const float constant = mix->in_level == 1 ? kInLevelSeconds : kOutOfLevelSeconds;
  // The share of the remaining distance covered in this frame, which keeps the fade independent of
  // the frame rate. At dt 0.016 it is about 0.02 in a level and 0.10 out of one.
  const float k = 1 - std::exp(-dt / constant);
  for (std::size_t loop = 0; loop < kAmbienceLoops; ++loop) {
    AmbienceLayer& layer = layers_[loop];
    // The effects setting is squared: 0.5 leaves a quarter of the level, about 1204 millibels
    // less. Outside a level the target is 0, while the pitch goes on following the mix.
    const float target = mix->in_level == 1 ? mix->level[loop] * mix->effects * mix->effects : 0;
    layer.level += (target - layer.level) * k;
    layer.pitch += (mix->pitch[loop] - layer.pitch) * k;
    play_layer(loop, target, dt, *audio);
  }
}

void take_ambience(const weather_sound::Mix* mix) {
  // Allocated once and never deleted, so no destructor runs for it at process exit.
  static AmbiencePlayback& player = *new AmbiencePlayback(&weather_sound::make_loop);
  player.take(mix, standalone_audio_backend(), platform::monotonic_ns() / 1000);
}

}  // namespace plankrun::kitdll

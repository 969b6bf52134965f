// Audio devices and streams: SDL3's stream model over one SDL2 callback
// device. Streams keep the bytes put into them in their own format; the
// device's callback mixes every bound stream into its float output,
// resampling by the stream's rate and frequency ratio and applying its gain.
// A stream that runs short asks its get-callback for the bytes still wanted
// first. SDL2's device lock is never taken: the adapters' own locks are a
// device's stream list (held by its callback) and then a stream's data, in
// that order, and a get-callback runs with only the list lock held.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "video/sdl2_table.h"
#include "video/sdl_adapters.h"
#include "video/sdl_audio_stream.h"

namespace plankrun::video::adapters {

namespace {
// Turns SDL3's push-and-pull audio streams into work for SDL2's callback. Opening a device records
// it in g_devices and starts its callback; binding puts a stream on that device's list. Each
// callback run clears the output, then lets every listed stream fetch missing data and adds its
// sound in. g_devices_mutex covers just the map and is released before a device's or stream's lock
// is taken. Devices belong to the map, while streams belong to whoever created them.
const sdl2::Functions& s = sdl2::api;

struct Device {
  SDL_AudioDeviceID id = 0;
  // Holds what SDL2 granted, not what was asked; the callback takes its channel count and rate
  // from here.
  sdl::AudioSpec spec{};
  std::recursive_mutex mutex;  // guards `streams`; held while mixing
  // These pointers are not owned, so a stream has to leave the list before it is deleted.
  std::vector<sdl::AudioStream*> streams;
};

std::mutex g_devices_mutex;
// The unique_ptr keeps each Device at one address, which SDL2 needs because it holds that address
// as the callback's userdata.
std::map<sdl::AudioDeviceID, std::unique_ptr<Device>> g_devices;

Device* find_device(sdl::AudioDeviceID id) {
  std::lock_guard lock(g_devices_mutex);
  auto found = g_devices.find(id);
  return found == g_devices.end() ? nullptr : found->second.get();
}

// The low byte of an SDL audio format is its sample size in bits, so 16 gives 2 bytes.
int sample_bytes(std::uint16_t format) { return (format & 0xFF) / 8; }
// Stereo 16-bit audio gives 2 * 2 = 4 bytes.
int frame_bytes(const sdl::AudioSpec& spec) { return sample_bytes(spec.format) * std::max(spec.channels, 1); }

float read_sample(const std::uint8_t* at, std::uint16_t format) {
  switch (format) {
    case sdl::kAudioU8:
      // Unsigned samples rest at 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
      return (static_cast<float>(*at) - 128.0f) / 128.0f;
    case sdl::kAudioS16: {
      // Built from low byte then high byte, so 0x00 0x40 is 16384, which scales to 0.5.
      const auto value = static_cast<std::int16_t>(at[0] | (at[1] << 8));
      return static_cast<float>(value) / 32768.0f;
    }
    case sdl::kAudioF32: {
      float value;
      // Copied rather than cast, because a sample in the byte queue need not lie on a float
      // boundary.
      std::memcpy(&value, at, sizeof value);
      return value;
    }
    default:
      return 0.0f;
  }
}

std::size_t queued_frames(const sdl::AudioStream& stream) {
  // Bytes before head are already played. The division drops an unfinished frame at the end: 10
  // bytes of 4-byte frames count as 2.
  return (stream.queue.size() - stream.head) / static_cast<std::size_t>(frame_bytes(stream.source));
}

// Source frames the stream needs for `frames` output frames at `rate`.
std::size_t frames_wanted(const sdl::AudioStream& stream, std::size_t frames, int rate) {
  const double step = stream.source.freq * static_cast<double>(stream.ratio) / rate;
  // The extra frame is there because mixing blends each frame with its successor. At step 1 from
  // position 0, 1024 output frames want 1025 source frames; with 1024 the last output frame would
  // stay silent.
  return static_cast<std::size_t>(std::ceil(stream.position + frames * step)) + 1;
}

}  // namespace

// Run before mix_stream with the same frame count and rate, so that the request matches what
// mixing will read.
void top_up_stream(sdl::AudioStream& stream, std::size_t frames, int rate) {
  sdl::AudioStreamCallback callback;
  void* userdata;
  int wanted_bytes;
  int missing_bytes;
  {
    // The callback and its userdata are copied under the lock and called after it is released,
    // since the callback normally puts data into this stream and that takes the same lock.
    std::lock_guard lock(stream.mutex);
    callback = stream.get_callback;
    userdata = stream.userdata;
    const std::size_t wanted = frames_wanted(stream, frames, rate);
    const std::size_t have = queued_frames(stream);
    wanted_bytes = static_cast<int>(wanted * frame_bytes(stream.source));
    // The comparison keeps the unsigned subtraction from wrapping. With 4-byte frames, 1025 wanted
    // and 1000 queued, 100 bytes are missing out of 4100 wanted.
    missing_bytes = wanted > have ? static_cast<int>((wanted - have) * frame_bytes(stream.source)) : 0;
  }
  if (callback != nullptr && missing_bytes > 0) callback(userdata, &stream, missing_bytes, wanted_bytes);
}

// Adds to whatever out already holds, so the caller must clear the buffer before the first stream.
void mix_stream(sdl::AudioStream& stream, float* out, std::size_t frames, const sdl::AudioSpec& device) {
  std::lock_guard lock(stream.mutex);
  const int source_frame = frame_bytes(stream.source);
  const int source_sample = sample_bytes(stream.source.format);
  const std::size_t have = queued_frames(stream);
  // Source frames per output frame, by the same formula as frames_wanted; the two must stay in
  // step. 44100 Hz into 48000 Hz at ratio 1 gives 0.91875.
  const double step = stream.source.freq * static_cast<double>(stream.ratio) / device.freq;
  const std::uint8_t* base = stream.queue.data() + stream.head;
  auto sample = [&](std::size_t frame, int channel) {
    // A device channel the source lacks repeats the source's last one, so mono is heard on both
    // sides of a stereo device.
    const int from = std::min(channel, std::max(stream.source.channels, 1) - 1);
    return read_sample(base + frame * source_frame + from * source_sample, stream.source.format);
  };
  std::size_t done = 0;
  for (; done < frames; ++done) {
    // Computed afresh from done instead of summed up, so rounding errors do not build up over the
    // buffer.
    const double at = stream.position + done * step;
    const auto whole = static_cast<std::size_t>(at);
    if (whole + 1 >= have) break;  // ran dry: the rest stays silent
    const auto fraction = static_cast<float>(at - whole);
    for (int channel = 0; channel < device.channels; ++channel) {
      const float a = sample(whole, channel);
      const float b = sample(whole + 1, channel);
      // Linear blend between neighbours: a = 0.2, b = 0.6 and fraction 0.25 give 0.3 before gain.
      out[done * device.channels + channel] += (a + (b - a) * fraction) * stream.gain;
    }
  }
  const double advanced = stream.position + done * step;
  // Whole frames leave the queue and the fraction carries over to the next run. A large step can
  // pass the end: with step 4 and 10 frames queued, 3 outputs advance to 12, 10 frames are
  // consumed, and position 2 skips two frames of later data.
  const auto consumed = std::min(static_cast<std::size_t>(advanced), have);
  stream.position = advanced - static_cast<double>(consumed);
  stream.head += consumed * source_frame;
  // Played bytes are erased only once they exceed half the queue, so the tail moved down is always
  // shorter than the part removed.
  if (stream.head > stream.queue.size() / 2) {
    stream.queue.erase(stream.queue.begin(), stream.queue.begin() + static_cast<std::ptrdiff_t>(stream.head));
    stream.head = 0;
  }
}

namespace {

void SDLCALL device_callback(void* userdata, Uint8* bytes, int length) {
  auto* device = static_cast<Device*>(userdata);
  auto* out = reinterpret_cast<float*>(bytes);
  // With stereo float output, 8192 bytes make 1024 frames.
  const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(float) * device->spec.channels);
  std::fill(out, out + frames * device->spec.channels, 0.0f);
  // Held for the whole mix, so unbind waits here and a stream cannot be deleted while it is being
  // mixed.
  std::lock_guard lock(device->mutex);
  for (sdl::AudioStream* stream : device->streams) {
    top_up_stream(*stream, frames, device->spec.freq);
    mix_stream(*stream, out, frames, device->spec);
  }
}

// The device id is read under the stream's lock, which is then released; keeping it while taking
// the list lock would reverse the lock order and could deadlock with the callback.
void unbind(sdl::AudioStream* stream) {
  sdl::AudioDeviceID bound;
  {
    std::lock_guard lock(stream->mutex);
    bound = stream->device;
  }
  Device* device = find_device(bound);
  // An unbound stream holds 0, which is never a key in g_devices, so unbinding it does nothing.
  if (device == nullptr) return;
  std::lock_guard list(device->mutex);
  std::erase(device->streams, stream);
  std::lock_guard lock(stream->mutex);
  stream->device = 0;
}

// Limits sources to the formats read_sample can decode and keeps frame size and rate above zero
// for the divisions that use them.
bool valid_spec(const sdl::AudioSpec* spec) {
  return spec != nullptr && spec->channels >= 1 && spec->freq > 0 &&
         (spec->format == sdl::kAudioU8 || spec->format == sdl::kAudioS16 || spec->format == sdl::kAudioF32);
}

}  // namespace

const char* adapt_SDL_GetCurrentAudioDriver() { return s.SDL_GetCurrentAudioDriver(); }
int adapt_SDL_GetNumAudioDrivers() { return s.SDL_GetNumAudioDrivers(); }
const char* adapt_SDL_GetAudioDriver(int index) { return s.SDL_GetAudioDriver(index); }

// A playback device mixing in float, at the asked rate and channel count
// (stereo at 48000 Hz without a spec); it starts playing at once.
sdl::AudioDeviceID adapt_SDL_OpenAudioDevice(sdl::AudioDeviceID /*device*/, const sdl::AudioSpec* spec) {
  auto device = std::make_unique<Device>();
  SDL_AudioSpec wanted{};
  wanted.freq = spec != nullptr && spec->freq > 0 ? spec->freq : 48000;
  // One channel is honoured; any other count, 6 for example, asks for stereo.
  wanted.channels = static_cast<Uint8>(spec != nullptr && spec->channels == 1 ? 1 : 2);
  wanted.format = AUDIO_F32SYS;
  wanted.samples = 1024;
  wanted.callback = device_callback;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  // Only the rate may differ from the request; SDL2 converts the rest itself, which is why the
  // callback can treat its buffer as float. Streams follow the obtained rate.
  device->id = s.SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id == 0) return 0;
  device->spec = sdl::AudioSpec{sdl::kAudioF32, obtained.channels, obtained.freq};
  const sdl::AudioDeviceID id = device->id;
  {
    std::lock_guard lock(g_devices_mutex);
    g_devices[id] = std::move(device);
  }
  // SDL2 opens devices paused, so the callback first runs here, after the spec and map entry are
  // in place.
  s.SDL_PauseAudioDevice(id, 0);
  return id;
}

// Takes the device out of the map first, then closes it without g_devices_mutex: SDL2 waits for
// the callback, and a get-callback may itself look up a device.
void adapt_SDL_CloseAudioDevice(sdl::AudioDeviceID id) {
  std::unique_ptr<Device> device;
  {
    std::lock_guard lock(g_devices_mutex);
    auto found = g_devices.find(id);
    if (found == g_devices.end()) return;
    device = std::move(found->second);
    g_devices.erase(found);
  }
  s.SDL_CloseAudioDevice(device->id);  // the callback has ended when this returns
  // The streams live on unbound and can be bound to another device.
  for (sdl::AudioStream* stream : device->streams) {
    std::lock_guard lock(stream->mutex);
    stream->device = 0;
  }
}

bool adapt_SDL_ResumeAudioDevice(sdl::AudioDeviceID id) {
  if (find_device(id) == nullptr) return false;
  s.SDL_PauseAudioDevice(id, 0);
  return true;
}

bool adapt_SDL_GetAudioDeviceFormat(sdl::AudioDeviceID id, sdl::AudioSpec* spec, int* sample_frames) {
  Device* device = find_device(id);
  if (device == nullptr) {
    set_error("no such audio device");
    return false;
  }
  if (spec != nullptr) *spec = device->spec;
  // Must match the buffer size requested in adapt_SDL_OpenAudioDevice.
  if (sample_frames != nullptr) *sample_frames = 1024;
  return true;
}

sdl::AudioStream* adapt_SDL_CreateAudioStream(const sdl::AudioSpec* src_spec, const sdl::AudioSpec* dst_spec) {
  if (!valid_spec(src_spec)) {
    set_error("unsupported audio stream format");
    return nullptr;
  }
  auto* stream = new sdl::AudioStream;
  stream->source = *src_spec;
  stream->destination = dst_spec != nullptr ? *dst_spec : *src_spec;
  return stream;
}

void adapt_SDL_DestroyAudioStream(sdl::AudioStream* stream) {
  if (stream == nullptr) return;
  // Has to come before the delete, as it waits for a running mix and removes the list's pointer.
  unbind(stream);
  delete stream;
}

bool adapt_SDL_BindAudioStream(sdl::AudioDeviceID id, sdl::AudioStream* stream) {
  Device* device = find_device(id);
  if (device == nullptr || stream == nullptr) {
    set_error("no such audio device or stream");
    return false;
  }
  // Leaves a stream on one list at most; binding twice to the same device would otherwise mix it
  // twice. It precedes the locks below because it takes them itself.
  unbind(stream);
  std::lock_guard list(device->mutex);
  std::lock_guard lock(stream->mutex);
  stream->device = id;
  device->streams.push_back(stream);
  return true;
}

void adapt_SDL_UnbindAudioStream(sdl::AudioStream* stream) {
  if (stream != nullptr) unbind(stream);
}

bool adapt_SDL_SetAudioStreamGetCallback(sdl::AudioStream* stream, sdl::AudioStreamCallback callback, void* userdata) {
  if (stream == nullptr) return false;
  // Both fields change under one lock, so top_up_stream never pairs a callback with another's
  // userdata. A null callback stops the requests.
  std::lock_guard lock(stream->mutex);
  stream->get_callback = callback;
  stream->userdata = userdata;
  return true;
}

bool adapt_SDL_PutAudioStreamData(sdl::AudioStream* stream, const void* buf, int len) {
  if (stream == nullptr || len < 0 || (buf == nullptr && len > 0)) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(buf);
  // Appending can move the queue's storage, which mix_stream reads through a raw pointer under
  // this lock.
  std::lock_guard lock(stream->mutex);
  stream->queue.insert(stream->queue.end(), bytes, bytes + len);
  return true;
}

int adapt_SDL_GetAudioStreamQueued(sdl::AudioStream* stream) {
  if (stream == nullptr) return -1;
  std::lock_guard lock(stream->mutex);
  // Counts bytes not yet played, leaving out those before head that still await erasing.
  return static_cast<int>(stream->queue.size() - stream->head);
}

bool adapt_SDL_ClearAudioStream(sdl::AudioStream* stream) {
  if (stream == nullptr) return false;
  std::lock_guard lock(stream->mutex);
  stream->queue.clear();
  stream->head = 0;
  // Without this reset, a leftover fraction or skip would be applied to the next sound.
  stream->position = 0.0;
  return true;
}

// SDL3 accepts ratios from 0.01 to 100.
bool adapt_SDL_SetAudioStreamFrequencyRatio(sdl::AudioStream* stream, float ratio) {
  // Written as a negated range so that NaN is refused too. A ratio of 2 doubles the step: twice
  // the speed and an octave higher.
  if (stream == nullptr || !(ratio >= 0.01f && ratio <= 100.0f)) return false;
  std::lock_guard lock(stream->mutex);
  stream->ratio = ratio;
  return true;
}

bool adapt_SDL_SetAudioStreamGain(sdl::AudioStream* stream, float gain) {
  // Also refuses NaN; 0 mutes the stream and values above 1 amplify it.
  if (stream == nullptr || !(gain >= 0.0f)) return false;
  std::lock_guard lock(stream->mutex);
  stream->gain = gain;
  return true;
}

void close_audio() {
  // The ids are copied first because closing a device locks the same mutex and erases from the
  // map.
  std::vector<sdl::AudioDeviceID> ids;
  {
    std::lock_guard lock(g_devices_mutex);
    for (const auto& [id, device] : g_devices) ids.push_back(id);
  }
  for (sdl::AudioDeviceID id : ids) adapt_SDL_CloseAudioDevice(id);
}

}  // namespace plankrun::video::adapters

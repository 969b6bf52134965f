// The movie source over FFmpeg: demuxes the file packet by packet, decodes
// only as far ahead as the reader asks, and keeps decoded pictures and sound
// until they are taken.

#include <algorithm>
#include <cmath>
#include <deque>

#include "kitdll/movie/decoded_media.h"
#include "kitdll/movie/ffmpeg_api.h"
#include "kitdll/movie/movie_source.h"

namespace plankrun::hal {

namespace {

// Decoding is driven by demand: next_video and read_audio_float call pump until their own queue
// holds enough or ended_ is set. pump reads one packet, drain collects what the decoder gives for
// it, and keep_picture or keep_sound queues it. Because the packets of both streams arrive mixed,
// asking for pictures also fills samples_, and asking for sound also fills pictures_.
class FfmpegSource final : public MovieSource {
 public:
  explicit FfmpegSource(const FfmpegApi& api) : api_(api) {}
  ~FfmpegSource() override;
  FfmpegSource(const FfmpegSource&) = delete;
  FfmpegSource& operator=(const FfmpegSource&) = delete;

  // Opens the file; false with `error` set (possibly empty) when it cannot.
  bool open(const std::string& path, bool want_video, bool want_audio, std::string& error);

  SourceInfo info() const override { return info_; }
  bool next_video(VideoFrame& frame) override;
  std::uint64_t read_audio(std::int16_t* out, std::uint64_t frames) override;
  std::uint64_t read_audio_float(float* out, std::uint64_t frames) override;
  bool rewind() override;

 private:
  bool open_decoder(int stream, AVCodecContext*& context, std::string& error);
  void read_info(bool want_video);
  bool pump();
  void drain(AVCodecContext* context, bool video);
  void keep_picture();
  void keep_sound();

  // Held by reference, so the binding must outlive the source.
  const FfmpegApi& api_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int video_stream_ = -1;
  int audio_stream_ = -1;
  // Set even when only sound is wanted: the picture rate and count still give the sound its
  // expected length.
  int info_stream_ = -1;
  SourceInfo info_;
  // Sound frames that fit the movie's length, or -1 for no limit.
  std::int64_t expected_audio_ = -1;
  std::int64_t delivered_audio_ = 0;
  bool ended_ = false;
  bool video_ended_ = false;  // a picture of a format not taken ends the video
  bool audio_ended_ = false;  // so does sound of a sample format or channel count not taken
  std::deque<StoredFrame> pictures_;
  std::deque<float> samples_;
  // Owns the planes that the last VideoFrame points into, so that frame's pointers hold only until
  // the next successful next_video.
  StoredFrame current_;
};

// The first stream of the media type, or -1.
int first_stream(const AVFormatContext* format, AVMediaType type) {
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (format->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
  }
  return -1;
}

// Clamping comes first because casting an out-of-range floating value to an integer is undefined.
// A negative count gives 0, a huge one 2147483647.
std::int32_t to_i32(long double value) {
  return static_cast<std::int32_t>(std::clamp<long double>(value, 0, 0x7FFFFFFF));
}

// open can fail at any step and leaves its partial work to this destructor, hence a null check for
// each piece.
FfmpegSource::~FfmpegSource() {
  if (packet_ != nullptr) api_.packet_free(&packet_);
  if (frame_ != nullptr) api_.frame_free(&frame_);
  if (video_ != nullptr) api_.free_context(&video_);
  if (audio_ != nullptr) api_.free_context(&audio_);
  if (format_ != nullptr) api_.close_input(&format_);
}

// `context` refers to the member itself, so a context that was allocated but failed to open is
// still freed by the destructor.
bool FfmpegSource::open_decoder(int stream, AVCodecContext*& context, std::string& error) {
  const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
  const AVCodec* codec = api_.find_decoder(parameters->codec_id);
  if (codec == nullptr) {
    error = "this FFmpeg build has no decoder for the stream";
    return false;
  }
  context = api_.alloc_context3(codec);
  if (context == nullptr || api_.parameters_to_context(context, parameters) < 0 ||
      api_.open2(context, codec, nullptr) < 0) {
    error = "cannot open the stream's decoder";
    return false;
  }
  return true;
}

// Runs after the decoders are opened, since it reads audio_. The frame count comes from the first
// source that has one: the stream's own count, the stream's duration, then the container's
// duration.
void FfmpegSource::read_info(bool want_video) {
  if (info_stream_ >= 0) {
    const AVStream* stream = format_->streams[info_stream_];
    // Size and rate below are filled in even when the video is not wanted; only this flag tells
    // the caller whether pictures will come.
    info_.has_video = want_video && video_stream_ >= 0 ? 1 : 0;
    info_.width = stream->codecpar->width;
    info_.height = stream->codecpar->height;
    info_.rate_numerator = stream->avg_frame_rate.num;
    // A rate of 0/0 means unknown; the 1 keeps the divisions below defined, while the numerator
    // checks skip them.
    info_.rate_denominator = stream->avg_frame_rate.den != 0 ? stream->avg_frame_rate.den : 1;
    if (stream->nb_frames > 0) {
      info_.frame_count = to_i32(static_cast<long double>(stream->nb_frames));
    } else if (stream->duration > 0 && info_.rate_numerator > 0 && stream->time_base.den > 0) {
      // Rate times duration in seconds: at 25/1, a duration of 1000 in a time base of 1/100 is 10
      // seconds, so 250 frames.
      const long double frames = static_cast<long double>(info_.rate_numerator) * stream->duration *
                                 stream->time_base.num /
                                 (static_cast<long double>(stream->time_base.den) * info_.rate_denominator);
      info_.frame_count = to_i32(std::floor(frames + 0.5L));
    } else if (format_->duration > 0 && info_.rate_numerator > 0) {
      // A container that gives its streams neither (Matroska) still records
      // its own length, in microseconds.
      const long double frames = static_cast<long double>(info_.rate_numerator) * format_->duration /
                                 (static_cast<long double>(AV_TIME_BASE) * info_.rate_denominator);
      // Rounded to the nearest frame: 60 seconds at 30000/1001 is 1798.2, kept as 1798.
      info_.frame_count = to_i32(std::floor(frames + 0.5L));
    }
  }
  if (audio_stream_ >= 0) {
    info_.has_audio = 1;
    info_.sample_rate = format_->streams[audio_stream_]->codecpar->sample_rate;
    info_.channels = audio_->ch_layout.nb_channels;
    if (info_.channels < 1) info_.channels = format_->streams[audio_stream_]->codecpar->ch_layout.nb_channels;
    if (info_.frame_count > 0 && info_.rate_numerator > 0 && info_.sample_rate > 0) {
      // Multiplying before dividing loses only the last fraction, and the 64-bit cast gives it
      // room: 44100 Hz with 300 frames at 30000/1001 passes 13 billion on the way to 441441.
      expected_audio_ = static_cast<std::int64_t>(info_.sample_rate) * info_.frame_count * info_.rate_denominator /
                        info_.rate_numerator;
    }
  }
}

// The order matters: streams are chosen after the stream information is read, decoders are opened
// for the chosen streams, and read_info follows them. On false the object is only fit to be
// destroyed.
bool FfmpegSource::open(const std::string& path, bool want_video, bool want_audio, std::string& error) {
  // "file:" keeps a name from being taken for another of FFmpeg's protocols.
  const std::string url = "file:" + path;
  if (api_.open_input(&format_, url.c_str(), nullptr, nullptr) < 0) {
    error = "cannot open " + path;
    return false;
  }
  if (api_.find_stream_info(format_, nullptr) < 0) {
    error = "no stream information in " + path;
    return false;
  }
  info_stream_ = first_stream(format_, AVMEDIA_TYPE_VIDEO);
  if (want_video) video_stream_ = info_stream_;
  if (want_audio) audio_stream_ = first_stream(format_, AVMEDIA_TYPE_AUDIO);
  // One wanted stream is enough, so a silent movie opens, while a music request needs sound
  // because video_stream_ stays -1.
  if (video_stream_ < 0 && audio_stream_ < 0) {
    error = path + " has no " + (want_video ? "video" : "") + (want_video && want_audio ? " or " : "") +
            (want_audio ? "audio" : "") + " stream";
    return false;
  }
  if (video_stream_ >= 0) {
    const std::int32_t pixel_format = format_->streams[video_stream_]->codecpar->format;
    char number[32];
    // Refusing here gives a clear message before any decoding. A negative format is not known yet
    // and passes; keep_picture then judges each decoded picture.
    if (pixel_format >= 0 && !takes_pixel_format(pixel_format)) {
      error = path + ": pictures in pixel format " + pixel_format_name(pixel_format, number) +
              " cannot be shown (yuv420p, yuvj420p or yuva420p only)";
      return false;
    }
    if (!open_decoder(video_stream_, video_, error)) return false;
  }
  if (audio_stream_ >= 0 && !open_decoder(audio_stream_, audio_, error)) return false;
  read_info(want_video);
  packet_ = api_.packet_alloc();
  frame_ = api_.frame_alloc();
  if (packet_ != nullptr && frame_ != nullptr) return true;
  error = "cannot allocate the decoder's packet and frame";
  return false;
}

void FfmpegSource::keep_picture() {
  if (video_ended_) return;
  DecodedPicture picture;
  picture.width = frame_->width;
  picture.height = frame_->height;
  picture.pixel_format = frame_->format;
  for (int p = 0; p < 4; ++p) {
    picture.planes[p] = frame_->data[p];
    picture.line_sizes[p] = frame_->linesize[p];
  }
  // drain releases frame_ right after this call, so the queued picture must own its pixels and not
  // point into the frame.
  StoredFrame stored;
  if (store_picture(picture, stored)) {
    pictures_.push_back(std::move(stored));
  } else {
    video_ended_ = true;
  }
}

void FfmpegSource::keep_sound() {
  if (audio_ended_) return;
  const std::int32_t channels = frame_->ch_layout.nb_channels;
  // extended_data reaches every channel plane, where the frame's fixed data array stops at eight.
  const DecodedSound sound{frame_->format, frame_->extended_data, channels, channels, frame_->nb_samples};
  // The readers divide samples_ by the channel count in info_. A frame with another count would
  // shift every later sample to the wrong channel, so it ends the sound instead.
  if (channels != std::max(info_.channels, 1) || !append_samples(sound, samples_)) audio_ended_ = true;
}

// One packet may yield no frame, one or several. A negative result, whether more input is needed,
// the stream is finished or decoding failed, ends the loop.
void FfmpegSource::drain(AVCodecContext* context, bool video) {
  while (api_.receive_frame(context, frame_) >= 0) {
    if (video) {
      keep_picture();
    } else {
      keep_sound();
    }
    api_.frame_unref(frame_);
  }
}

bool FfmpegSource::pump() {
  if (ended_) return false;
  // A read error counts as the end of the file. ended_ then stops further reading until rewind
  // clears it.
  if (api_.read_frame(format_, packet_) < 0) {
    ended_ = true;
    for (AVCodecContext* context : {video_, audio_}) {
      // A null packet tells the decoder that no more input comes, so it releases the frames it was
      // holding back. Without it the last pictures could be lost.
      if (context != nullptr) api_.send_packet(context, nullptr);
    }
    if (video_ != nullptr) drain(video_, true);
    if (audio_ != nullptr) drain(audio_, false);
    return !pictures_.empty() || !samples_.empty();
  }
  if (packet_->stream_index == video_stream_ && video_ != nullptr) {
    // Emptying the decoder after each packet leaves it room to accept the next one.
    api_.send_packet(video_, packet_);
    drain(video_, true);
  } else if (packet_->stream_index == audio_stream_ && audio_ != nullptr) {
    api_.send_packet(audio_, packet_);
    drain(audio_, false);
  }
  // Packets of other streams are released here too, since each successful read hands over a
  // reference.
  api_.packet_unref(packet_);
  return true;
}

bool FfmpegSource::next_video(VideoFrame& frame) {
  while (pictures_.empty() && !ended_) pump();
  // The loop above stops only with a picture queued or at the end, so an empty queue here means no
  // more pictures.
  if (pictures_.empty()) return false;
  // Moving into current_ keeps the planes alive after the queue entry is popped.
  current_ = std::move(pictures_.front());
  pictures_.pop_front();
  frame.width = current_.width;
  frame.height = current_.height;
  frame.luma = current_.luma.data();
  frame.blue = current_.blue.data();
  frame.red = current_.red.data();
  // A null alpha plane makes convert_to_pixels write opaque pixels.
  frame.alpha = current_.alpha.empty() ? nullptr : current_.alpha.data();
  frame.luma_stride = current_.luma_stride;
  frame.chroma_stride = current_.chroma_stride;
  frame.alpha_stride = current_.alpha_stride;
  return true;
}

// Works in whole frames of `channels` floats each: 1024 stereo frames need 2048 queued samples.
// Fewer frames than asked come back only at the end of the file or at the expected length.
std::uint64_t FfmpegSource::read_audio_float(float* out, std::uint64_t frames) {
  const std::uint64_t channels = static_cast<std::uint64_t>(std::max(info_.channels, 1));
  while (samples_.size() < frames * channels && !ended_) pump();
  std::uint64_t n = std::min<std::uint64_t>(frames, samples_.size() / channels);
  // Cuts sound that runs past the pictures: with 480000 frames expected and 479500 delivered, at
  // most 500 more are given.
  if (expected_audio_ >= 0) n = std::min<std::uint64_t>(n, std::max<std::int64_t>(expected_audio_ - delivered_audio_, 0));
  const auto end = samples_.begin() + static_cast<std::ptrdiff_t>(n * channels);
  std::copy(samples_.begin(), end, out);
  samples_.erase(samples_.begin(), end);
  delivered_audio_ += static_cast<std::int64_t>(n);
  // Whatever is queued beyond the expected length will never be delivered, so it is dropped.
  if (expected_audio_ >= 0 && delivered_audio_ >= expected_audio_) samples_.clear();
  return n;
}

std::uint64_t FfmpegSource::read_audio(std::int16_t* out, std::uint64_t frames) {
  const std::uint64_t channels = static_cast<std::uint64_t>(std::max(info_.channels, 1));
  std::vector<float> floats(frames * channels);
  const std::uint64_t n = read_audio_float(floats.data(), frames);
  for (std::uint64_t i = 0; i < n * channels; ++i) {
    // Full scale needs the clamp: 1.0 scales to 32768, one more than 16 bits hold, and becomes
    // 32767, while -1.0 fits as -32768.
    out[i] = static_cast<std::int16_t>(std::lrintf(std::clamp(floats[i] * 32768.0f, -32768.0f, 32767.0f)));
  }
  return n;
}

// A failed seek returns before anything is changed, so queued pictures and sound stay readable.
bool FfmpegSource::rewind() {
  if (api_.seek_frame(format_, -1, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  for (AVCodecContext* context : {video_, audio_}) {
    // A decoder that was told its input ended accepts packets again only after a flush, which also
    // drops frames from before the seek.
    if (context != nullptr) api_.flush_buffers(context);
  }
  pictures_.clear();
  samples_.clear();
  delivered_audio_ = 0;
  ended_ = false;
  video_ended_ = false;
  audio_ended_ = false;
  return true;
}

}  // namespace

std::unique_ptr<MovieSource> MovieSource::open(const std::string& path, bool want_video, bool want_audio,
                                               std::string& error) {
  const FfmpegApi* api = ffmpeg_api(error);
  if (api == nullptr) return nullptr;
  // ffmpeg_api writes a status on success too, which must not be left behind as an error.
  error.clear();
  auto source = std::make_unique<FfmpegSource>(*api);
  if (!source->open(path, want_video, want_audio, error)) return nullptr;
  return source;
}

bool MovieSource::available(std::string& status) { return ffmpeg_api(status) != nullptr; }

}  // namespace plankrun::hal

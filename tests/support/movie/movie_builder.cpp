/*
 * Encodes pictures and sound computed from position formulas into a movie file through FFmpeg.
 * write_movie picks the container, opens the encoders, writes the header, alternates pictures with
 * blocks of sound, then drains the encoders before the trailer. The picture and sound writers take
 * turns with the single frame in Output and pass it to encode, which moves finished packets to the
 * muxer through the single shared packet. Codes given to check become exceptions when negative,
 * and Output releases what it holds on either way out.
 */
#include "tests/support/movie/movie_builder.h"

#include <algorithm>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace plankrun::testing {

namespace {

[[noreturn]] void fail(const std::string& what, int code) {
  char reason[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, reason, sizeof reason);
  throw std::runtime_error("movie builder: " + what + ": " + reason);
}

// Only negative codes are failures: avformat_write_header, for one, may return 1 on success.
void check(int code, const std::string& what) {
  if (code < 0) fail(what, code);
}

struct Sound {
  const char* encoder;
  AVSampleFormat format;
};

// Encoder name and sample format must agree, so both come from this one table: write_movie reads
// the name, its configure callback the format.
Sound sound_of(MovieSound sound) {
  switch (sound) {
    case MovieSound::u8: return {"pcm_u8", AV_SAMPLE_FMT_U8};
    case MovieSound::s16: return {"pcm_s16le", AV_SAMPLE_FMT_S16};
    case MovieSound::s16_planar: return {"pcm_s16le_planar", AV_SAMPLE_FMT_S16P};
    case MovieSound::s32: return {"pcm_s32le", AV_SAMPLE_FMT_S32};
    case MovieSound::float32: return {"pcm_f32le", AV_SAMPLE_FMT_FLT};
    case MovieSound::float_planar: return {"wavpack", AV_SAMPLE_FMT_FLTP};
    case MovieSound::float64: return {"pcm_f64le", AV_SAMPLE_FMT_DBL};
    case MovieSound::none: break;
  }
  throw std::runtime_error("movie builder: no sound format");
}

// Stores sample `value` (16-bit scale) at `at` in `format`.
void store_sample(AVSampleFormat format, std::uint8_t* at, std::int16_t value) {
  // Reducing to the packed format lets planar and interleaved sound share these cases; the caller
  // has already worked out the address. For -25600 the cases store 28 as u8, -1677721600 as s32
  // and -0.78125 as float or double.
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8: *at = static_cast<std::uint8_t>(value / 256 + 128); break;
    case AV_SAMPLE_FMT_S16: *reinterpret_cast<std::int16_t*>(at) = value; break;
    case AV_SAMPLE_FMT_S32: *reinterpret_cast<std::int32_t*>(at) = value * 65536; break;
    case AV_SAMPLE_FMT_FLT: *reinterpret_cast<float*>(at) = value / 32768.0f; break;
    case AV_SAMPLE_FMT_DBL: *reinterpret_cast<double*>(at) = value / 32768.0; break;
    default: throw std::runtime_error("movie builder: unexpected sample format");
  }
}

struct Output {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  // Runs after an exception too, so members may still be null. The file is closed before its
  // context goes, because avformat_free_context does not close pb; the streams belong to the
  // context and go with it.
  ~Output() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format != nullptr && format->pb != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

AVCodecContext* open_encoder(Output& out, const char* name, AVStream*& stream,
                             void (*configure)(AVCodecContext*, const MovieSpec&), const MovieSpec& spec) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) throw std::runtime_error(std::string("movie builder: no encoder ") + name);
  AVCodecContext* context = avcodec_alloc_context3(codec);
  configure(context, spec);
  // Has to be set before the encoder opens, since that is when it decides whether codec headers go
  // into extradata or into the packets.
  if (out.format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(context, codec, nullptr), std::string("open encoder ") + name);
  stream = avformat_new_stream(out.format, nullptr);
  // Copied after opening, so that the stream also gets the extradata and values the encoder
  // settled on.
  check(avcodec_parameters_from_context(stream->codecpar, context), "stream parameters");
  // Only a hint: avformat_write_header may choose another time base, which is why encode rescales
  // every packet.
  stream->time_base = context->time_base;
  stream->avg_frame_rate = context->framerate;
  return context;
}

// Sends the frame (null: the end) and writes every packet that comes out.
void encode(Output& out, AVCodecContext* context, AVStream* stream, AVFrame* frame) {
  check(avcodec_send_frame(context, frame), "encode");
  while (true) {
    const int got = avcodec_receive_packet(context, out.packet);
    // EAGAIN means the encoder wants another frame, EOF that a drain is complete. Emptying it on
    // each call leaves room for the next frame.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
    check(got, "encode");
    // A picture lasts one frame, as FFmpeg's own program marks it.
    if (context->codec_type == AVMEDIA_TYPE_VIDEO && out.packet->duration == 0) out.packet->duration = 1;
    // Converts the duration too, so it must follow the default above. Picture 3 at 30 fps has pts
    // 3; in a stream time base of 1/1000 that becomes 100.
    av_packet_rescale_ts(out.packet, context->time_base, stream->time_base);
    out.packet->stream_index = stream->index;
    // Takes over the packet's reference and leaves it blank, so the same packet can be reused
    // without an unref.
    check(av_interleaved_write_frame(out.format, out.packet), "write");
  }
}

void write_picture(Output& out, const MovieSpec& spec, int index) {
  AVFrame* f = out.frame;
  // The encoder may still hold a reference to the previous buffer, so each picture gets a new one.
  // Unref also resets the fields, hence the format and size are set again.
  av_frame_unref(f);
  f->format = out.video->pix_fmt;
  f->width = spec.width;
  f->height = spec.height;
  check(av_frame_get_buffer(f, 0), "picture buffer");
  if (spec.rgb) {
    for (int y = 0; y < spec.height; ++y) {
      // Here x counts bytes, not pixels: pixel 2 takes the formula at x = 6, 7 and 8. Rows are
      // linesize apart, which may be more than their visible bytes.
      for (int x = 0; x < 3 * spec.width; ++x) f->data[0][y * f->linesize[0] + x] = movie_luma(x, y, index);
    }
    f->pts = index;
    encode(out, out.video, out.video_stream, f);
    return;
  }
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      f->data[0][y * f->linesize[0] + x] = movie_luma(x, y, index);
      if (spec.alpha) f->data[3][y * f->linesize[3] + x] = movie_alpha(x, y, index);
    }
  }
  // Chroma is halved in both directions, rounding up: a picture 5 wide has 3 chroma columns.
  for (int y = 0; y < (spec.height + 1) / 2; ++y) {
    for (int x = 0; x < (spec.width + 1) / 2; ++x) {
      f->data[1][y * f->linesize[1] + x] = movie_blue(x, y, index);
      f->data[2][y * f->linesize[2] + x] = movie_red(x, y, index);
    }
  }
  f->pts = index;
  encode(out, out.video, out.video_stream, f);
}

void write_sound(Output& out, const MovieSpec& spec, int first, int count) {
  AVFrame* f = out.frame;
  av_frame_unref(f);
  f->format = out.audio->sample_fmt;
  f->nb_samples = count;
  f->sample_rate = spec.sample_rate;
  check(av_channel_layout_copy(&f->ch_layout, &out.audio->ch_layout), "channel layout");
  check(av_frame_get_buffer(f, 0), "sound buffer");
  const AVSampleFormat format = out.audio->sample_fmt;
  const int size = av_get_bytes_per_sample(format);
  const bool planar = av_sample_fmt_is_planar(format) != 0;
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < spec.channels; ++c) {
      // Planar sound has one plane per channel, packed sound interleaves them in plane 0. In
      // packed 16-bit stereo, sample 3 of channel 1 lies at byte (3 * 2 + 1) * 2 = 14.
      std::uint8_t* at = planar ? f->extended_data[c] + i * size : f->extended_data[0] + (i * spec.channels + c) * size;
      store_sample(format, at, movie_sample(first + i, c));
    }
  }
  // The audio time base is one sample, so the timestamp is the index of the first sample.
  f->pts = first;
  encode(out, out.audio, out.audio_stream, f);
}

}  // namespace

// The plane formulas wrap modulo 256: x = 100, y = 20, frame 0 adds up to 256 and gives 0.
std::uint8_t movie_luma(int x, int y, int frame) { return static_cast<std::uint8_t>(16 + x + 7 * y + 29 * frame); }
std::uint8_t movie_blue(int x, int y, int frame) { return static_cast<std::uint8_t>(100 + 3 * x + 5 * y + frame); }
std::uint8_t movie_red(int x, int y, int frame) { return static_cast<std::uint8_t>(140 - 2 * x + 9 * y + 2 * frame); }
std::uint8_t movie_alpha(int x, int y, int frame) { return static_cast<std::uint8_t>(255 - x - 11 * y - frame); }

std::int16_t movie_sample(int index, int channel) {
  // For indices from 0 up the bracket runs from -100 to 99, so the product stays within 16 bits.
  // Index 70 of channel 1: 260 % 200 - 100 = -40, giving -10240.
  return static_cast<std::int16_t>(((index * 3 + channel * 50) % 200 - 100) * 256);
}

void write_movie(const std::filesystem::path& path, const MovieSpec& spec) {
  // AVI records the frame count; NUT holds what AVI cannot (alpha, rgb24, planar sound).
  const bool planar = spec.sound == MovieSound::s16_planar || spec.sound == MovieSound::float_planar;
  const std::string container = !spec.container.empty()         ? spec.container
                                : spec.alpha || spec.rgb || planar ? "nut"
                                                                   : "avi";
  av_log_set_level(AV_LOG_ERROR);  // an encoder's statistics are no test's business
  Output out;
  const std::string name = path.string();
  check(avformat_alloc_output_context2(&out.format, nullptr, container.c_str(), name.c_str()), "output " + name);
  if (spec.frames > 0) {
    // The callback captures nothing because open_encoder takes a plain function pointer; the spec
    // reaches it as an argument.
    out.video = open_encoder(
        out, spec.encoder.empty() ? "rawvideo" : spec.encoder.c_str(), out.video_stream,
        [](AVCodecContext* c, const MovieSpec& s) {
          c->width = s.width;
          c->height = s.height;
          c->pix_fmt = s.rgb ? AV_PIX_FMT_RGB24 : s.alpha ? AV_PIX_FMT_YUVA420P : AV_PIX_FMT_YUV420P;
          c->time_base = AVRational{1, s.fps};
          c->framerate = AVRational{s.fps, 1};
        },
        spec);
  }
  if (spec.sound != MovieSound::none) {
    out.audio = open_encoder(
        out, sound_of(spec.sound).encoder, out.audio_stream,
        [](AVCodecContext* c, const MovieSpec& s) {
          c->sample_fmt = sound_of(s.sound).format;
          c->sample_rate = s.sample_rate;
          av_channel_layout_default(&c->ch_layout, s.channels);
          c->time_base = AVRational{1, s.sample_rate};
        },
        spec);
  }
  // The file is created only once the encoders are open, so a failure there leaves no new file
  // behind.
  check(avio_open(&out.format->pb, name.c_str(), AVIO_FLAG_WRITE), "create " + name);
  if (spec.streamed) out.format->pb->seekable = 0;
  check(avformat_write_header(out.format, nullptr), "header");
  out.frame = av_frame_alloc();
  out.packet = av_packet_alloc();

  // Pictures and sound in time order, a picture's share of sound after it.
  const int block = out.audio != nullptr && out.audio->frame_size > 0 ? out.audio->frame_size : 256;
  int written = 0;
  // At least one step, so that a movie without pictures still gets its sound.
  const int steps = std::max(spec.frames, 1);
  for (int i = 0; i < steps; ++i) {
    if (i < spec.frames) write_picture(out, spec, i);
    if (out.audio == nullptr) continue;
    // With 8000 samples over 30 pictures, 266 are due after the first picture (256 + 10) and 533
    // after the second (256 + 11).
    const long due = i + 1 == steps ? spec.samples : static_cast<long>(spec.samples) * (i + 1) / steps;
    while (written < due) {
      const int count = static_cast<int>(std::min<long>(block, due - written));
      // An encoder with a fixed block size takes a short block only as the last one, so a partial
      // block waits for a later step.
      if (count < block && out.audio->frame_size > 0 && written + count < spec.samples) break;
      write_sound(out, spec, written, count);
      written += count;
    }
  }
  while (out.audio != nullptr && written < spec.samples) {
    const int count = std::min(block, spec.samples - written);
    write_sound(out, spec, written, count);
    written += count;
  }
  // A null frame makes the encoder release packets it was holding back; they must be written
  // before the trailer.
  if (out.video != nullptr) encode(out, out.video, out.video_stream, nullptr);
  if (out.audio != nullptr) encode(out, out.audio, out.audio_stream, nullptr);
  check(av_write_trailer(out.format), "trailer");
}

}  // namespace plankrun::testing

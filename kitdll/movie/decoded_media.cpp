/*
 * Turns decoder output, whose buffers belong to the decoder, into data the movie source owns.
 * Pictures pass a format check, then each plane is copied row by row without its padding. Sound
 * goes through a reader chosen by sample format, which converts one sample at a time to float, and
 * comes out interleaved whether it arrived packed or planar. Both paths check their input before
 * touching the caller's output, so a refusal leaves that output as it was.
 */
#include "kitdll/movie/decoded_media.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

namespace plankrun::hal {

namespace {

// Copies `rows` rows of `width` bytes from a plane into a packed vector.
bool copy_plane(const std::uint8_t* plane, std::int32_t line_size, std::int32_t width, std::int32_t rows,
                std::vector<std::uint8_t>& out) {
  // The sign of a line size gives only the direction, so its magnitude is compared: -64 is wide
  // enough for a 60-byte row, 48 is not.
  if (plane == nullptr || std::abs(static_cast<long>(line_size)) < width) return false;
  out.resize(static_cast<std::size_t>(width) * rows);
  for (std::int32_t y = 0; y < rows; ++y) {
    // The signed offset lets a bottom-up picture work: with a line size of -64, row 2 is read 128
    // bytes before the plane pointer, yet stored third in the output.
    std::memcpy(out.data() + static_cast<std::size_t>(y) * width, plane + static_cast<std::ptrdiff_t>(y) * line_size,
                width);
  }
  return true;
}

// Size and conversion of one sample; the size is also the step between neighbouring samples in a
// plane.
struct SampleReader {
  int bytes;
  float (*read)(const std::uint8_t* at);
};

template <typename T>
T load(const std::uint8_t* at) {
  T value;
  // Copying the bytes avoids reading through a cast pointer, which would break alignment and
  // aliasing rules.
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Unsigned samples are centred on 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
float read_u8(const std::uint8_t* at) { return (at[0] - 128) / 128.0f; }
float read_s16(const std::uint8_t* at) { return load<std::int16_t>(at) / 32768.0f; }
// Dividing in double keeps all 32 bits exact, so the value is rounded once, on the way to float.
float read_s32(const std::uint8_t* at) { return static_cast<float>(load<std::int32_t>(at) / 2147483648.0); }
float read_s64(const std::uint8_t* at) { return static_cast<float>(load<std::int64_t>(at) / 9223372036854775808.0); }
float read_float(const std::uint8_t* at) {
  const float value = load<float>(at);
  // Only NaN is replaced; infinities and values beyond full scale pass through unchanged.
  return std::isnan(value) ? 0.0f : value;
}
float read_double(const std::uint8_t* at) {
  const double value = load<double>(at);
  return std::isnan(value) ? 0.0f : static_cast<float>(value);
}

// The reader of a sample format and whether it is planar; bytes 0 when unknown.
SampleReader reader_of(std::int32_t format, bool& planar) {
  planar = false;
  switch (format) {
    // Each planar case sets the flag and falls into its packed twin, because the two differ in
    // where samples lie, not in how one is encoded.
    case AV_SAMPLE_FMT_U8P: planar = true; [[fallthrough]];
    case AV_SAMPLE_FMT_U8: return {1, read_u8};
    case AV_SAMPLE_FMT_S16P: planar = true; [[fallthrough]];
    case AV_SAMPLE_FMT_S16: return {2, read_s16};
    case AV_SAMPLE_FMT_S32P: planar = true; [[fallthrough]];
    case AV_SAMPLE_FMT_S32: return {4, read_s32};
    case AV_SAMPLE_FMT_S64P: planar = true; [[fallthrough]];
    case AV_SAMPLE_FMT_S64: return {8, read_s64};
    case AV_SAMPLE_FMT_FLTP: planar = true; [[fallthrough]];
    case AV_SAMPLE_FMT_FLT: return {4, read_float};
    case AV_SAMPLE_FMT_DBLP: planar = true; [[fallthrough]];
    case AV_SAMPLE_FMT_DBL: return {8, read_double};
    default: return {0, nullptr};
  }
}

}  // namespace

bool takes_pixel_format(std::int32_t pixel_format) {
  return pixel_format == AV_PIX_FMT_YUV420P || pixel_format == AV_PIX_FMT_YUVJ420P ||
         pixel_format == AV_PIX_FMT_YUVA420P;
}

const char* pixel_format_name(std::int32_t pixel_format, char (&buffer)[32]) {
  struct Name {
    std::int32_t code;
    const char* name;
  };
  static constexpr Name kNames[] = {
      {AV_PIX_FMT_YUYV422, "yuyv422"},   {AV_PIX_FMT_RGB24, "rgb24"},       {AV_PIX_FMT_BGR24, "bgr24"},
      {AV_PIX_FMT_YUV422P, "yuv422p"},   {AV_PIX_FMT_YUV444P, "yuv444p"},   {AV_PIX_FMT_YUV410P, "yuv410p"},
      {AV_PIX_FMT_YUV411P, "yuv411p"},   {AV_PIX_FMT_GRAY8, "gray"},        {AV_PIX_FMT_PAL8, "pal8"},
      {AV_PIX_FMT_YUVJ422P, "yuvj422p"}, {AV_PIX_FMT_YUVJ444P, "yuvj444p"}, {AV_PIX_FMT_NV12, "nv12"},
      {AV_PIX_FMT_NV21, "nv21"},         {AV_PIX_FMT_ARGB, "argb"},         {AV_PIX_FMT_RGBA, "rgba"},
      {AV_PIX_FMT_ABGR, "abgr"},         {AV_PIX_FMT_BGRA, "bgra"},         {AV_PIX_FMT_RGB565LE, "rgb565le"},
      {AV_PIX_FMT_RGB555LE, "rgb555le"}, {AV_PIX_FMT_YUV420P10LE, "yuv420p10le"},
      {AV_PIX_FMT_YUV422P10LE, "yuv422p10le"}, {AV_PIX_FMT_YUV444P10LE, "yuv444p10le"},
  };
  // The result is either a literal or the caller's buffer, so it must not be kept longer than that
  // buffer. Formats that are taken are not in the table and get the number form.
  for (const Name& entry : kNames) {
    if (entry.code == pixel_format) return entry.name;
  }
  std::snprintf(buffer, sizeof buffer, "number %d", static_cast<int>(pixel_format));
  return buffer;
}

bool store_picture(const DecodedPicture& picture, StoredFrame& out) {
  if (!takes_pixel_format(picture.pixel_format) || picture.width <= 0 || picture.height <= 0) return false;
  const std::int32_t width = picture.width;
  const std::int32_t height = picture.height;
  // Odd sizes round up so the last column and row keep their chroma: 5 x 3 luma needs 3 x 2
  // chroma.
  const std::int32_t chroma_width = (width + 1) / 2;
  const std::int32_t chroma_height = (height + 1) / 2;
  // Filled locally and moved out at the end, so a plane that fails midway leaves the caller's
  // frame unchanged.
  StoredFrame frame;
  if (!copy_plane(picture.planes[0], picture.line_sizes[0], width, height, frame.luma) ||
      !copy_plane(picture.planes[1], picture.line_sizes[1], chroma_width, chroma_height, frame.blue) ||
      !copy_plane(picture.planes[2], picture.line_sizes[2], chroma_width, chroma_height, frame.red)) {
    return false;
  }
  // A missing alpha plane is accepted and leaves alpha empty with stride 0, but one that is
  // present and too narrow refuses the whole picture.
  if (picture.pixel_format == AV_PIX_FMT_YUVA420P && picture.planes[3] != nullptr) {
    if (!copy_plane(picture.planes[3], picture.line_sizes[3], width, height, frame.alpha)) return false;
    frame.alpha_stride = width;
  }
  frame.width = width;
  frame.height = height;
  frame.luma_stride = width;
  frame.chroma_stride = chroma_width;
  out = std::move(frame);
  return true;
}

bool append_samples(const DecodedSound& sound, std::deque<float>& out) {
  bool planar = false;
  const SampleReader reader = reader_of(sound.sample_format, planar);
  // All checks come before the first push, so a refused block never leaves part of itself in the
  // queue. Zero samples is valid and appends nothing.
  if (reader.read == nullptr || sound.channels < 1 || sound.samples < 0 || sound.planes == nullptr) return false;
  const std::int32_t planes_needed = planar ? sound.channels : 1;
  if (sound.plane_count < planes_needed) return false;
  for (std::int32_t p = 0; p < planes_needed; ++p) {
    if (sound.planes[p] == nullptr) return false;
  }
  const std::size_t channels = static_cast<std::size_t>(sound.channels);
  for (std::size_t i = 0; i < static_cast<std::size_t>(sound.samples); ++i) {
    for (std::size_t c = 0; c < channels; ++c) {
      // For frame 3, channel 1 of 16-bit stereo, packed data is read at byte (3 * 2 + 1) * 2 = 14
      // of the only plane, planar data at byte 6 of plane 1.
      const std::uint8_t* at = planar ? sound.planes[c] + i * reader.bytes : sound.planes[0] + (i * channels + c) * reader.bytes;
      out.push_back(reader.read(at));
    }
  }
  return true;
}

}  // namespace plankrun::hal

// What the movie source keeps of decoded pictures and sound, over every
// shape a decoder could hand out: the input chooses the pixel or sample
// format, the size, the line sizes (negative for bottom-up pictures), the
// missing planes and the plane bytes. Each plane is exactly as large as its
// line size and rows say, so a read the format does not allow is a finding.
// A stored picture has packed planes of its size; appended sound has one
// float a sample in -1..1.

#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "kitdll/movie/decoded_media.h"

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/samplefmt.h>
}

using plankrun::hal::DecodedPicture;
using plankrun::hal::DecodedSound;
using plankrun::hal::StoredFrame;

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::int8_t signed_byte() { return static_cast<std::int8_t>(byte()); }
  // The next `count` bytes, repeating the input (zeros when it is empty).
  std::vector<std::uint8_t> bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = size == 0 ? 0 : data[(at + i) % size];
    return out;
  }
};

// Sample sizes of FFmpeg's sample formats, in the harness's own table.
int sample_bytes(int format) {
  switch (format) {
    case AV_SAMPLE_FMT_U8: case AV_SAMPLE_FMT_U8P: return 1;
    case AV_SAMPLE_FMT_S16: case AV_SAMPLE_FMT_S16P: return 2;
    case AV_SAMPLE_FMT_S32: case AV_SAMPLE_FMT_S32P: case AV_SAMPLE_FMT_FLT: case AV_SAMPLE_FMT_FLTP: return 4;
    case AV_SAMPLE_FMT_DBL: case AV_SAMPLE_FMT_DBLP: case AV_SAMPLE_FMT_S64: case AV_SAMPLE_FMT_S64P: return 8;
    default: return 1;
  }
}

void picture(Input& in) {
  DecodedPicture p;
  p.width = in.signed_byte() % 40;
  p.height = in.signed_byte() % 40;
  const std::uint8_t choice = in.byte();
  const int formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUVA420P, AV_PIX_FMT_RGB24, -1, 200};
  p.pixel_format = formats[choice % 6];
  const std::uint8_t missing = in.byte();
  std::vector<std::uint8_t> planes[4];
  for (int i = 0; i < 4; ++i) {
    const int rows = i == 1 || i == 2 ? (std::abs(p.height) + 1) / 2 : std::abs(p.height);
    p.line_sizes[i] = in.signed_byte();
    const std::size_t stride = static_cast<std::size_t>(std::abs(p.line_sizes[i]));
    if (missing & (1u << i) || rows == 0 || stride == 0) continue;
    planes[i] = in.bytes(stride * rows);
    // A negative line size starts at the last row and walks up.
    p.planes[i] = planes[i].data() + (p.line_sizes[i] < 0 ? stride * (rows - 1) : 0);
  }
  StoredFrame out;
  if (!plankrun::hal::store_picture(p, out)) return;
  const std::size_t w = static_cast<std::size_t>(out.width), h = static_cast<std::size_t>(out.height);
  FUZZ_REQUIRE(out.width == p.width && out.height == p.height && w > 0 && h > 0);
  FUZZ_REQUIRE(out.luma.size() == w * h && out.luma_stride == out.width);
  FUZZ_REQUIRE(out.chroma_stride == (out.width + 1) / 2);
  FUZZ_REQUIRE(out.blue.size() == (w + 1) / 2 * ((h + 1) / 2) && out.red.size() == out.blue.size());
  FUZZ_REQUIRE(out.alpha.empty() || (p.pixel_format == AV_PIX_FMT_YUVA420P && out.alpha.size() == w * h));
}

void sound(Input& in) {
  const int formats[] = {AV_SAMPLE_FMT_U8,  AV_SAMPLE_FMT_S16,  AV_SAMPLE_FMT_S32,  AV_SAMPLE_FMT_FLT,
                         AV_SAMPLE_FMT_DBL, AV_SAMPLE_FMT_U8P,  AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S32P,
                         AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_DBLP, AV_SAMPLE_FMT_S64, AV_SAMPLE_FMT_S64P, -1, 99};
  DecodedSound s;
  s.sample_format = formats[in.byte() % 14];
  s.channels = in.signed_byte() % 12;
  s.samples = in.signed_byte() % 64;
  s.plane_count = in.byte() % 12;
  const std::uint8_t missing = in.byte();
  const bool planar = s.sample_format >= AV_SAMPLE_FMT_U8P && s.sample_format != AV_SAMPLE_FMT_S64;
  const std::size_t per_plane = static_cast<std::size_t>(std::abs(s.samples)) * sample_bytes(s.sample_format) *
                                (planar ? 1 : static_cast<std::size_t>(std::abs(s.channels)));
  std::vector<std::vector<std::uint8_t>> buffers(static_cast<std::size_t>(s.plane_count));
  std::vector<const std::uint8_t*> pointers(buffers.size(), nullptr);
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    if (missing & (1u << (i % 8))) continue;
    buffers[i] = in.bytes(per_plane + 1);
    pointers[i] = buffers[i].data();
  }
  s.planes = pointers.empty() ? nullptr : pointers.data();
  std::deque<float> out;
  if (!plankrun::hal::append_samples(s, out)) {
    FUZZ_REQUIRE(out.empty());
    return;
  }
  FUZZ_REQUIRE(out.size() == static_cast<std::size_t>(s.samples) * static_cast<std::size_t>(s.channels));
  for (const float sample : out) FUZZ_REQUIRE(!std::isnan(sample));
  if (s.sample_format != AV_SAMPLE_FMT_FLT && s.sample_format != AV_SAMPLE_FMT_FLTP &&
      s.sample_format != AV_SAMPLE_FMT_DBL && s.sample_format != AV_SAMPLE_FMT_DBLP) {
    for (const float sample : out) FUZZ_REQUIRE(sample >= -1.0f && sample <= 1.0f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{data, size};
  if (in.byte() % 2 == 0) {
    picture(in);
  } else {
    sound(in);
  }
  return 0;
}

#pragma once
// What the movie source keeps of the decoder's output: pictures copied into
// tightly packed planes, and sound converted from its own sample format into
// interleaved floats. Only 8-bit planar 4:2:0 pictures (with or without
// alpha) are taken; a plane the format lacks is never read.

#include <cstdint>
#include <deque>
#include <vector>

namespace plankrun::hal {

struct StoredFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> luma;   // width x height
  std::vector<std::uint8_t> blue;   // chroma stride x (height + 1) / 2
  std::vector<std::uint8_t> red;
  std::vector<std::uint8_t> alpha;  // width x height, empty without alpha
  std::int32_t luma_stride = 0;     // = width
  std::int32_t chroma_stride = 0;   // = (width + 1) / 2
  std::int32_t alpha_stride = 0;    // = width, 0 without alpha
};

// A picture as the decoder left it: FFmpeg's pixel format code, four plane
// pointers and their line sizes (bytes from one row to the next, possibly
// negative for a picture stored bottom up).
struct DecodedPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pixel_format = -1;
  const std::uint8_t* planes[4] = {};
  std::int32_t line_sizes[4] = {};
};

// True for the pixel formats taken: yuv420p, yuvj420p and yuva420p.
bool takes_pixel_format(std::int32_t pixel_format);

// The pixel format's name for messages ("rgb24"), or "number <code>".
const char* pixel_format_name(std::int32_t pixel_format, char (&buffer)[32]);

// Copies the picture. False (nothing stored) when its format is not taken, its
// size is not positive, or a plane it needs is missing or narrower than a row.
bool store_picture(const DecodedPicture& picture, StoredFrame& out);

// A block of decoded sound: FFmpeg's sample format code, the plane pointers
// (one a channel for a planar format, else one), the channel count and the
// number of sample frames.
struct DecodedSound {
  std::int32_t sample_format = -1;
  const std::uint8_t* const* planes = nullptr;
  std::int32_t plane_count = 0;
  std::int32_t channels = 0;
  std::int32_t samples = 0;
};

// Appends the block as interleaved floats (full scale -1..1; a sample that is
// not a number becomes 0). False (nothing appended) for a sample format other
// than u8, s16, s32, s64, float and double, packed or planar, or missing planes.
bool append_samples(const DecodedSound& sound, std::deque<float>& out);

}  // namespace plankrun::hal

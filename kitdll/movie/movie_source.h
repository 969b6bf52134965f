#pragma once
// The decoder of the user's movie and music files: 8-bit planar 4:2:0
// pictures and interleaved sound, read one after the other. Its one
// implementation decodes with the FFmpeg libraries, loaded by name the first
// time a file opens; without them every open fails with a text that says why.

#include <cstdint>
#include <memory>
#include <string>

namespace plankrun::hal {

struct SourceInfo {
  std::uint8_t has_video = 0;
  std::uint8_t has_audio = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t frame_count = 0;
  std::int32_t rate_numerator = 0;    // frames a second = numerator / denominator
  std::int32_t rate_denominator = 1;  // at least 1
  std::int32_t sample_rate = 0;
  std::int32_t channels = 0;
};

// One decoded picture. The chroma planes are (width + 1) / 2 by
// (height + 1) / 2; alpha is null for a picture without it. The planes stay
// valid until the source's next next_video.
struct VideoFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::uint8_t* luma = nullptr;
  const std::uint8_t* blue = nullptr;  // blue-difference (U)
  const std::uint8_t* red = nullptr;   // red-difference (V)
  const std::uint8_t* alpha = nullptr;
  std::int32_t luma_stride = 0;
  std::int32_t chroma_stride = 0;
  std::int32_t alpha_stride = 0;
};

class MovieSource {
 public:
  virtual ~MovieSource() = default;
  virtual SourceInfo info() const = 0;
  // The next picture; false once no picture is left.
  virtual bool next_video(VideoFrame& frame) = 0;
  // Up to `frames` sample frames, interleaved; the number read (0 at the end).
  virtual std::uint64_t read_audio(std::int16_t* out, std::uint64_t frames) = 0;
  virtual std::uint64_t read_audio_float(float* out, std::uint64_t frames) = 0;
  // Back to the start; false when the file cannot seek.
  virtual bool rewind() = 0;

  // The file opened for the kinds wanted, or null with `error` saying why.
  static std::unique_ptr<MovieSource> open(const std::string& path, bool want_video, bool want_audio,
                                           std::string& error);
  // Loads the libraries when not yet tried; whether they are usable, with the status text.
  static bool available(std::string& status);
};

// Writes the picture into a locked movie frame of `width` x `height` pixels,
// rows `pitch` bytes apart: format 1 (32-bit BGRA) or 4 (RGB565), studio-range
// colours. Only the rows and columns that both the picture and the frame have
// are written. False (nothing written) for any other format.
bool convert_to_pixels(const VideoFrame& frame, std::uint32_t format, void* pixels, int pitch, int width,
                       int height);

}  // namespace plankrun::hal

#pragma once
// Movie and sound files for tests, written with the installed FFmpeg muxers
// and encoders: uncompressed pictures (planar 4:2:0, with or without alpha)
// and sound in a chosen sample format. Every picture and sample follows the
// formulas below, so a test can check each decoded value exactly.

#include <cstdint>
#include <filesystem>
#include <string>

namespace plankrun::testing {

// How the sound is stored; each decodes to the sample format of its name.
enum class MovieSound {
  none,
  u8,            // packed unsigned 8-bit
  s16,           // packed 16-bit
  s16_planar,    // planar 16-bit
  s32,           // packed 32-bit
  float32,       // packed float
  float_planar,  // planar float (stored losslessly)
  float64,       // packed double
};

struct MovieSpec {
  int width = 0;  // pictures: frames > 0
  int height = 0;
  int frames = 0;
  int fps = 30;
  bool alpha = false;  // yuva420p instead of yuv420p
  bool rgb = false;    // packed rgb24 pictures (a format the movie source refuses)
  MovieSound sound = MovieSound::none;
  int sample_rate = 8000;
  int channels = 1;
  int samples = 0;  // sample frames of sound
  // Another container and picture encoder than the defaults below, by FFmpeg's
  // names ("matroska", "libx264"); a lossy encoder's pictures only approach
  // the formulas. Every picture lasts one frame.
  std::string container;
  std::string encoder;
  // Written as to a pipe, never seeking back: a container that records its
  // length at the end (Matroska) then records none.
  bool streamed = false;
};

// Writes the movie to `path`: an AVI container, which records the frame
// count, or NUT for pictures with alpha or in rgb24 and for planar sound (no
// frame count), unless `spec.container` names another.
// Throws std::runtime_error with FFmpeg's reason when it cannot.
void write_movie(const std::filesystem::path& path, const MovieSpec& spec);

// The samples of frame `frame`'s planes at (x, y); chroma takes the chroma
// plane's coordinates.
std::uint8_t movie_luma(int x, int y, int frame);
std::uint8_t movie_blue(int x, int y, int frame);
std::uint8_t movie_red(int x, int y, int frame);
std::uint8_t movie_alpha(int x, int y, int frame);

// Sample `index` of channel `channel` as a 16-bit value: a multiple of 256, so
// that every sample format holds it exactly.
std::int16_t movie_sample(int index, int channel);

}  // namespace plankrun::testing

#pragma once
// RIFF/WAVE files for tests, built from their layout: "RIFF", the RIFF
// length, "WAVE", then chunks of {tag, u32 length, body, a pad byte after an
// odd body}.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

struct WavChunk {
  std::string tag;   // four characters
  std::string body;
  bool pad = true;   // write the pad byte after an odd body
};

// A "fmt " chunk of `length` bytes (at least 16; extension size 0xABCD when
// there is room for it, further bytes zero).
WavChunk wav_format_chunk(std::uint16_t format_tag, std::uint16_t channels, std::uint32_t sample_rate,
                          std::uint16_t bits, std::size_t length = 16);

// The file of these chunks; its RIFF length counts them all.
std::string riff_wave(const std::vector<WavChunk>& chunks);

// A canonical PCM file: a 16-byte "fmt " chunk, then "data" with the samples.
std::string pcm_wav(std::uint16_t channels, std::uint32_t sample_rate, std::uint16_t bits, const std::string& samples);

}  // namespace plankrun::testing

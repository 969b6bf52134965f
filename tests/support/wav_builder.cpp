/*
 * Builds chunks as strings and joins them into a RIFF file, taking the lengths from the finished
 * bodies.
 */
#include "tests/support/wav_builder.h"

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

WavChunk wav_format_chunk(std::uint16_t format_tag, std::uint16_t channels, std::uint32_t sample_rate,
                          std::uint16_t bits, std::size_t length) {
  std::string body;
  // Bytes per sample frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
  const std::uint16_t block = static_cast<std::uint16_t>(channels * (bits / 8));
  append_u16(body, format_tag);
  append_u16(body, channels);
  append_u32(body, sample_rate);
  append_u32(body, sample_rate * block);
  append_u16(body, block);
  append_u16(body, bits);
  if (length >= 18) append_u16(body, 0xABCD);
  body.resize(length, '\0');
  return {"fmt ", body};
}

std::string riff_wave(const std::vector<WavChunk>& chunks) {
  std::string content = "WAVE";
  for (const WavChunk& chunk : chunks) {
    content += chunk.tag;
    append_u32(content, static_cast<std::uint32_t>(chunk.body.size()));
    content += chunk.body;
    // The pad byte is left out of the chunk's own length but counted in the RIFF length: a 3-byte
    // body states 3 and takes 4.
    if (chunk.pad && chunk.body.size() % 2 == 1) content += '\0';
  }
  std::string file = "RIFF";
  // Counts "WAVE" and the chunks, not the 8 bytes before them.
  append_u32(file, static_cast<std::uint32_t>(content.size()));
  return file + content;
}

std::string pcm_wav(std::uint16_t channels, std::uint32_t sample_rate, std::uint16_t bits, const std::string& samples) {
  return riff_wave({wav_format_chunk(1, channels, sample_rate, bits), {"data", samples}});
}

}  // namespace plankrun::testing

#pragma once
// A RIFF/WAVE file with PCM samples: "RIFF", the RIFF length (bytes after
// these 8), "WAVE", then chunks of {4-character tag, u32 length, body}, a body
// of odd length followed by one pad byte; all little-endian. The "fmt " chunk
// gives the format (a later one overwrites an earlier one), the first "data"
// chunk the samples; other chunks are skipped. The format's fields are taken
// as they are, not compared with each other.
//
// Every defect throws WavFormatError, whose message ends with the source name;
// nothing is read outside the given bytes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plankrun::assets {

class WavFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WavPcmAsset {
  std::string source_name;  // ends every error message
  std::uint16_t format_tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t byte_rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint16_t extension_size = 0;  // 0 unless the format chunk has more than 17 bytes
  std::vector<std::uint8_t> samples;  // the data chunk, zero-padded to a multiple of 4 bytes
  std::uint64_t data_length = 0;      // the data chunk's true length

  // Reads the whole file and parses it with the path as the source name.
  static WavPcmAsset load(const std::filesystem::path& path);
  static WavPcmAsset parse(std::span<const std::uint8_t> bytes, std::string source_name);
};

}  // namespace plankrun::assets

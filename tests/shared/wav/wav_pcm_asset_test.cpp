// The WAV reader: the format and the samples out of the RIFF container, and
// a clear error, never a read outside the bytes, for every defect.

#include <gtest/gtest.h>

#include <string>

#include "shared/wav/wav_pcm_asset.h"
#include "tests/support/byte_fields.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_builder.h"

namespace plankrun::assets {
namespace {

using testing::pcm_wav;
using testing::riff_wave;
using testing::wav_format_chunk;

// Feeds WAV files built in memory to WavPcmAsset::parse and checks the fields, the padded samples
// and the error text. parsed passes the fixed name bank/a.wav, which the expected messages end in,
// and error_of turns a WavFormatError from it into text; an exception of another type escapes and
// fails the test. Loading from disk is checked last, with the path in place of the fixed name.
WavPcmAsset parsed(const std::string& file) { return WavPcmAsset::parse(testing::to_bytes(file), "bank/a.wav"); }

std::string error_of(const std::string& file) {
  try {
    parsed(file);
  } catch (const WavFormatError& error) {
    return error.what();
  }
  return "no error";
}

TEST(WavPcmAsset, CanonicalFileGivesItsFormatAndSamples) {
  // Block align is 2 channels * 16 bits / 8 = 4 bytes, and the byte rate is 44100 * 4 = 176400.
  const WavPcmAsset wav = parsed(pcm_wav(2, 44100, 16, "abcdefgh"));
  EXPECT_EQ(wav.source_name, "bank/a.wav");
  EXPECT_EQ(wav.format_tag, 1);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sample_rate, 44100u);
  EXPECT_EQ(wav.byte_rate, 176400u);
  EXPECT_EQ(wav.block_align, 4);
  EXPECT_EQ(wav.bits_per_sample, 16);
  EXPECT_EQ(wav.extension_size, 0);
  EXPECT_EQ(testing::to_string(wav.samples), "abcdefgh");
  EXPECT_EQ(wav.data_length, 8u);

  const std::string empty = pcm_wav(1, 22050, 8, "");
  // The RIFF header takes 12 bytes, the format chunk 8 + 16 and the data chunk's header 8.
  ASSERT_EQ(empty.size(), 44u);
  EXPECT_TRUE(parsed(empty).samples.empty());
  EXPECT_EQ(parsed(empty).data_length, 0u);
}

TEST(WavPcmAsset, SamplesArePaddedToFourBytes) {
  // The padding shows in samples alone; data_length keeps the size from the file. Five bytes
  // become eight with a length of 5, and four stay four.
  const std::pair<std::string, std::string> cases[] = {
      {"a", std::string("a\0\0\0", 4)}, {"abcde", std::string("abcde\0\0\0", 8)}, {"abcd", "abcd"}};
  for (const auto& [data, samples] : cases) {
    const WavPcmAsset wav = parsed(pcm_wav(1, 8000, 8, data));
    EXPECT_EQ(testing::to_string(wav.samples), samples);
    EXPECT_EQ(wav.data_length, data.size());
  }
}

TEST(WavPcmAsset, ChunksAroundTheFormatAndTheData) {
  // An odd LIST chunk and its pad byte, an extended format chunk, a second
  // format that overwrites the first, and a second data chunk that is ignored.
  const WavPcmAsset wav = parsed(riff_wave({{"LIST", "odd"},
                                            wav_format_chunk(1, 1, 11025, 8, 18),
                                            {"data", "first"},
                                            wav_format_chunk(1, 2, 22050, 16, 20),
                                            {"data", "second"}}));
  EXPECT_EQ(testing::to_string(wav.samples), std::string("first\0\0\0", 8));
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sample_rate, 22050u);
  EXPECT_EQ(wav.extension_size, 0xABCD);
  // The extension size needs two bytes after the 16 fixed ones; a 17-byte chunk has just one, so
  // the field stays 0.
  EXPECT_EQ(parsed(riff_wave({wav_format_chunk(1, 1, 8000, 8, 17), {"data", ""}})).extension_size, 0);

  // An odd chunk that ends exactly at the RIFF end needs no pad byte.
  EXPECT_EQ(parsed(riff_wave({wav_format_chunk(1, 1, 8000, 8), {"data", "odd", false}})).data_length, 3u);
}

TEST(WavPcmAsset, EveryDefectIsAnErrorNamingTheFile) {
  const std::string good = pcm_wav(1, 8000, 8, "abcd");
  // Patches one size field in a copy: offset 4 is the RIFF size, 16 the format chunk's, 40 the
  // data chunk's. The good file has 48 bytes, so its RIFF size is 40, and size - 7 gives 41, one
  // byte too far. 0xFFFFFFFF would slip past a bounds sum that wraps in 32 bits.
  auto with_u32 = [&](std::size_t offset, std::uint32_t value) {
    std::string file = good;
    testing::put_u32(file, offset, value);
    return file;
  };
  // Three stray bytes are too few for an 8-byte chunk header. The RIFF size is raised to take them
  // in, so that they count as the start of a chunk.
  std::string truncated_header = riff_wave({wav_format_chunk(1, 1, 8000, 8)}) + "dat";
  testing::put_u32(truncated_header, 4, static_cast<std::uint32_t>(truncated_header.size() - 8));

  const std::pair<std::string, std::string> cases[] = {
      {"", "WAV header is not RIFF/WAVE: "},
      {"RIFF\4\0\0\0WAV", "WAV header is not RIFF/WAVE: "},
      {"RIFX" + good.substr(4), "WAV header is not RIFF/WAVE: "},
      {good.substr(0, 8) + "AVI " + good.substr(12), "WAV header is not RIFF/WAVE: "},
      {with_u32(4, 3), "WAV RIFF boundary is invalid: "},
      {with_u32(4, static_cast<std::uint32_t>(good.size() - 7)), "WAV RIFF boundary is invalid: "},
      {with_u32(4, 0xFFFFFFFF), "WAV RIFF boundary is invalid: "},
      {truncated_header, "WAV chunk header is truncated: "},
      {with_u32(16, 0x100), "WAV chunk exceeds RIFF boundary: "},
      {with_u32(40, 5), "WAV chunk exceeds RIFF boundary: "},
      {with_u32(40, 0xFFFFFFFF), "WAV chunk exceeds RIFF boundary: "},
      {riff_wave({{"fmt ", std::string(14, '\1')}, {"data", "ab"}}), "WAV fmt chunk is too short: "},
      {riff_wave({{"data", "ab"}}), "WAV is missing fmt or data: "},
      {riff_wave({wav_format_chunk(1, 1, 8000, 8)}), "WAV is missing fmt or data: "},
      {riff_wave({wav_format_chunk(3, 1, 8000, 32), {"data", "abcd"}}), "WAV is not PCM: "},
  };
  for (const auto& [file, message] : cases) EXPECT_EQ(error_of(file), message + "bank/a.wav") << message;

  // Every cut of a good file fails cleanly.
  for (std::size_t size = 0; size < good.size(); ++size) {
    // The RIFF size still says 40 in a cut file, so losing even the last byte leaves it reaching
    // past the end.
    EXPECT_NE(error_of(good.substr(0, size)), "no error") << size;
  }
}

TEST(WavPcmAsset, LoadReadsAFileByItsPath) {
  testing::TempDir folder;
  testing::write_file(folder / "s.wav", pcm_wav(1, 22050, 16, "xy"));
  const WavPcmAsset wav = WavPcmAsset::load(folder / "s.wav");
  EXPECT_EQ(wav.source_name, (folder / "s.wav").string());
  EXPECT_EQ(wav.data_length, 2u);

  auto load_error = [](const std::filesystem::path& path) {
    try {
      WavPcmAsset::load(path);
    } catch (const WavFormatError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(load_error(folder / "missing.wav"), "cannot open WAV file: " + (folder / "missing.wav").string());
  // On Linux a file stream can open a folder and fail only at the first read, so a check of the
  // open alone may not give this message.
  EXPECT_EQ(load_error(folder.path()), "cannot open WAV file: " + folder.path().string());
  // This file opens and reads, so the error comes from the parser.
  testing::write_file(folder / "bad.wav", "RIFF");
  EXPECT_EQ(load_error(folder / "bad.wav"), "WAV header is not RIFF/WAVE: " + (folder / "bad.wav").string());
}

}  // namespace
}  // namespace plankrun::assets

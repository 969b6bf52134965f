// The WAV reader: a file it refuses gets a message ending in the source name;
// a file it reads keeps its samples within the input, zero-padded to whole
// words, and the canonical file of what it read reads back the same.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "shared/wav/wav_pcm_asset.h"
#include "tests/support/byte_fields.h"
#include "tests/support/wav_builder.h"

using plankrun::assets::WavFormatError;
using plankrun::assets::WavPcmAsset;

namespace {

constexpr const char* kSource = "fuzz.wav";

// A "fmt " chunk of these fields: 16 bytes, 18 when there is an extension size.
plankrun::testing::WavChunk format_chunk(const WavPcmAsset& asset) {
  std::string body;
  plankrun::testing::append_u16(body, asset.format_tag);
  plankrun::testing::append_u16(body, asset.channels);
  plankrun::testing::append_u32(body, asset.sample_rate);
  plankrun::testing::append_u32(body, asset.byte_rate);
  plankrun::testing::append_u16(body, asset.block_align);
  plankrun::testing::append_u16(body, asset.bits_per_sample);
  if (asset.extension_size != 0) plankrun::testing::append_u16(body, asset.extension_size);
  return {"fmt ", body};
}

bool same(const WavPcmAsset& a, const WavPcmAsset& b) {
  return a.format_tag == b.format_tag && a.channels == b.channels && a.sample_rate == b.sample_rate &&
         a.byte_rate == b.byte_rate && a.block_align == b.block_align && a.bits_per_sample == b.bits_per_sample &&
         a.extension_size == b.extension_size && a.samples == b.samples && a.data_length == b.data_length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WavPcmAsset asset;
  try {
    asset = WavPcmAsset::parse(std::span<const std::uint8_t>(data, size), kSource);
  } catch (const WavFormatError& error) {
    FUZZ_REQUIRE(std::string_view(error.what()).ends_with(kSource));
    return 0;
  }
  FUZZ_REQUIRE(asset.format_tag == 1 && asset.source_name == kSource);
  FUZZ_REQUIRE(asset.data_length <= size && asset.samples.size() % 4 == 0);
  FUZZ_REQUIRE(asset.samples.size() >= asset.data_length && asset.samples.size() - asset.data_length < 4);
  FUZZ_REQUIRE(std::all_of(asset.samples.begin() + static_cast<std::ptrdiff_t>(asset.data_length),
                           asset.samples.end(), [](std::uint8_t byte) { return byte == 0; }));

  const std::string samples(asset.samples.begin(), asset.samples.begin() + static_cast<std::ptrdiff_t>(asset.data_length));
  const std::string canonical = plankrun::testing::riff_wave({format_chunk(asset), {"data", samples}});
  const WavPcmAsset again = WavPcmAsset::parse(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(canonical.data()), canonical.size()), kSource);
  FUZZ_REQUIRE(same(asset, again));
  return 0;
}

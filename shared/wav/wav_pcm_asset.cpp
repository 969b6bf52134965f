/*
 * Turns the bytes of a WAV file into an asset by walking its chunks once. load fetches the bytes
 * for parse, which reads fields through a bounds-checked Reader whose failures throw with the
 * source name. The walk only notes where the samples lie; they are copied after the format proves
 * to be PCM, so the two chunks may come in either order.
 */
#include "shared/wav/wav_pcm_asset.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "shared/whole_file/whole_file.h"

namespace plankrun::assets {

namespace {

constexpr std::uint16_t kPcm = 1;

class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const std::string& name) : bytes_(bytes), name_(name) {}

  [[noreturn]] void fail(const char* message) const { throw WavFormatError(message + name_); }

  std::uint32_t u32(std::uint64_t offset) const {
    // Subtracting after the first test avoids wrap-around: of 10 bytes, offset 6 passes and offset
    // 7 fails.
    if (offset > bytes_.size() || bytes_.size() - offset < 4) fail("WAV u32 is truncated: ");
    const std::uint8_t* at = bytes_.data() + offset;
    // The top byte is made unsigned before its shift, since 0x80 << 24 does not fit a signed int.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
  }

  std::uint16_t u16(std::uint64_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 2) fail("WAV u16 is truncated: ");
    const std::uint8_t* at = bytes_.data() + offset;
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
  }

  bool tag_is(std::uint64_t offset, const char* tag) const {
    return offset <= bytes_.size() && bytes_.size() - offset >= 4 && std::memcmp(bytes_.data() + offset, tag, 4) == 0;
  }

  std::uint64_t size() const { return bytes_.size(); }
  const std::uint8_t* at(std::uint64_t offset) const { return bytes_.data() + offset; }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& name_;
};

void read_format(const Reader& in, std::uint64_t body, std::uint32_t length, WavPcmAsset& asset) {
  if (length < 16) in.fail("WAV fmt chunk is too short: ");
  asset.format_tag = in.u16(body);
  asset.channels = in.u16(body + 2);
  asset.sample_rate = in.u32(body + 4);
  asset.byte_rate = in.u32(body + 8);
  asset.block_align = in.u16(body + 12);
  asset.bits_per_sample = in.u16(body + 14);
  // The field fills bytes 16 and 17 of the body, so 18 bytes are needed.
  asset.extension_size = length > 17 ? in.u16(body + 16) : 0;
}

}  // namespace

WavPcmAsset WavPcmAsset::load(const std::filesystem::path& path) {
  return parse(files::read_format_file<WavFormatError>(path, "WAV"), path.string());
}

WavPcmAsset WavPcmAsset::parse(std::span<const std::uint8_t> bytes, std::string source_name) {
  WavPcmAsset asset;
  asset.source_name = std::move(source_name);
  // The reader keeps a reference to the name, so it gets the asset's member, not the moved-from
  // parameter.
  const Reader in(bytes, asset.source_name);

  if (in.size() < 12 || !in.tag_is(0, "RIFF") || !in.tag_is(8, "WAVE")) in.fail("WAV header is not RIFF/WAVE: ");
  const std::uint32_t riff = in.u32(4);
  // The length counts the "WAVE" tag, hence at least 4. Bytes after the boundary are ignored.
  if (riff < 4 || riff > in.size() - 8) in.fail("WAV RIFF boundary is invalid: ");
  const std::uint64_t end = std::uint64_t{riff} + 8;

  bool have_format = false;
  std::optional<std::pair<std::uint64_t, std::uint32_t>> data;  // body offset and length
  std::uint64_t offset = 12;
  while (offset < end) {
    if (end - offset < 8) in.fail("WAV chunk header is truncated: ");
    const std::uint32_t length = in.u32(offset + 4);
    const std::uint64_t body = offset + 8;
    if (length > end - body) in.fail("WAV chunk exceeds RIFF boundary: ");
    if (in.tag_is(offset, "fmt ")) {
      read_format(in, body, length, asset);
      have_format = true;
    } else if (in.tag_is(offset, "data") && !data) {
      data = std::make_pair(body, length);
    }
    offset = body + length;
    // A 5-byte body advances 6 bytes, but an odd last chunk may end at the boundary without its
    // pad.
    if (length % 2 == 1 && offset != end) ++offset;  // the pad byte
  }

  if (!have_format || !data) in.fail("WAV is missing fmt or data: ");
  if (asset.format_tag != kPcm) in.fail("WAV is not PCM: ");
  const auto [body, length] = *data;
  // Rounds up to whole words: length 5 gives 8 / 4 * 4 = 8, leaving three zero bytes.
  asset.samples.assign((std::uint64_t{length} + 3) / 4 * 4, 0);
  std::copy_n(in.at(body), length, asset.samples.begin());
  asset.data_length = length;
  return asset;
}

}  // namespace plankrun::assets

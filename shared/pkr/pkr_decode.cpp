// The decoders of the four payload kinds. Each result has exactly the entry's
// decoded size, or the decode throws.

#include <zlib.h>

#include <algorithm>

#include "shared/pkr/pkr_archive.h"

namespace plankrun::assets {

namespace {

struct RunLengthForm {
  std::size_t count_bytes;  // 1 for BIBD, 2 for WIBD
  const char* truncated;
  const char* run_too_long;
  const char* ends_short;
};

constexpr RunLengthForm kBibd = {1, "PKR BIBD stream is truncated: ", "PKR BIBD run exceeds decoded size: ",
                                 "PKR BIBD stream ends before decoded size: "};
constexpr RunLengthForm kWibd = {2, "PKR WIBD stream is truncated: ", "PKR WIBD run exceeds decoded size: ",
                                 "PKR WIBD stream ends before decoded size: "};

// Runs of {count, value}; the message of a failure is returned (empty on success).
const char* decode_runs(const RunLengthForm& form, std::span<const std::uint8_t> stored, std::uint32_t decoded_size,
                        std::vector<std::uint8_t>& out) {
  const std::size_t run_size = form.count_bytes + 1;
  const std::uint64_t most_out = static_cast<std::uint64_t>(stored.size() / run_size) *
                                 (form.count_bytes == 1 ? 0xFFu : 0xFFFFu);
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(decoded_size, most_out)));
  std::size_t at = 0;
  while (at < stored.size()) {
    if (stored.size() - at < run_size) return form.truncated;
    std::uint32_t count = stored[at];
    if (form.count_bytes == 2) count |= static_cast<std::uint32_t>(stored[at + 1]) << 8;
    const std::uint8_t value = stored[at + form.count_bytes];
    at += run_size;
    if (count == 0 || count > decoded_size - out.size()) return form.run_too_long;
    out.insert(out.end(), count, value);
  }
  if (out.size() != decoded_size) return form.ends_short;
  return "";
}


// Deflate gives at most 1032 bytes for one stored byte (a 258-byte match in
// two bits); the zlib header and check only lower that.
constexpr std::uint64_t kZlibLargestRatio = 1032;
constexpr std::size_t kZlibFirstRoom = 64 * 1024;

// A whole zlib stream that inflates to exactly `decoded_size` bytes, as
// zlib's one-call uncompress takes it; false for anything else. The output
// grows only as far as the stream goes, so a declared size that the stream
// does not back allocates nothing near it.
bool inflate_exactly(std::span<const std::uint8_t> stored, std::uint32_t decoded_size, std::vector<std::uint8_t>& out) {
  if (decoded_size > stored.size() * kZlibLargestRatio) return false;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(stored.data());
  stream.avail_in = static_cast<uInt>(stored.size());
  // zlib wants an output buffer to point at even when it has no room.
  std::uint8_t no_room = 0;
  stream.next_out = &no_room;
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.avail_out == 0 && out.size() < decoded_size) {
      const std::size_t written = out.size();
      out.resize(std::min<std::size_t>(decoded_size, std::max(kZlibFirstRoom, 2 * written)));
      stream.next_out = out.data() + written;
      stream.avail_out = static_cast<uInt>(out.size() - written);
    }
    // Z_BUF_ERROR, when no progress is possible: the input ended early or
    // the stream holds more than the declared size.
    status = inflate(&stream, Z_NO_FLUSH);
  }
  const uLong produced = stream.total_out;
  inflateEnd(&stream);
  if (status != Z_STREAM_END || produced != decoded_size) return false;
  out.resize(produced);
  return true;
}

}  // namespace

std::vector<std::uint8_t> PkrArchive::decode(std::size_t index) const {
  const PkrFileEntry& file = entry(index);
  const std::span<const std::uint8_t> stored = stored_payload(index);
  switch (file.marker) {
    case kPkrRaw:
      return {stored.begin(), stored.end()};
    case kPkrBibd:
    case kPkrWibd: {
      std::vector<std::uint8_t> out;
      const char* message = decode_runs(file.marker == kPkrBibd ? kBibd : kWibd, stored, file.decoded_size, out);
      if (*message != '\0') error(message);
      return out;
    }
    case kPkrZlib: {
      std::vector<std::uint8_t> out;
      if (!inflate_exactly(stored, file.decoded_size, out)) error("PKR ZLIB decode failed: ");
      return out;
    }
    default:
      error("PKR entry marker is unsupported: ");
  }
}

}  // namespace plankrun::assets

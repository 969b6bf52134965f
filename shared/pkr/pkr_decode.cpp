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
      std::vector<std::uint8_t> out(file.decoded_size);
      // zlib wants a buffer to point at even for an empty output.
      std::uint8_t empty = 0;
      uLongf length = file.decoded_size;
      const int status = uncompress(out.empty() ? &empty : out.data(), &length, stored.data(),
                                    static_cast<uLong>(stored.size()));
      if (status != Z_OK || length != file.decoded_size) error("PKR ZLIB decode failed: ");
      return out;
    }
    default:
      error("PKR entry marker is unsupported: ");
  }
}

}  // namespace plankrun::assets

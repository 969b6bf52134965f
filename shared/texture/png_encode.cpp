// Encoding: every row filtered five ways and the lightest candidate kept,
// the whole stream deflated at once, and the file framed as IHDR, one IDAT and
// IEND.

#include <zlib.h>

#include <algorithm>
#include <new>
#include <utility>

#include "shared/texture/png.h"
#include "shared/texture/png_format.h"

namespace bowlside2::png {

using namespace detail;

namespace {

// A filtered byte's weight in the choice of filter: its distance from zero
// read as a signed 8-bit value.
std::uint32_t weight(std::uint8_t value) { return value < 128 ? value : 256u - value; }

// Fills the five candidates (each `length` bytes, in filter-type order) for
// `row` below `above` and returns the filter type with the smallest sum of
// weights, the lower type on equal sums.
std::uint8_t best_filter(const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                         std::size_t pixel_bytes, std::uint8_t* candidates) {
  std::uint8_t* none = candidates;
  std::uint8_t* sub = none + length;
  std::uint8_t* up = sub + length;
  std::uint8_t* average = up + length;
  std::uint8_t* paeth_row = average + length;
  std::uint64_t scores[kFilterCount] = {};
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t x = row[i];
    const std::uint8_t a = i >= pixel_bytes ? row[i - pixel_bytes] : 0;
    const std::uint8_t b = above[i];
    const std::uint8_t c = i >= pixel_bytes ? above[i - pixel_bytes] : 0;
    none[i] = x;
    sub[i] = static_cast<std::uint8_t>(x - a);
    up[i] = static_cast<std::uint8_t>(x - b);
    average[i] = static_cast<std::uint8_t>(x - ((a + b) >> 1));
    paeth_row[i] = static_cast<std::uint8_t>(x - paeth(a, b, c));
    scores[kNone] += weight(none[i]);
    scores[kSub] += weight(sub[i]);
    scores[kUp] += weight(up[i]);
    scores[kAverage] += weight(average[i]);
    scores[kPaeth] += weight(paeth_row[i]);
  }
  std::uint8_t best = kNone;
  for (std::uint8_t filter = kSub; filter < kFilterCount; ++filter) {
    if (scores[filter] < scores[best]) best = filter;
  }
  return best;
}

// The filtered rows, each its filter type byte and its bytes.
std::vector<std::uint8_t> filtered_rows(const Image& image, bool alpha) {
  const std::size_t pixel_bytes = alpha ? 4 : 3;
  const std::size_t width = static_cast<std::size_t>(image.width);
  const std::size_t height = static_cast<std::size_t>(image.height);
  const std::size_t row_length = width * pixel_bytes;

  std::vector<std::uint8_t> raw;
  raw.reserve(height * (row_length + 1));
  std::vector<std::uint8_t> above(row_length, 0);
  std::vector<std::uint8_t> row(row_length);
  std::vector<std::uint8_t> candidates(kFilterCount * row_length);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* pixel = image.pixels.data() + y * width * 4;
    for (std::size_t x = 0; x < width; ++x, pixel += 4) {
      std::copy(pixel, pixel + pixel_bytes, &row[x * pixel_bytes]);
    }
    const std::uint8_t filter = best_filter(row.data(), above.data(), row_length, pixel_bytes, candidates.data());
    raw.push_back(filter);
    const auto chosen = candidates.begin() + static_cast<std::ptrdiff_t>(filter * row_length);
    raw.insert(raw.end(), chosen, chosen + static_cast<std::ptrdiff_t>(row_length));
    std::swap(above, row);
  }
  return raw;
}

std::vector<std::uint8_t> deflate_rows(const std::vector<std::uint8_t>& raw) {
  uLongf size = compressBound(raw.size());
  std::vector<std::uint8_t> deflated(size);
  const Bytef nothing = 0;
  const int status = compress2(deflated.data(), &size, raw.empty() ? &nothing : raw.data(), raw.size(), 6);
  // The buffer is large enough for any input; only memory can run out.
  if (status != Z_OK) throw std::bad_alloc();
  deflated.resize(size);
  return deflated;
}

void put_chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  put_be32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, static_cast<std::uint32_t>(crc32_z(0, &out[type_at], 4 + data.size())));
}

// The file around the deflated rows: signature, IHDR, one IDAT, IEND.
std::vector<std::uint8_t> frame_file(std::int32_t width, std::int32_t height, bool alpha,
                                     const std::vector<std::uint8_t>& deflated) {
  std::vector<std::uint8_t> header;
  header.reserve(13);
  put_be32(header, static_cast<std::uint32_t>(width));
  put_be32(header, static_cast<std::uint32_t>(height));
  header.push_back(8);                       // bit depth
  header.push_back(alpha ? kRgba : kRgb);    // colour type
  header.insert(header.end(), {0, 0, 0});    // compression, filter and interlace methods

  std::vector<std::uint8_t> file;
  file.reserve(sizeof kSignature + 3 * kChunkFraming + header.size() + deflated.size());
  file.insert(file.end(), kSignature, kSignature + sizeof kSignature);
  put_chunk(file, "IHDR", header);
  put_chunk(file, "IDAT", deflated);
  put_chunk(file, "IEND", {});
  return file;
}

}  // namespace

std::vector<std::uint8_t> encode(const Image& image, bool alpha) {
  return frame_file(image.width, image.height, alpha, deflate_rows(filtered_rows(image, alpha)));
}

std::vector<std::uint8_t> encode_unfiltered(std::int32_t width, std::int32_t height, int channels,
                                            const std::uint8_t* rows) {
  const std::size_t row_length = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (row_length + 1));
  for (std::int32_t y = 0; y < height; ++y) {
    raw.push_back(kNone);
    const std::uint8_t* row = rows + static_cast<std::size_t>(y) * row_length;
    raw.insert(raw.end(), row, row + row_length);
  }
  return frame_file(width, height, channels == 4, deflate_rows(raw));
}

}  // namespace bowlside2::png

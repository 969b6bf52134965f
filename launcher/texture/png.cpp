/*
 * Reads PNG files into RGBA images and writes them back, with zlib doing the compression and the
 * CRCs. Reading collects the chunks, checks the header, inflates the rows in one go, then undoes
 * the filter and converts to RGBA row by row. Writing runs the other way: filter the rows, deflate
 * them, frame the result as chunks. Both directions carry the unfiltered row above along, because
 * the filters predict from it. Failures come back as false with a short text; encode instead
 * throws bad_alloc, which write catches.
 */
#include "launcher/texture/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <utility>

namespace bowlside2::png {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Also bounds the arithmetic in decode_checked: the largest RGBA image needs 16384 * (16384 * 4 +
// 1) = 1073758208 bytes, which fits even a 32-bit size.
constexpr std::uint32_t kLargestSide = 16384;
// Length, type and CRC around a chunk's data.
constexpr std::size_t kChunkFraming = 12;

constexpr std::uint8_t kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;
// What the header holds until an IHDR is read; bytes_per_pixel gives 0 for it, so check_header
// refuses a file without one.
constexpr std::uint8_t kNoColourType = 0xFF;

// The values are stored in the file and also index the scores and candidate rows in best_filter,
// so they must stay 0 to 4 in this order.
enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
constexpr int kFilterCount = 5;

constexpr char kNoMemory[] = "not enough memory for the image";

// Sets the text and gives false, so that a caller can report and return in one statement.
bool fail(std::string& error, const char* text) {
  error = text;
  return false;
}

// The bytes are widened before the shift: a plain byte would become a signed int, and 128 or more
// shifted by 24 would reach its sign bit.
std::uint32_t get_be32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// Appends `value` most significant byte first: every length, size and CRC of
// a written file goes through here.
void put_be32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// The predictor of the Paeth filter: whichever of left, above and above-left
// is nearest to left + above - above-left, ties in that order.
std::uint8_t paeth(int a, int b, int c) {
  // The distances to a + b - c, shortened: that sum minus a is b - c. With a = 10, b = 20, c = 12
  // the sum is 18 and the distances are 8, 2 and 6, so b is taken.
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

// For 8-bit samples, the one depth check_header lets through; 0 marks an unknown type.
std::size_t bytes_per_pixel(std::uint8_t colour_type) {
  switch (colour_type) {
    case kGrey: return 1;
    case kRgb: return 3;
    case kPalette: return 1;
    case kGreyAlpha: return 2;
    case kRgba: return 4;
    default: return 0;
  }
}

// ---------------------------------------------------------------- decoding

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t bit_depth = 0;
  std::uint8_t colour_type = kNoColourType;
  std::uint8_t interlace = 0;
};

// What the chunk walk keeps of a file.
struct Chunks {
  Header header;
  std::vector<std::uint8_t> palette;
  std::vector<std::uint8_t> transparency;
  std::vector<std::uint8_t> stream;  // the IDAT data, in file order
};

// The array of five takes a four-letter literal with its closing zero, which is not compared.
bool is_type(const std::uint8_t* type, const char (&name)[5]) {
  return type[0] == name[0] && type[1] == name[1] && type[2] == name[2] && type[3] == name[3];
}

// Walks the chunks from the signature on, checking each one's bounds and CRC,
// until IEND or until too few bytes remain for another chunk. The caller has
// made sure that the first chunk's framing lies inside the file.
bool walk_chunks(const std::vector<std::uint8_t>& file, Chunks& chunks, std::string& error) {
  std::size_t at = sizeof kSignature;
  for (;;) {
    // At least 12 here, by the caller's check for the first chunk and by the test at the loop's
    // end for later ones, so reading the length and type stays inside the file.
    const std::size_t left = file.size() - at;
    const std::uint64_t length = get_be32(&file[at]);
    // The length is held in 64 bits, so even 4294967295 + 12 does not wrap round and slip under
    // `left`.
    if (length + kChunkFraming > left) return fail(error, "a chunk runs past the end of the file");
    const std::uint8_t* type = &file[at + 4];
    const std::uint8_t* data = type + 4;
    const std::size_t size = static_cast<std::size_t>(length);
    // The CRC covers the type and the data but not the length, hence 4 + size from `type` on.
    const uLong crc = crc32_z(0, type, 4 + size);
    if (crc != get_be32(data + size)) return fail(error, "bad CRC");

    if (is_type(type, "IHDR") && size == 13) {
      chunks.header.width = get_be32(data);
      chunks.header.height = get_be32(data + 4);
      chunks.header.bit_depth = data[8];
      chunks.header.colour_type = data[9];
      chunks.header.interlace = data[12];
    } else if (is_type(type, "PLTE")) {
      chunks.palette.assign(data, data + size);
    } else if (is_type(type, "tRNS")) {
      chunks.transparency.assign(data, data + size);
    } else if (is_type(type, "IDAT")) {
      // One compressed stream may be cut into several IDAT chunks at any byte, so they are joined
      // before inflating.
      chunks.stream.insert(chunks.stream.end(), data, data + size);
    } else if (is_type(type, "IEND")) {
      return true;
    }

    at += kChunkFraming + size;
    // A file that ends without IEND is accepted here; whether it holds a whole image is decided by
    // the header check and the inflated size.
    if (file.size() - at < kChunkFraming) return true;
  }
}

bool check_header(const Chunks& chunks, std::string& error) {
  const Header& header = chunks.header;
  // Comes first, because it also catches a missing IHDR, which would otherwise be reported as a
  // bad size.
  if (bytes_per_pixel(header.colour_type) == 0) return fail(error, "no IHDR or an unknown colour type");
  if (header.width < 1 || header.width > kLargestSide || header.height < 1 || header.height > kLargestSide) {
    return fail(error, "size out of range");
  }
  if (header.bit_depth != 8 || header.interlace != 0) return fail(error, "only 8-bit, not interlaced PNGs are read");
  if (header.colour_type == kPalette && chunks.palette.empty()) return fail(error, "palette image without PLTE");
  return true;
}

// Reverses a row's filter: `row` holds the stored bytes and receives the
// reconstructed ones; `above` is the reconstructed row above (zeros for the
// first row).
bool unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                  std::size_t pixel_bytes) {
  // The bytes of the first pixel have no left neighbour and count it as 0: the average becomes
  // above / 2 and the Paeth predictor becomes the byte above.
  const std::size_t first = pixel_bytes < length ? pixel_bytes : length;
  switch (filter) {
    case kNone:
      return true;
    case kSub:
      // Must run from left to right: the byte one pixel back has to be reconstructed before it is
      // added.
      for (std::size_t i = pixel_bytes; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - pixel_bytes]);
      return true;
    case kUp:
      for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      return true;
    case kAverage:
      for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i] / 2);
      for (std::size_t i = pixel_bytes; i < length; ++i) {
        // The sum is formed as an int and does not wrap at 256: 200 and 100 average to 150.
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - pixel_bytes] + above[i]) >> 1));
      }
      return true;
    case kPaeth:
      for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      for (std::size_t i = pixel_bytes; i < length; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + paeth(row[i - pixel_bytes], above[i], above[i - pixel_bytes]));
      }
      return true;
    default:
      return false;
  }
}

// Converts one reconstructed row to RGBA at `out`.
bool convert_row(const Chunks& chunks, const std::uint8_t* row, std::size_t width, std::uint8_t* out,
                 std::string& error) {
  switch (chunks.header.colour_type) {
    case kGrey:
      for (std::size_t x = 0; x < width; ++x, out += 4) {
        out[0] = out[1] = out[2] = row[x];
        out[3] = 255;
      }
      return true;
    case kRgb:
      for (std::size_t x = 0; x < width; ++x, out += 4, row += 3) {
        out[0] = row[0];
        out[1] = row[1];
        out[2] = row[2];
        out[3] = 255;
      }
      return true;
    case kPalette: {
      const std::vector<std::uint8_t>& palette = chunks.palette;
      const std::vector<std::uint8_t>& alpha = chunks.transparency;
      for (std::size_t x = 0; x < width; ++x, out += 4) {
        const std::size_t index = row[x];
        // An entry takes three bytes, so a palette of 6 bytes holds the indices 0 and 1; index 2
        // would need byte 8.
        if (3 * index + 2 >= palette.size()) return fail(error, "palette index out of range");
        out[0] = palette[3 * index];
        out[1] = palette[3 * index + 1];
        out[2] = palette[3 * index + 2];
        // The transparency table may be shorter than the palette; the entries past its end are
        // opaque.
        out[3] = index < alpha.size() ? alpha[index] : 255;
      }
      return true;
    }
    case kGreyAlpha:
      for (std::size_t x = 0; x < width; ++x, out += 4, row += 2) {
        out[0] = out[1] = out[2] = row[0];
        out[3] = row[1];
      }
      return true;
    default:  // RGBA
      for (std::size_t x = 0; x < 4 * width; ++x) out[x] = row[x];
      return true;
  }
}

bool decode_checked(const std::vector<std::uint8_t>& file, Image& image, std::string& error) {
  if (file.size() < sizeof kSignature || !std::equal(kSignature, kSignature + sizeof kSignature, file.begin())) {
    return fail(error, "not a PNG file");
  }
  // walk_chunks reads the first chunk's framing without a check of its own and relies on this one.
  if (file.size() < sizeof kSignature + kChunkFraming) return fail(error, "no IHDR or an unknown colour type");

  Chunks chunks;
  if (!walk_chunks(file, chunks, error) || !check_header(chunks, error)) return false;

  const std::size_t width = chunks.header.width;
  const std::size_t height = chunks.header.height;
  const std::size_t pixel_bytes = bytes_per_pixel(chunks.header.colour_type);
  const std::size_t row_length = width * pixel_bytes;
  // A row is stored with its filter type byte in front: a 2 by 2 RGB image has rows of 6 bytes and
  // a raw size of 14.
  const std::size_t raw_size = height * (row_length + 1);

  // Left uninitialised: a stream that stops short never makes the system
  // supply the pages of a large declared size.
  std::unique_ptr<std::uint8_t[]> raw = std::make_unique_for_overwrite<std::uint8_t[]>(raw_size);
  // Goes in as the room in `raw` and comes back as the number of bytes written.
  uLongf inflated = raw_size;
  // An empty vector's data() may be null, so an empty stream is passed as a valid pointer with
  // length 0.
  const Bytef nothing = 0;
  const int status = uncompress(raw.get(), &inflated, chunks.stream.empty() ? &nothing : chunks.stream.data(),
                                chunks.stream.size());
  // Thrown so that decode reports a lack of memory apart from damaged data.
  if (status == Z_MEM_ERROR) throw std::bad_alloc();
  // Both tests are needed: a stream that is too short can end with Z_OK and merely leave fewer
  // bytes than the header calls for.
  if (status != Z_OK || inflated != raw_size) return fail(error, "the image data does not inflate to its size");

  // Up to here a failure leaves the caller's image untouched; from here on it can leave one of the
  // right size with just its upper rows filled.
  image = Image(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
  std::vector<std::uint8_t> above(row_length, 0);
  std::vector<std::uint8_t> row(row_length);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* stored = &raw[y * (row_length + 1)];
    std::copy(stored + 1, stored + 1 + row_length, row.begin());
    if (!unfilter_row(stored[0], row.data(), above.data(), row_length, pixel_bytes)) {
      return fail(error, "unknown row filter");
    }
    if (!convert_row(chunks, row.data(), width, image.pixels.data() + y * width * 4, error)) return false;
    // The reconstructed row becomes the next one's `above`; the old buffer is overwritten by the
    // next copy.
    std::swap(above, row);
  }
  return true;
}

// ---------------------------------------------------------------- encoding

// A filtered byte's weight in the choice of filter: its distance from zero
// read as a signed 8-bit value.
std::uint32_t weight(std::uint8_t value) { return value < 128 ? value : 256u - value; }

// Fills the five candidates (each `length` bytes, in filter-type order) for
// `row` below `above` and returns the filter type with the smallest sum of
// weights, the lower type on equal sums.
std::uint8_t best_filter(const std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                         std::size_t pixel_bytes, std::uint8_t* candidates) {
  // The candidates lie one behind the other in filter-type order, so the row for a type starts at
  // type * length, where filtered_rows picks it up.
  std::uint8_t* none = candidates;
  std::uint8_t* sub = none + length;
  std::uint8_t* up = sub + length;
  std::uint8_t* average = up + length;
  std::uint8_t* paeth_row = average + length;
  std::uint64_t scores[kFilterCount] = {};
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t x = row[i];
    // The neighbours come from the unfiltered rows, which is what a decoder has rebuilt by then;
    // outside the image they count as 0.
    const std::uint8_t a = i >= pixel_bytes ? row[i - pixel_bytes] : 0;
    const std::uint8_t b = above[i];
    const std::uint8_t c = i >= pixel_bytes ? above[i - pixel_bytes] : 0;
    none[i] = x;
    // The difference wraps at 256 and the decoder's sum wraps back: 3 - 250 is stored as 9, and 9
    // + 250 gives 3 again.
    sub[i] = static_cast<std::uint8_t>(x - a);
    up[i] = static_cast<std::uint8_t>(x - b);
    average[i] = static_cast<std::uint8_t>(x - ((a + b) >> 1));
    paeth_row[i] = static_cast<std::uint8_t>(x - paeth(a, b, c));
    // A stored 255 weighs 1 and a stored 200 weighs 56, so small steps down count as little as
    // small steps up.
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
  // Without alpha the fourth byte of a pixel is left out, both from the file and from the choice
  // of filter.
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

std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& raw) {
  // Goes in as the room for the worst case and comes back as the length used, to which the buffer
  // is then cut.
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
  // An index and not a pointer, because the inserts below may move the buffer before the CRC is
  // taken over type and data.
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, static_cast<std::uint32_t>(crc32_z(0, &out[type_at], 4 + data.size())));
}

}  // namespace

// Starts as transparent black. The sides are widened before they are multiplied, so the product is
// not formed in 32 bits.
Image::Image(std::int32_t width, std::int32_t height)
    : width(width),
      height(height),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0) {}

// The source is left as a 0 by 0 image without pixels, so its size and its buffer still agree;
// clear() ensures this whatever the vector's move leaves behind.
Image::Image(Image&& other) noexcept
    : width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)),
      pixels(std::move(other.pixels)) {
  other.pixels.clear();
}

Image& Image::operator=(Image&& other) noexcept {
  // Without this test a self-assignment would end by clearing the image's own pixels.
  if (this != &other) {
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    pixels = std::move(other.pixels);
    other.pixels.clear();
  }
  return *this;
}

// Turns a failed allocation anywhere in the decoding, zlib's included, into an ordinary error.
bool decode(const std::vector<std::uint8_t>& file, Image& image, std::string& error) {
  try {
    return decode_checked(file, image, error);
  } catch (const std::bad_alloc&) {
    return fail(error, kNoMemory);
  }
}

// `image.pixels` must hold width * height * 4 bytes; the rows are read by the stated size without
// a check.
std::vector<std::uint8_t> encode(const Image& image, bool alpha) {
  const std::vector<std::uint8_t> deflated = deflate(filtered_rows(image, alpha));

  std::vector<std::uint8_t> header;
  header.reserve(13);
  put_be32(header, static_cast<std::uint32_t>(image.width));
  put_be32(header, static_cast<std::uint32_t>(image.height));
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

bool read(const std::filesystem::path& path, Image& image, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open");
  std::vector<std::uint8_t> file;
  try {
    char block[1 << 16];
    // The last block is usually short: the read then fails but gcount() is above 0, so its bytes
    // are still added. A file of 70000 bytes arrives as 65536 and 4464, and the next read gives 0
    // and ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
      file.insert(file.end(), block, block + in.gcount());
    }
  } catch (const std::bad_alloc&) {
    return fail(error, kNoMemory);
  }
  // A file that opens but cannot be read (a folder, a failing disk) is one
  // that cannot be opened for our purpose.
  if (in.bad()) return fail(error, "cannot open");
  return decode(file, image, error);
}

bool write(const std::filesystem::path& path, const Image& image, bool alpha, std::string& error) {
  std::vector<std::uint8_t> file;
  try {
    // Encoded before a file is opened, so running out of memory leaves the disk as it was.
    file = encode(image, alpha);
  } catch (const std::bad_alloc&) {
    return fail(error, kNoMemory);
  }

  // The image goes to a neighbour file first and is renamed when complete, so a failed write does
  // not damage a picture already at `path`. The same folder keeps the rename within one file
  // system.
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Closing flushes: a write that fails only then fails here too.
  out.close();
  // One test covers opening, writing and closing, since a stream keeps its failed state.
  if (!out) return fail(error, "cannot write");

  std::error_code failure;
  std::filesystem::rename(temporary, path, failure);
  if (failure) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return fail(error, "cannot rename the written file");
  }
  return true;
}

}  // namespace bowlside2::png

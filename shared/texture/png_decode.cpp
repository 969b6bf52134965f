// Decoding: the chunk walk, the header checks, one inflation of the whole
// image data, then row by row the filter reversed and the samples turned into
// RGBA.

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "shared/texture/png.h"
#include "shared/texture/png_format.h"

namespace bowlside2::png {

using namespace detail;

namespace {

// Bounds the memory a header can ask for: 16384 x 16384 RGBA inflates to 16384 * 65537 =
// 1073758208 bytes, which still fits 32 bits.
constexpr std::uint32_t kLargestSide = 16384;
// Not a case of bytes_per_pixel, so a file that never supplied a usable IHDR fails the same test
// as an unknown colour type.
constexpr std::uint8_t kNoColourType = 0xFF;

// Each byte is widened before its shift; a plain byte would be promoted to signed int, where 0x80
// << 24 does not fit. The bytes 00 00 01 00 give 256.
std::uint32_t get_be32(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

// Assumes 8-bit samples, which check_header enforces; a palette pixel is one index byte. The
// result 0 marks an unknown type.
std::size_t bytes_per_pixel(std::uint8_t colour_type) {
  switch (colour_type) {
    case kGrey:
      return 1;
    case kRgb:
      return 3;
    case kPalette:
      return 1;
    case kGreyAlpha:
      return 2;
    case kRgba:
      return 4;
    default:
      return 0;
  }
}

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

// The array length 5 counts the literal's terminator; four characters are compared, as a type in
// the file has no terminator.
bool is_type(const std::uint8_t* type, const char (&name)[5]) {
  return type[0] == name[0] && type[1] == name[1] && type[2] == name[2] && type[3] == name[3];
}

// Walks the chunks from the signature on, checking each one's bounds and CRC,
// until IEND or until too few bytes remain for another chunk. The caller has
// made sure that the first chunk's framing lies inside the file.
bool walk_chunks(const std::vector<std::uint8_t>& file, Chunks& chunks, std::string& error) {
  std::size_t at = sizeof kSignature;
  for (;;) {
    // At the top of the loop at least kChunkFraming bytes remain: decode_checked ensures it for
    // the first chunk, the test at the end of the loop for later ones. Without that, reading the
    // length could run past the buffer.
    const std::size_t left = file.size() - at;
    // Held in 64 bits so that adding the framing cannot wrap: a length of 0xFFFFFFF8 plus 12 would
    // be 4 in 32 bits and pass the bounds test.
    const std::uint64_t length = get_be32(&file[at]);
    if (length + kChunkFraming > left) return fail(error, "a chunk runs past the end of the file");
    const std::uint8_t* type = &file[at + 4];
    const std::uint8_t* data = type + 4;
    const std::size_t size = static_cast<std::size_t>(length);
    // The CRC covers the four type bytes and the data but not the length field, and is stored
    // right behind the data.
    const uLong crc = crc32_z(0, type, 4 + size);
    if (crc != get_be32(data + size)) return fail(error, "bad CRC");

    // An IHDR of another size is passed over like an unknown chunk. Unless another one was
    // accepted, the colour type then stays kNoColourType and check_header rejects the file.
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
      // Appended, not assigned: the image data is one zlib stream that may be split across IDAT
      // chunks at any byte.
      chunks.stream.insert(chunks.stream.end(), data, data + size);
    } else if (is_type(type, "IEND")) {
      return true;
    }

    at += kChunkFraming + size;
    // The bounds test above keeps `at` within the file, so this subtraction cannot wrap.
    if (file.size() - at < kChunkFraming) return true;
  }
}

bool check_header(const Chunks& chunks, std::string& error) {
  const Header& header = chunks.header;
  // Tested before the size, so that a file without IHDR, whose width and height are still 0, is
  // reported as such and not as a wrong size.
  if (bytes_per_pixel(header.colour_type) == 0) return fail(error, "no IHDR or an unknown colour type");
  if (header.width < 1 || header.width > kLargestSide || header.height < 1 || header.height > kLargestSide) {
    return fail(error, "size out of range");
  }
  if (header.bit_depth != 8 || header.interlace != 0) return fail(error, "only 8-bit, not interlaced PNGs are read");
  // Whether the palette is long enough is settled per pixel in convert_row.
  if (header.colour_type == kPalette && chunks.palette.empty()) return fail(error, "palette image without PLTE");
  return true;
}

// Reverses a row's filter: `row` holds the stored bytes and receives the
// reconstructed ones; `above` is the reconstructed row above (zeros for the
// first row).
bool unfilter_row(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t length,
                  std::size_t pixel_bytes) {
  const std::size_t first = pixel_bytes < length ? pixel_bytes : length;
  switch (filter) {
    case kNone:
      return true;
    case kSub:
      // Runs left to right in place, because the byte one pixel back must already be
      // reconstructed. The first pixel has no left neighbour and stays as stored.
      for (std::size_t i = pixel_bytes; i < length; ++i) {
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - pixel_bytes]);
      }
      return true;
    case kUp:
      for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
      return true;
    case kAverage:
      for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i] / 2);
      for (std::size_t i = pixel_bytes; i < length; ++i) {
        // The sum is formed in int, so its ninth bit survives: 200 and 100 average to 150, where
        // an 8-bit sum would wrap to 44 and give 22.
        row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - pixel_bytes] + above[i]) >> 1));
      }
      return true;
    case kPaeth:
      // With left and above-left taken as 0 the Paeth predictor always picks the byte above, so
      // the first pixel is plain addition.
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
        // Tests the last byte of the entry's RGB triple: with a 6-byte palette index 1 ends at
        // byte 5 and passes, index 2 would end at 8 and fails.
        if (3 * index + 2 >= palette.size()) return fail(error, "palette index out of range");
        out[0] = palette[3 * index];
        out[1] = palette[3 * index + 1];
        out[2] = palette[3 * index + 2];
        // The transparency list may be shorter than the palette; entries beyond its end are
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
    // check_header has let through just the five known types, so RGBA is what remains here.
    default:  // RGBA
      for (std::size_t x = 0; x < 4 * width; ++x) out[x] = row[x];
      return true;
  }
}

bool decode_checked(const std::vector<std::uint8_t>& file, Image& image, std::string& error) {
  if (file.size() < sizeof kSignature || !std::equal(kSignature, kSignature + sizeof kSignature, file.begin())) {
    return fail(error, "not a PNG file");
  }
  // Guarantees the 20 bytes that walk_chunks needs to read the first chunk's framing.
  if (file.size() < sizeof kSignature + kChunkFraming) return fail(error, "no IHDR or an unknown colour type");

  Chunks chunks;
  if (!walk_chunks(file, chunks, error) || !check_header(chunks, error)) return false;

  const std::size_t width = chunks.header.width;
  const std::size_t height = chunks.header.height;
  const std::size_t pixel_bytes = bytes_per_pixel(chunks.header.colour_type);
  const std::size_t row_length = width * pixel_bytes;
  // One filter type byte precedes every row: 100 x 50 RGB gives 50 * 301 = 15050 bytes.
  const std::size_t raw_size = height * (row_length + 1);

  // Left uninitialised: a stream that stops short never makes the system
  // supply the pages of a large declared size.
  std::unique_ptr<std::uint8_t[]> raw = std::make_unique_for_overwrite<std::uint8_t[]>(raw_size);
  // Passed in as the buffer's capacity, and overwritten by uncompress with the number of bytes
  // produced.
  uLongf inflated = raw_size;
  // An empty vector's data() may be null, so a file without image data passes this byte's address
  // with a length of 0.
  const Bytef nothing = 0;
  const int status =
      uncompress(raw.get(), &inflated, chunks.stream.empty() ? &nothing : chunks.stream.data(), chunks.stream.size());
  // Rethrown so that decode reports a lack of memory instead of damaged image data.
  if (status == Z_MEM_ERROR) throw std::bad_alloc();
  // Too much data fails in uncompress, too little shows in the count. Passing both tests also
  // means that every byte of the uninitialised buffer has been written before the rows are read.
  if (status != Z_OK || inflated != raw_size) return fail(error, "the image data does not inflate to its size");

  // The caller's image is first replaced here, so the failures above leave it as it was.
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
    // The reconstructed row becomes the next row's `above`; the old buffer is reused and fully
    // overwritten by the next copy.
    std::swap(above, row);
  }
  return true;
}

}  // namespace

bool decode(const std::vector<std::uint8_t>& file, Image& image, std::string& error) {
  try {
    return decode_checked(file, image, error);
  } catch (const std::bad_alloc&) {
    return fail(error, kNoMemory);
  }
}

}  // namespace bowlside2::png

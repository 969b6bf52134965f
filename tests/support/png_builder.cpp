/*
 * Writes PNG files from separately built chunks and splits finished files back into them, with
 * zlib supplying both the checksums and the compressed streams. Building and splitting share one
 * CRC helper, so a chunk made with a deliberately wrong CRC is reported as such when read back.
 * Malformed framing or streams throw, but a CRC mismatch is only flagged.
 */
#include "tests/support/png_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace plankrun::testing {

namespace {

// The second call continues from the first one's value, which gives the CRC of type and data as if
// joined. The length field is not covered.
std::uint32_t crc_of(const std::string& type, const std::string& data) {
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
  return static_cast<std::uint32_t>(
      crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// The caller must ensure four bytes are there. The cast to an unsigned byte stops values from 0x80
// up from sign-extending over the higher bytes.
std::uint32_t be32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

void append_be32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::string png_signature() { return std::string("\x89PNG\r\n\x1A\n", 8); }

std::string png_chunk(const std::string& type, const std::string& data) {
  return png_chunk(type, data, crc_of(type, data));
}

std::string png_chunk(const std::string& type, const std::string& data, std::uint32_t crc) {
  std::string out;
  append_be32(out, static_cast<std::uint32_t>(data.size()));
  out += type;
  out += data;
  append_be32(out, crc);
  return out;
}

// The depth is written before the colour type, the reverse of the parameter order.
std::string png_ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type, std::uint8_t bit_depth,
                     std::uint8_t interlace) {
  std::string data;
  append_be32(data, width);
  append_be32(data, height);
  data.push_back(static_cast<char>(bit_depth));
  data.push_back(static_cast<char>(colour_type));
  data.push_back('\0');
  data.push_back('\0');
  data.push_back(static_cast<char>(interlace));
  return data;
}

std::string zlib_deflate(const std::string& raw) {
  uLongf size = compressBound(raw.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size(),
                6) != Z_OK) {
    throw std::runtime_error("zlib_deflate failed");
  }
  out.resize(size);
  return out;
}

std::string zlib_inflate(const std::string& stream) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw std::runtime_error("inflateInit failed");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  int status = Z_OK;
  // A stream cut short ends the loop too: without further input inflate makes no progress and
  // returns Z_BUF_ERROR, which the check after the loop turns into an exception.
  while (status == Z_OK) {
    char block[4096];
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(block, sizeof block - z.avail_out);
  }
  // Released before the status check so that the throw does not leak zlib's state.
  inflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("zlib_inflate: not a whole zlib stream");
  return out;
}

// The extra chunks go between IHDR and IDAT, where a palette has to be.
std::string build_png(const std::string& ihdr, const std::string& rows, const std::string& chunks) {
  return png_signature() + png_chunk("IHDR", ihdr) + chunks + png_chunk("IDAT", zlib_deflate(rows)) +
         png_chunk("IEND", "");
}

std::vector<PngChunk> png_chunks(const std::string& file) {
  if (file.compare(0, 8, png_signature()) != 0) throw std::runtime_error("png_chunks: no PNG signature");
  std::vector<PngChunk> chunks;
  std::size_t at = 8;
  while (at < file.size()) {
    // The 12 bytes are length, type and CRC. Testing for them first keeps the subtraction in the
    // next check from wrapping, and a huge length cannot overflow it.
    if (file.size() - at < 12) throw std::runtime_error("png_chunks: a chunk's framing runs past the end");
    const std::uint32_t length = be32_at(file, at);
    if (file.size() - at - 12 < length) throw std::runtime_error("png_chunks: a chunk runs past the end");
    PngChunk chunk;
    chunk.type = file.substr(at + 4, 4);
    chunk.data = file.substr(at + 8, length);
    chunk.crc_ok = be32_at(file, at + 8 + length) == crc_of(chunk.type, chunk.data);
    chunks.push_back(chunk);
    at += 12 + length;
  }
  return chunks;
}

}  // namespace plankrun::testing

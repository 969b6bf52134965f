#pragma once
// Builds PNG files piece by piece: the signature, chunks with their CRC-32
// (or a chosen wrong one), IHDR data and zlib streams of filtered rows; and
// takes written files apart again into their chunks.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

// Appends a 32-bit value most significant byte first.
void append_be32(std::string& out, std::uint32_t value);

std::string png_signature();

// One chunk: its data length, type, data and the CRC-32 of type and data.
std::string png_chunk(const std::string& type, const std::string& data);
// The same with the given CRC field, right or wrong.
std::string png_chunk(const std::string& type, const std::string& data, std::uint32_t crc);

// The 13 data bytes of an IHDR chunk (compression and filter methods 0).
std::string png_ihdr(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type,
                     std::uint8_t bit_depth = 8, std::uint8_t interlace = 0);

// A zlib stream of `raw` at level 6, and its inverse (which throws for a bad stream).
std::string zlib_deflate(const std::string& raw);
std::string zlib_inflate(const std::string& stream);

// A whole file: signature, IHDR of `ihdr` data, the ready-made `chunks`, one
// IDAT with the deflated `rows` (each its filter type byte and its bytes) and
// IEND.
std::string build_png(const std::string& ihdr, const std::string& rows, const std::string& chunks = "");

struct PngChunk {
  std::string type;
  std::string data;
  bool crc_ok = false;
};

// The chunks of a file after its signature, up to the end of the file; throws
// std::runtime_error when the signature is missing or a chunk runs past the end.
std::vector<PngChunk> png_chunks(const std::string& file);

}  // namespace plankrun::testing

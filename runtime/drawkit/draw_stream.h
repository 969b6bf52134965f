#pragma once
// The draw stream and the counters. The stream holds, for the current scene,
// everything the kit asked of the video table at packet level (draws,
// viewports, unsupported packets) as records that the file image "PNVH"
// frames; it is recorded only while the output's record switch is on. The
// seven counters are cumulative from the start of the process.
//
// File image, little-endian, no padding: "PNVH", u32 version 1, u32 frame,
// u32 record count, then records of u32 kind, u32 payload length, payload.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plankrun::runtime::drawkit {

inline constexpr std::uint32_t kStreamVersion = 1;
inline constexpr std::size_t kStreamHeaderBytes = 16;

// Record kinds.
inline constexpr std::uint32_t kRecordDraw = 1;         // draw state, prim, count, staged vertices
inline constexpr std::uint32_t kRecordViewport = 2;     // x, y, width, height before narrowing
inline constexpr std::uint32_t kRecordUnsupported = 3;  // packet code, detail

// Details of an unsupported record.
inline constexpr std::uint32_t kUnrecognised = 1;  // unknown code or bad vertex count
inline constexpr std::uint32_t kUnsupportedVariant = 3;

// The counters, by index into the block.
enum Counter : std::size_t {
  kDraws = 0,
  kUnsupported = 1,
  kFrames = 2,
  kPackets = 3,
  kMissingTexture = 4,
  kOversized = 5,
  kFaded = 6,
  kCounterCount = 7
};
using Counters = std::array<std::uint32_t, kCounterCount>;

std::vector<std::uint8_t>& stream();
std::uint32_t stream_records();
Counters& counters();

// A new file image of the current stream with `frame` in its header.
std::vector<std::uint8_t> stream_file(std::uint32_t frame);

// Appends one record whose payload is the head followed by the tail; nothing
// while recording is off.
void record(std::uint32_t kind, const void* head, std::size_t head_bytes, const void* tail = nullptr,
            std::size_t tail_bytes = 0);
// Empties the stream (its storage kept for the next scene).
void reset_stream();
// Appends a u32 as four little-endian bytes.
void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value);

}  // namespace plankrun::runtime::drawkit

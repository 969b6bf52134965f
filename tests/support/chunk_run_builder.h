#pragma once
// A run of model-file chunks: each a u32 tag, a u32 data length and that many
// data bytes, closed (when asked) by the end tag 0xFFFFFFFF.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

inline constexpr std::uint32_t kChunkEndTag = 0xFFFFFFFF;
inline constexpr std::uint32_t kRgbsChunkTag = 0x73424752;  // the bytes 'R', 'G', 'B', 's'

struct Chunk {
  std::uint32_t tag;
  std::string data;
};

// The chunks in order, then the end tag unless `closed` is false.
std::string build_chunk_run(const std::vector<Chunk>& chunks, bool closed = true);

}  // namespace plankrun::testing

/*
 * Serialises the chunks back to back with no padding between them, so an empty list gives just the
 * end tag or, when not closed, an empty string.
 */
#include "tests/support/chunk_run_builder.h"

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

std::string build_chunk_run(const std::vector<Chunk>& chunks, bool closed) {
  std::string out;
  for (const Chunk& chunk : chunks) {
    append_u32(out, chunk.tag);
    append_u32(out, static_cast<std::uint32_t>(chunk.data.size()));
    out += chunk.data;
  }
  if (closed) append_u32(out, kChunkEndTag);
  return out;
}

}  // namespace plankrun::testing

#pragma once
// The session module's files read back by tests: the trace "session.trace"
// (a 32-byte header, then records of a delivery number, a poll count and one
// hash a block of the traced region) and the words of a session image (the
// traced region's bytes from its first address on). Every reader throws
// std::runtime_error with the reason when the bytes do not hold what it
// reads; none reads outside them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::testing {

struct SessionTraceRecord {
  std::uint32_t delivery = 0;
  std::uint32_t polls = 0;
  std::vector<std::uint32_t> hashes;  // one a block
  bool operator==(const SessionTraceRecord&) const = default;
};

struct SessionTrace {
  std::uint32_t block_bytes = 0;
  std::uint32_t every = 0;
  std::uint32_t blocks = 0;
  std::uint32_t version = 0;
  std::uint32_t start = 0;  // guest address of the traced region
  std::uint32_t bytes = 0;  // its size
  std::vector<SessionTraceRecord> records;
};

inline constexpr std::size_t kSessionTraceHeaderBytes = 32;

SessionTrace read_session_trace(std::string_view file);

// The file's bytes for a trace; records with another hash count than the
// header's block count are written as they are (for malformed inputs).
std::string build_session_trace(const SessionTrace& trace);

// The word at guest `address` of an image of the region that starts at
// guest `start`.
std::uint32_t session_image_word(std::string_view image, std::uint32_t start, std::uint32_t address);

}  // namespace plankrun::testing

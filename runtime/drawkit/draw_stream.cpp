/*
 * Collects records in one byte buffer beside a running count, and copies both behind a header when
 * a file image is asked for. DrawKit::start_scene empties them after its clears, so an image of a
 * scene has to be taken before the next one starts.
 */
#include "runtime/drawkit/draw_stream.h"

#include <cstring>

#include "runtime/drawkit/draw_output.h"

namespace plankrun::runtime::drawkit {

namespace {

std::vector<std::uint8_t> g_stream;
std::uint32_t g_records = 0;
Counters g_counters{};

constexpr std::uint8_t kMagic[4] = {'P', 'N', 'V', 'H'};

void put_bytes(std::vector<std::uint8_t>& bytes, const void* data, std::size_t count) {
  // A record without a tail passes null and 0, and stops here.
  if (count == 0) return;
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes.insert(bytes.end(), first, first + count);
}

}  // namespace

std::vector<std::uint8_t>& stream() { return g_stream; }
std::uint32_t stream_records() { return g_records; }
Counters& counters() { return g_counters; }

void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::vector<std::uint8_t> stream_file(std::uint32_t frame) {
  std::vector<std::uint8_t> file;
  file.reserve(kStreamHeaderBytes + g_stream.size());
  put_bytes(file, kMagic, sizeof kMagic);
  put32(file, kStreamVersion);
  put32(file, frame);
  put32(file, g_records);
  put_bytes(file, g_stream.data(), g_stream.size());
  return file;
}

void record(std::uint32_t kind, const void* head, std::size_t head_bytes, const void* tail, std::size_t tail_bytes) {
  if (!output().record) return;
  put32(g_stream, kind);
  // Counts the payload alone: a 24-byte head without a tail stores 24 but occupies 32 bytes.
  put32(g_stream, static_cast<std::uint32_t>(head_bytes + tail_bytes));
  put_bytes(g_stream, head, head_bytes);
  put_bytes(g_stream, tail, tail_bytes);
  ++g_records;
}

void reset_stream() {
  g_stream.clear();
  g_records = 0;
}

}  // namespace plankrun::runtime::drawkit

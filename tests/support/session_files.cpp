/*
 * Turns a session trace into bytes and back, and picks single words out of a session image. The
 * reader and the builder share the magic and the little-endian word format and take the header
 * words in the same order, so a change to one needs its match in the other. The reader checks the
 * length, the magic and that the records are whole before it takes any record.
 */
#include "tests/support/session_files.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace plankrun::testing {

namespace {

constexpr char kMagic[8] = {'P', 'N', 'S', 'E', 'S', 'S', '1', '\0'};

// Goes from the highest byte down: 78 56 34 12 gives 0x12345678. The caller must make sure that
// four bytes are there.
std::uint32_t word_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void put_word(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

[[noreturn]] void fail(const std::string& reason) { throw std::runtime_error("session trace: " + reason); }

}  // namespace

SessionTrace read_session_trace(std::string_view file) {
  if (file.size() < kSessionTraceHeaderBytes) {
    fail(std::to_string(file.size()) + " bytes, shorter than the 32-byte header");
  }
  if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) fail("the file does not start with \"PNSESS1\"");
  SessionTrace trace;
  trace.block_bytes = word_at(file, 8);
  trace.every = word_at(file, 12);
  trace.blocks = word_at(file, 16);
  trace.version = word_at(file, 20);
  trace.start = word_at(file, 24);
  trace.bytes = word_at(file, 28);
  // The 64-bit product keeps a large block count from wrapping. With 3 blocks a record is 20
  // bytes: a 72-byte file holds two, a 75-byte one fails with 3 bytes over. A bare header gives no
  // records.
  const std::uint64_t record_bytes = 8 + 4 * std::uint64_t{trace.blocks};
  const std::uint64_t body = file.size() - kSessionTraceHeaderBytes;
  if (body % record_bytes != 0) {
    fail("the last record is cut short: " + std::to_string(body % record_bytes) + " of its " +
         std::to_string(record_bytes) + " bytes (" + std::to_string(trace.blocks) + " blocks)");
  }
  for (std::uint64_t at = kSessionTraceHeaderBytes; at < file.size(); at += record_bytes) {
    SessionTraceRecord record;
    record.delivery = word_at(file, at);
    record.polls = word_at(file, at + 4);
    record.hashes.resize(trace.blocks);
    for (std::uint32_t block = 0; block < trace.blocks; ++block) record.hashes[block] = word_at(file, at + 8 + 4 * block);
    trace.records.push_back(std::move(record));
  }
  return trace;
}

std::string build_session_trace(const SessionTrace& trace) {
  std::string bytes(kMagic, sizeof kMagic);
  for (std::uint32_t word : {trace.block_bytes, trace.every, trace.blocks, trace.version, trace.start, trace.bytes}) {
    put_word(bytes, word);
  }
  for (const SessionTraceRecord& record : trace.records) {
    put_word(bytes, record.delivery);
    put_word(bytes, record.polls);
    for (std::uint32_t hash : record.hashes) put_word(bytes, hash);
  }
  return bytes;
}

std::uint32_t session_image_word(std::string_view image, std::uint32_t start, std::uint32_t address) {
  // This wraps when address is below start, which the first test below catches. For 16 bytes from
  // 0x1000, the word at 0x100C ends at 16 and passes; 0x100D does not.
  const std::uint64_t at = std::uint64_t{address} - start;
  if (address < start || at + 4 > image.size()) {
    char reason[96];
    std::snprintf(reason, sizeof reason, "session image: the word at %08x lies outside its %zu bytes from %08x", address,
                  image.size(), start);
    throw std::runtime_error(reason);
  }
  return word_at(image, static_cast<std::size_t>(at));
}

}  // namespace plankrun::testing

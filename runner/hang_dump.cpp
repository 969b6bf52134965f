/*
 * Turns a process snapshot into the bytes of hang.dmp and writes them. The encoder appends fields
 * to one string in file order, so the order of its calls is the format itself. Encoding needs no
 * live process; write_hang_dump takes the snapshot and the clock reading and hands both to it.
 */
#include "runner/hang_dump.h"

#include "platform/clock.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::runner {

namespace {

class Writer {
 public:
  void u32(std::uint32_t value) { little_endian(value, 4); }
  void u64(std::uint64_t value) { little_endian(value, 8); }
  void bytes(const void* data, std::size_t count) { out_.append(static_cast<const char*>(data), count); }
  // The text cut or zero-padded to exactly `width` bytes.
  void fixed(const std::string& text, std::size_t width) {
    std::string field = text.substr(0, width);
    field.resize(width, '\0');
    out_ += field;
  }
  // Moves the buffer out, so the writer is not to be used again.
  std::string take() { return std::move(out_); }

 private:
  void little_endian(std::uint64_t value, int count) {
    // The low byte goes first whatever the host's byte order: 0x0102 as four bytes is 02 01 00 00.
    for (int i = 0; i < count; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
  std::string out_;
};

}  // namespace

std::string encode_hang_dump(const platform::ProcessSnapshot& snapshot, std::int64_t unix_seconds) {
  Writer w;
  w.bytes(kHangDumpMagic, sizeof kHangDumpMagic);
  w.u32(kHangDumpVersion);
  w.u32(snapshot.process_id);
  w.u64(static_cast<std::uint64_t>(unix_seconds));
  w.u32(static_cast<std::uint32_t>(snapshot.threads.size()));
  w.u32(static_cast<std::uint32_t>(snapshot.program_files.size()));
  for (const platform::ThreadSnapshot& thread : snapshot.threads) {
    w.u32(thread.id);
    // Each bit follows from its field being non-empty: registers without a stack give 1, both give
    // 3.
    w.u32((thread.registers.empty() ? 0u : 1u) | (thread.stack.empty() ? 0u : 2u));
    // Fifteen name bytes and one zero byte fill the 16-byte field, so even a cut name is
    // zero-terminated.
    w.fixed(thread.name, 15);
    w.fixed("", 1);
    w.u32(static_cast<std::uint32_t>(thread.registers.size()));
    for (const auto& [name, value] : thread.registers) {
      w.fixed(name, 8);
      w.u64(value);
    }
    w.u64(thread.stack_address);
    w.u32(static_cast<std::uint32_t>(thread.stack.size()));
    w.bytes(thread.stack.data(), thread.stack.size());
  }
  for (const platform::MappedFile& file : snapshot.program_files) {
    w.u64(file.start);
    w.u64(file.end);
    w.u64(file.offset);
    w.u32(static_cast<std::uint32_t>(file.path.size()));
    w.bytes(file.path.data(), file.path.size());
  }
  return w.take();
}

bool write_hang_dump(platform::ChildProcess& child, const std::filesystem::path& file) {
  const platform::ProcessSnapshot snapshot = platform::snapshot_process(child);
  return files::write_whole_file(file, encode_hang_dump(snapshot, platform::unix_time()));
}

}  // namespace plankrun::runner

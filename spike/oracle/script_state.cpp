/*
 * Keeps what a script run builds up: a table of names searched in order, an output text held in
 * memory until write_output puts it on disk, and the first error. Failures in define and the write
 * checks go through fail, whose false result the caller can return directly. Guest reads don't
 * report errors but fill in marker values, while guest writes check the span first and set an
 * error.
 */
#include "spike/oracle/script_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/memory.h"

namespace plankrun::spike::oracle {

ScriptState::ScriptState(const PnOracleBackend& backend_in, GuestArena& arena_in, std::string output_path)
    : backend(backend_in), arena(arena_in), surface_(new std::uint8_t[kSurfaceCapacity]),
      output_path_(std::move(output_path)) {
  output_.reserve(kOutputCapacity);
  // define refuses new names at this count and nothing erases them, so the vector never
  // reallocates and a pointer from find stays good and sees later redefinitions.
  names_.reserve(kMaxNames);
}

const std::uint32_t* ScriptState::find(std::string_view name) const {
  for (const auto& [known, value] : names_) {
    if (known == name) return &value;
  }
  return nullptr;
}

bool ScriptState::define(std::string_view name, std::uint32_t value) {
  // Known names are updated before the limits are tested, so redefining still works when the table
  // is full.
  for (auto& [known, old] : names_) {
    if (known == name) {
      old = value;
      return true;
    }
  }
  if (names_.size() >= kMaxNames || name.size() > kMaxNameLength) {
    return fail("too many names or a name too long: " + std::string(name));
  }
  names_.emplace_back(std::string(name), value);
  return true;
}

void ScriptState::emit(std::string_view piece) {
  if (fits(piece.size())) output_.append(piece);
}

bool ScriptState::write_output() const {
  std::FILE* file = std::fopen(output_path_.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(output_.data(), 1, output_.size(), file) == output_.size();
  // fclose flushes the buffered bytes, so its failure counts as a failed write; it runs first so
  // the file is closed even after a short fwrite.
  return std::fclose(file) == 0 && written;
}

bool ScriptState::fail(std::string text) {
  if (error_.empty()) {
    if (text.size() > kMaxErrorLength) text.resize(kMaxErrorLength);
    error_ = std::move(text);
  }
  return false;
}

std::uint32_t ScriptState::read_word(std::uint32_t address) const {
  return arena.read_u32(address).value_or(kUnreadableWord);
}

std::uint8_t ScriptState::read_byte(std::uint64_t address) const {
  return arena.read_u8(address).value_or(kUnreadableByte);
}

void ScriptState::read_bytes(std::uint64_t address, std::uint8_t* out, std::uint64_t size) const {
  if (arena.read(address, out, size)) return;
  // Memory is committed in whole pages: read page by page.
  const std::uint64_t page = platform::page_size();
  for (std::uint64_t done = 0; done < size;) {
    const std::uint64_t at = address + done;
    // With 4096-byte pages, 0x30 bytes from 0x1FF0 are read as 0x10 up to the page end, then 0x20.
    const std::uint64_t n = std::min(page - at % page, size - done);
    if (!arena.read(at, out + done, n)) std::memset(out + done, kUnreadableByte, n);
    done += n;
  }
}

bool ScriptState::check_writable(std::uint32_t address, std::uint64_t size) {
  if (arena.readable(address, size)) return true;
  char text[120];
  std::snprintf(text, sizeof text, "cannot write %llu bytes at %08x: that guest memory is not committed",
                static_cast<unsigned long long>(size), address);
  return fail(text);
}

bool ScriptState::write(std::uint32_t address, const void* data, std::uint64_t size) {
  if (!check_writable(address, size)) return false;
  // check_writable only tells that the span is committed; committed memory that still refuses the
  // write gets its own error here.
  if (arena.write(address, data, size)) return true;
  char text[120];
  std::snprintf(text, sizeof text, "cannot write %llu bytes at %08x: that guest memory is not writable",
                static_cast<unsigned long long>(size), address);
  return fail(text);
}

}  // namespace plankrun::spike::oracle

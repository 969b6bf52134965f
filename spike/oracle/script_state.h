#pragma once
// The state of one test-script run: names, the output text, the first error.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "spike/guest_arena.h"
#include "spike/oracle/oracle.h"

namespace plankrun::spike::oracle {

inline constexpr std::size_t kMaxNames = 1024;
inline constexpr std::size_t kMaxNameLength = 31;
inline constexpr std::size_t kOutputCapacity = 0x2000000;
inline constexpr std::size_t kSurfaceCapacity = 0x1000000;
inline constexpr std::size_t kMaxErrorLength = 159;
inline constexpr std::uint32_t kUnreadableWord = 0xBAD0ADD0;
inline constexpr std::uint8_t kUnreadableByte = 0xD0;

class ScriptState {
 public:
  // Allocates the output and surface buffers; throws std::bad_alloc.
  ScriptState(const PnOracleBackend& backend, GuestArena& arena, std::string output_path);

  const PnOracleBackend& backend;
  GuestArena& arena;

  // Names and their values.
  const std::uint32_t* find(std::string_view name) const;
  // False (with the error set) when a new name does not fit.
  bool define(std::string_view name, std::uint32_t value);

  // Appends one piece of output; a piece that would make the text reach the
  // capacity is dropped whole.
  void emit(std::string_view piece);
  // True when a piece of `size` bytes would still be kept.
  bool fits(std::uint64_t size) const { return output_.size() + size < kOutputCapacity; }
  const std::string& output() const { return output_; }

  // Writes the output so far to the output file; false when it cannot.
  bool write_output() const;
  const std::string& output_path() const { return output_path_; }

  std::uint8_t* surface_buffer() { return surface_.get(); }

  // The first error of the line (cut to kMaxErrorLength); always false.
  bool fail(std::string text);
  const std::string& error() const { return error_; }

  // Guest memory as scripts see it: unreadable words and bytes read as markers.
  std::uint32_t read_word(std::uint32_t address) const;
  std::uint8_t read_byte(std::uint64_t address) const;
  // `size` bytes from `address`; each unreadable byte reads as kUnreadableByte.
  void read_bytes(std::uint64_t address, std::uint8_t* out, std::uint64_t size) const;
  // False (with the error set) when the span is not all committed guest memory.
  bool write(std::uint32_t address, const void* data, std::uint64_t size);
  bool check_writable(std::uint32_t address, std::uint64_t size);

 private:
  std::vector<std::pair<std::string, std::uint32_t>> names_;
  std::string output_;
  std::unique_ptr<std::uint8_t[]> surface_;
  std::string output_path_;
  std::string error_;
};

}  // namespace plankrun::spike::oracle

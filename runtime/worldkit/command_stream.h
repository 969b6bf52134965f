#pragma once
// The trigger command stream: a u16 opcode at an even address, its payload,
// and 0xFFFF in place of an opcode at the end. One table gives every opcode's
// payload form and the family that executes it; the interpreter and the
// payload skipper both step over commands through it, so they cannot
// disagree. Reads go through a reader bounded by the end of the trigger file
// holding the stream: a stream that runs past it stops with a clear error.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::worldkit::commands {

inline constexpr std::uint32_t kEndMarker = 0xFFFF;
inline constexpr std::uint32_t kLastOpcode = 205;

enum class Payload : std::uint8_t {
  Unassigned,
  None,
  OneWord,
  TwoWords,
  ThreeWords,
  String,        // bytes to a NUL, padded to an even address
  StringList,    // strings ended by an empty one (two bytes)
  BoxList,       // 24-byte 4-aligned boxes ended by the u16 0x00FF
  WordsBoxList,  // two words, then a box list
  AlignedWords3, // u32 at the first 4-aligned address after the opcode, three words
  AlignedWord1,  // u32 at the first 4-aligned address after the opcode, one word
};

// Which part of the interpreter executes the opcode.
enum class Family : std::uint8_t { None, Interpreter, Nodes, Settings, Skater };

struct Opcode {
  Payload payload = Payload::Unassigned;
  Family family = Family::None;
};

// A guest address as the failure texts write it ("0x0070001C").
std::string hex(std::uint64_t value);

// The form and family of `opcode`; Unassigned for numbers outside the map.
Opcode opcode(std::uint32_t opcode);

// A box list's end word and one box's size.
inline constexpr std::uint32_t kBoxListEnd = 0x00FF;
inline constexpr std::uint32_t kBoxSize = 24;

// The u32 of a 4-aligned payload whose opcode word is at `opcode_address`.
constexpr std::uint32_t aligned_field(std::uint32_t opcode_address) { return (opcode_address + 5) & ~3u; }

// The command after the string whose NUL is at `nul`: the next even address
// after it.
constexpr std::uint32_t after_nul(std::uint32_t nul) { return (nul & 1) == 0 ? nul + 2 : nul + 1; }

// Guest reads of one stream, each refused past `limit` (exclusive) with a
// RetailFailure that names `routine` and the stream.
class StreamReader {
 public:
  // The limit is the end of the loaded trigger file when `stream` lies in it,
  // else the end of guest memory (whose own checks then apply).
  StreamReader(const flat_memory::RetailMemory& memory, std::uint32_t stream, const char* routine);

  std::uint32_t half(std::uint32_t at) const;
  std::uint32_t word(std::uint32_t at) const;
  std::int32_t int32(std::uint32_t at) const;
  std::uint32_t byte(std::uint32_t at) const;

  // The command after the string that starts at `at`.
  std::uint32_t after_string(std::uint32_t at) const;
  // The command after the string list that starts at `at`.
  std::uint32_t after_string_list(std::uint32_t at) const;
  // The command after the box list that starts at `at` (the 0x00FF word + 2).
  std::uint32_t after_box_list(std::uint32_t at) const;
  // The command after the one whose (assigned) opcode word is at `at`.
  std::uint32_t next_command(std::uint32_t at, Payload payload) const;

  // Fails unless `at` (a position handed back by a callee) lies in the stream's buffer.
  void check_position(std::uint32_t at) const;

  std::uint64_t limit() const { return limit_; }

 private:
  void need(std::uint32_t at, std::uint32_t width) const;
  [[noreturn]] void overrun(std::uint32_t at) const;

  const flat_memory::RetailMemory& memory_;
  std::uint32_t stream_;
  std::uint64_t limit_;
  const char* routine_;
};

}  // namespace plankrun::runtime::worldkit::commands

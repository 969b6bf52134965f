#pragma once
// The checks a trigger file's bytes get before the loader relocates its node
// table: whether the header and the node table fit in the bytes read, what
// the header says, and where the last table entry's record lies. Works on the
// file's bytes alone, without reading past them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace plankrun::runtime::worldkit::trigger {

struct FileCheck {
  // Why the node table cannot be relocated (the bytes are too short for the
  // header or the table); empty when it can.
  std::string unusable;
  bool magic_ok = false;         // u32 at 0 is "_TRG"
  bool version_ok = false;       // u16 at 4 is 2
  bool version_word_ok = false;  // u32 at 4 is below 0x10000
  std::uint32_t node_count = 0;  // u16 at 8
  // Offset of the last table entry's record, when its type word lies within
  // the bytes read.
  std::optional<std::uint32_t> last_node;
  // Why the last entry is not followed (it names a record outside the bytes,
  // or the table is empty); empty otherwise.
  std::string last_node_unreadable;
  bool ends_with_end_node = false;  // the last entry's record is of type 255

  // The bytes the loader keeps: the end node's offset plus its two bytes,
  // taken up to the next multiple of 4.
  std::uint32_t kept_size() const { return (*last_node + 5) & ~3u; }
};

// `name` only names the file in the texts.
FileCheck check_file(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace plankrun::runtime::worldkit::trigger

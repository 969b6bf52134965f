// The checks of a trigger file's bytes before its node table is relocated.

#include "runtime/worldkit/trigger_file.h"

#include <cstring>

#include "runtime/worldkit/trigger_layout.h"

namespace plankrun::runtime::worldkit::trigger {

namespace {

// Copies the bytes out because a record's offset need not be aligned for T. There is no range
// check here: the caller must already have shown that offset + sizeof(T) lies within the bytes.
template <typename T>
T read(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace

// Each size test clears the way for the reads after it. A wrong magic or version is only recorded,
// and the checks go on.
FileCheck check_file(std::span<const std::uint8_t> bytes, const std::string& name) {
  FileCheck check;
  const std::uint64_t size = bytes.size();
  if (size < kHeaderSize) {
    check.unusable = "trigger file " + name + " is too short for its header (" + std::to_string(size) + " of " +
                     std::to_string(kHeaderSize) + " bytes)";
    return check;
  }
  check.magic_ok = read<std::uint32_t>(bytes, 0) == kMagic;
  check.version_ok = read<std::uint16_t>(bytes, 4) == kVersion;
  check.version_word_ok = read<std::uint32_t>(bytes, 4) < kVersionWordLimit;
  check.node_count = read<std::uint16_t>(bytes, kCountOffset);
  // With 2 nodes the table ends at 20 and its last entry sits at 16.
  const std::uint64_t table_end = kHeaderSize + 4ull * check.node_count;
  if (table_end > size) {
    check.unusable = "trigger file " + name + " is too short for its node table (" + std::to_string(check.node_count) +
                     " nodes need " + std::to_string(table_end) + " bytes, " + std::to_string(size) + " were read)";
    return check;
  }
  if (check.node_count == 0) {
    check.last_node_unreadable = "trigger file " + name + " has no nodes, not even its end node";
    return check;
  }
  const std::uint32_t last = read<std::uint32_t>(bytes, table_end - 4);
  // Widened to 64 bits so that an offset such as 0xFFFFFFFF cannot wrap round to a small sum and
  // pass. In a 50-byte file, offset 48 is the last that fits.
  if (std::uint64_t{last} + 2 > size) {
    check.last_node_unreadable = "trigger file " + name + ": its last node lies at offset " + std::to_string(last) +
                                 ", outside the " + std::to_string(size) + " bytes read";
    return check;
  }
  check.last_node = last;
  check.ends_with_end_node = read<std::uint16_t>(bytes, last) == kEndNode;
  return check;
}

}  // namespace plankrun::runtime::worldkit::trigger

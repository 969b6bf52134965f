// Allocating a texture record and linking it at the end of the texture list.

#include "runtime/bridge/guest_scalar.h"
#include "runtime/resourcekit/resource_kit.h"
#include "runtime/texturekit/texture_layout.h"

namespace plankrun::runtime::resourcekit {

// The record is appended at the tail. Zeroing it first leaves both its links at 0, so it already
// ends the list and only a previous tail needs linking. In an empty list, head and tail both
// become this record.
std::uint32_t ResourceKit::alloc_record() {
  namespace tex = texturekit;
  using guest::read_scalar;
  using guest::write_scalar;
  flat_memory::RetailMemory& memory = bridge.memory;
  const std::uint32_t record = bridge.engine_value(tex::kCrtNew, {tex::kRecordBytes});
  const std::uint8_t zeros[tex::kRecordBytes] = {};
  memory.write(record, zeros, sizeof zeros);
  if (read_scalar<std::uint32_t>(memory, tex::kListHead) == 0) write_scalar<std::uint32_t>(memory, tex::kListHead, record);
  // The old tail must be read before it is overwritten below, or the new record would be linked to
  // itself.
  const auto tail = read_scalar<std::uint32_t>(memory, tex::kListTail);
  if (tail != 0) {
    write_scalar<std::uint32_t>(memory, tail + tex::kRecNext, record);
    write_scalar<std::uint32_t>(memory, record + tex::kRecPrevious, tail);
  }
  write_scalar<std::uint32_t>(memory, tex::kListTail, record);
  write_scalar<std::uint32_t>(memory, tex::kRecordCount, read_scalar<std::uint32_t>(memory, tex::kRecordCount) + 1);
  return record;
}

}  // namespace plankrun::runtime::resourcekit

#pragma once
// The index check of indexed view fields: an index at or past the field's
// element count faults before any guest access.

#include <cstdint>
#include <string_view>

namespace plankrun::runtime::guest::detail {

// Throws MemoryFault "view index <index> is outside <name>[<count>]".
[[noreturn]] void index_fault(std::string_view name, std::uint64_t index, std::uint64_t count);

// The index when it is below count; index_fault otherwise.
inline std::uint32_t checked_index(std::string_view name, std::uint32_t index, std::uint32_t count) {
  if (index >= count) [[unlikely]] index_fault(name, index, count);
  return index;
}

}  // namespace plankrun::runtime::guest::detail

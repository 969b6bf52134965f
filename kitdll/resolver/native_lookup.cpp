/*
 * Answers address questions from two static tables, by exact match or with nothing.
 */
#include "kitdll/resolver/native_lookup.h"

#include <algorithm>

#include "kitdll/natives/native_tables.h"

namespace plankrun::kitdll {

std::optional<NativeMatch> lookup_native(std::uint32_t address) {
  const Native* row = find_native(address);
  if (row == nullptr) return std::nullopt;
  return NativeMatch{row->name, CallTarget{row->thunk.address(), row->convention, row->stack_words}};
}

std::optional<std::uint32_t> jump_thunk_target(std::uint32_t address) {
  // The search needs kThunks in ascending order of `from`. It lands on the first row not below the
  // address, so the equality test must reject an address between two rows.
  const auto* found = std::lower_bound(kThunks.begin(), kThunks.end(), address,
                                       [](const JumpThunk& row, std::uint32_t from) { return row.from < from; });
  if (found == kThunks.end() || found->from != address) return std::nullopt;
  return found->to;
}

}  // namespace plankrun::kitdll

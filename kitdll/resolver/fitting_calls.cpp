#include "kitdll/resolver/fitting_calls.h"

#include <algorithm>
#include <bit>

#include "kitdll/resolver/native_adaptation.h"

namespace plankrun::kitdll {

void FittingCalls::build(const Native* rows, std::size_t count, bool (*excluded)(std::uint32_t address),
                         const std::array<std::array<CallMapped, kMaxCallWords + 1>, 2>& calls) {
  // At most half full, so that a probe ends after a step or two. The slots
  // live as long as the library: a call made while it unloads still finds
  // them.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(count * 2, 2));
  auto* slots = new FittingCall[size]();
  const auto mask = static_cast<std::uint32_t>(size - 1);
  const auto size_log2 = static_cast<std::uint32_t>(std::countr_zero(size));
  for (std::size_t i = 0; i < count; ++i) {
    const Native& row = rows[i];
    if (row.address == 0 || excluded(row.address) || row.convention > 2 || row.stack_words > kMaxCallWords) continue;
    std::uint32_t slot = slot_at(row.address, 32 - size_log2);
    while (slots[slot].address != 0) slot = (slot + 1) & mask;
    slots[slot] = FittingCall{row.address, static_cast<std::uint32_t>(native_word_count(row.convention, row.stack_words)),
                              calls[row.convention == 2 ? 1 : 0][row.stack_words], row.thunk.address(), row.convention == 2};
  }
  assign(slots, size_log2);
}

}  // namespace plankrun::kitdll

#pragma once
// The place of one of the eight competitors of a contest: by counting the
// better totals, or by the game's own ranking when it agrees with the totals.

#include <array>
#include <cstdint>

namespace plankrun::kitdll::scores {

// The place (0 = first) of competitor `index`, or -1. By count: the number of
// totals strictly greater (ties share the better place). By the ranking: the
// index's position in it, -1 unless every byte is 0..7 and the totals along
// the ranking never increase, or the index is not in it.
std::int32_t competition_place(const std::array<std::int32_t, 8>& totals, const std::array<std::uint8_t, 8>& ranking,
                               std::uint64_t index, bool use_ranking);

}  // namespace plankrun::kitdll::scores

/*
 * Works on plain copies of the totals and ranking, so a caller decides what to do when the ranking
 * cannot be used.
 */
#include "kitdll/options/competition_place.h"

namespace plankrun::kitdll::scores {

std::int32_t competition_place(const std::array<std::int32_t, 8>& totals, const std::array<std::uint8_t, 8>& ranking,
                               std::uint64_t index, bool use_ranking) {
  if (index > 7) return -1;
  if (!use_ranking) {
    std::int32_t better = 0;
    for (const std::int32_t total : totals) better += total > totals[index] ? 1 : 0;
    return better;
  }
  for (std::size_t i = 0; i < ranking.size(); ++i) {
    // The range check must come first, since the byte is an index into totals on the next line.
    if (ranking[i] > 7) return -1;
    if (i > 0 && totals[ranking[i]] > totals[ranking[i - 1]]) return -1;
  }
  for (std::size_t i = 0; i < ranking.size(); ++i) {
    if (ranking[i] == index) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace plankrun::kitdll::scores

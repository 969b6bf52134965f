/*
 * Draws a play order: list order, or a Fisher-Yates shuffle whose first song, if it is the one to
 * avoid, changes places with the last.
 */
#include "shared/music/playlist.h"

#include <numeric>
#include <utility>

namespace plankrun::music {

void Playlist::new_order(std::mt19937& engine, std::size_t avoid) {
  order.resize(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (!shuffle || count < 2) return;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    std::uniform_int_distribution<std::size_t> draw(0, count - 1 - i);
    const std::size_t j = i + draw(engine);
    if (j != i) std::swap(order[i], order[j]);
  }
  if (order.front() == avoid) std::swap(order.front(), order.back());
}

}  // namespace plankrun::music

#pragma once
// A play order over a song list. The custom soundtrack creates it and moves
// its position, last track and changed flag itself; `new_order` draws the
// orders.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace plankrun::music {

// No song is to be avoided at the front of a new order.
inline constexpr std::size_t kNoSong = static_cast<std::size_t>(-1);

struct Playlist {
  bool shuffle = false;
  std::size_t count = 0;           // songs in the list it orders
  std::vector<std::size_t> order;  // a permutation of 0 .. count - 1
  std::int32_t position = -1;      // index into `order` of the song last handed out
  std::int32_t last_track = -1;    // the game's track number of the last request
  bool changed = false;            // the last request chose another song than the one before

  // Fills `order` anew: in list order, or shuffled with `engine`; a shuffled
  // order of two or more songs never begins with `avoid`.
  void new_order(std::mt19937& engine, std::size_t avoid);
};

}  // namespace plankrun::music

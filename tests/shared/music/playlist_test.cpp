// Play orders: in list order without shuffle, a permutation with it, and a
// new shuffled order never beginning with the song to avoid.

#include "shared/music/playlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace plankrun::music {
namespace {

// The order of an unshuffled list, and also what a shuffled order must become once sorted.
std::vector<std::size_t> identity(std::size_t count) {
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  return order;
}

// Song 0 is passed as the one to avoid, yet it stays first: without shuffle the argument has no
// effect, and a single song leaves no other to begin with.
TEST(Playlist, InOrderOrSingleSongKeepsTheIdentity) {
  std::mt19937 engine(7);
  Playlist in_order;
  in_order.count = 4;
  in_order.new_order(engine, 0);
  EXPECT_EQ(in_order.order, identity(4));
  Playlist single;
  single.shuffle = true;
  single.count = 1;
  single.new_order(engine, 0);
  EXPECT_EQ(single.order, identity(1));
  Playlist empty;
  empty.shuffle = true;
  empty.new_order(engine, kNoSong);
  EXPECT_TRUE(empty.order.empty());
}

TEST(Playlist, ShuffledOrdersArePermutationsThatAvoidTheSongJustPlayed) {
  std::mt19937 engine(12345);
  for (const std::size_t count : {2u, 3u, 7u}) {
    Playlist list;
    list.shuffle = true;
    list.count = count;
    std::vector<int> first_counts(count, 0);
    for (int round = 0; round < 300; ++round) {
      // Takes each song in turn as the one to avoid; with 3 songs, each is avoided in 100 of the
      // 300 rounds.
      const std::size_t avoid = static_cast<std::size_t>(round) % count;
      list.new_order(engine, avoid);
      EXPECT_NE(list.order.front(), avoid) << count;
      std::vector<std::size_t> sorted = list.order;
      std::sort(sorted.begin(), sorted.end());
      // Proves that each index appears exactly once. It has to stop the test on failure, because
      // the next line uses the front element as an index.
      ASSERT_EQ(sorted, identity(count));
      ++first_counts[list.order.front()];
    }
    // With two songs the start is forced, so each begins 150 rounds; in longer lists no song may
    // be shut out of first place.
    for (std::size_t song = 0; song < count; ++song) EXPECT_GT(first_counts[song], 0) << count << " " << song;
  }
}

}  // namespace
}  // namespace plankrun::music

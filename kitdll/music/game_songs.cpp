#include "kitdll/music/game_songs.h"

namespace plankrun::kitdll {

namespace {

// No credits of the game's songs are known here: each track is announced
// with the game's name and its track number.
constexpr std::array<GameSong, kLastGameSong - kFirstGameSong + 1> kGameSongs = {{
    {"Zalbo Deck 2", "Track 16"},
    {"Zalbo Deck 2", "Track 17"},
    {"Zalbo Deck 2", "Track 18"},
    {"Zalbo Deck 2", "Track 19"},
    {"Zalbo Deck 2", "Track 20"},
    {"Zalbo Deck 2", "Track 21"},
    {"Zalbo Deck 2", "Track 22"},
    {"Zalbo Deck 2", "Track 23"},
    {"Zalbo Deck 2", "Track 24"},
    {"Zalbo Deck 2", "Track 25"},
    {"Zalbo Deck 2", "Track 26"},
    {"Zalbo Deck 2", "Track 27"},
    {"Zalbo Deck 2", "Track 28"},
    {"Zalbo Deck 2", "Track 29"},
    {"Zalbo Deck 2", "Track 30"},
}};

}  // namespace

std::optional<GameSong> game_song(std::int32_t track) {
  if (track < kFirstGameSong || track > kLastGameSong) return std::nullopt;
  return kGameSongs[static_cast<std::size_t>(track - kFirstGameSong)];
}

}  // namespace plankrun::kitdll

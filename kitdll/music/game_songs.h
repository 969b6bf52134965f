#pragma once
// The credits of the game's own in-level songs, tracks 16 to 30 (track 31
// has none), announced when the custom soundtrack plays them or when the game
// plays its own music.

#include <array>
#include <cstdint>
#include <optional>

namespace plankrun::kitdll {

struct GameSong {
  const char* band;
  const char* title;
};

inline constexpr std::int32_t kFirstGameSong = 16;
inline constexpr std::int32_t kLastGameSong = 30;

// The credits of a track 16..30, or nothing.
std::optional<GameSong> game_song(std::int32_t track);

}  // namespace plankrun::kitdll

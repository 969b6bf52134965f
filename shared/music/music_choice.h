#pragma once
// What the custom soundtrack answers the game's stream start for one music
// stream: play the game's own file as asked, one of the game's tracks by its
// file name, or a song of the user's by its full path.

#include <string>

namespace plankrun::music {

struct MusicChoice {
  bool replace = false;     // play `path` instead of what the game asked for
  bool game_track = false;  // `path` is a game file name, looked up like the game's own request
  std::string path;         // UTF-8
};

}  // namespace plankrun::music

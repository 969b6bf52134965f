#pragma once
// The custom soundtrack's entry points: the stream seam asks music_choice
// before every music stream and reports a failed open; the resolver marks
// the retail level loop (music_level.h); the platform poll runs
// music_each_poll once per poll.

#include <string>

#include "kitdll/music/music_level.h"
#include "shared/music/music_choice.h"

namespace plankrun::kitdll {

// Which file to play for the music stream the game asked for by `name`.
music::MusicChoice music_choice(const std::string& name);

// The path of a choice with `replace` set and `game_track` clear could not be opened.
void music_open_failed(const std::string& path);

// Shows a pending now-playing announcement once the game can draw it.
void music_each_poll();

// Connects music_each_poll to the platform poll's host link.
void connect_music();

}  // namespace plankrun::kitdll

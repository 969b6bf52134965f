#pragma once
// The game options as they reach retail words: the movie and music volume
// offset derived from the game's music volume, and the controller options
// written into both players' controller words.

#include <cstdint>

#include "kitdll/options/game_options.h"

namespace plankrun::kitdll {

// Millibels added to the volume of movie and music streams: from the game's
// music volume word (guest 0x55FB40, 0..11); 0 above 11, -10000 for silence.
std::int32_t movie_volume_offset_mb();

// Writes the autokick and vibration options (when they are not the game's
// own) into both players' two copies of their words.
void write_controller_options(const GameOptions& options);

// The same with the process's game options.
void write_controller_options();

}  // namespace plankrun::kitdll

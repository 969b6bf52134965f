#pragma once
// The stats collector of the game process: made on the first poll when
// PN_STATS_FILE names the stats file, fed once per input poll by the options
// poll, and closed by every way out of the process.

#include <cstdint>
#include <memory>

#include "kitdll/records/stats_collector.h"

namespace plankrun::kitdll {

// Samples the game and polls the collector.
void stats_each_poll();
// Ends the open visit.
void stats_shutdown();

// The sample of the game now, with `stack` as its trick stack reader when the
// skater record is valid (committed, inside 0x400000..0x7FEFCCFF).
statscol::Sample stats_sample(statscol::StackReader* stack);

// The reader of the trick stack of the skater record at `skater`.
std::unique_ptr<statscol::StackReader> guest_stack(std::uint32_t skater);

// The ten scene words of the video library's diagnostics: level exit word,
// first skater, level, game mode, players, demo byte, replay state,
// front-end status, pause, second pause.
void scene_words(std::uint32_t (&words)[10]);

}  // namespace plankrun::kitdll

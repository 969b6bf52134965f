#pragma once
// The score recorder of the game process: installed on first use when
// PN_SCORES_FILE names the scores file, fed by the options poll, the front
// end's run-end and entry-accepted hooks, the challenges and the stats
// collector, and closed by every way out of the process.

#include <cstdint>
#include <string>

#include "kitdll/records/score_recorder.h"
#include "kitdll/records/session_result.h"

namespace plankrun::kitdll {

// Once per input poll: gathers play and cheats, writes a run left without an
// accepted entry, and fills the game's tables (PN_SCORES_IN_GAME).
void scores_each_poll();
// Writes a held run ("the game is closing"). Does not install.
void scores_shutdown();
// The cheat test now.
bool scores_cheat_on();
// True when a recorder exists. Does not install.
bool scores_recording();
// A finished speed run or competition.
void scores_session(const SessionResult& result);
// The best combo of a level visit.
void scores_combo(std::int32_t level, std::int32_t skater, std::int64_t score, std::int32_t tricks);

// Fills the game's 14 tables from the file's runs; the number of rows
// written. A table whose 8 scores are all 0 is not set up yet and stays.
std::int32_t fill_game_tables(const scores::FileRuns& runs);

// The 3 guest bytes at the address as text, a 0 byte read as a space.
std::string letters_at(std::uint32_t address);

// The recorder, or null when there is none (for tests; does not install).
scores::Recorder* score_recorder();

}  // namespace plankrun::kitdll

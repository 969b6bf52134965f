#pragma once
// Home's two columns and the records they read: the Quick Start set-up
// column, the game modes column with its last-run card, and the scores
// reading both use.

#include <cstdint>
#include <string>

namespace bowlside2 {

class App;

// Reads the scores file into the App's records, replacing what was there.
void load_scores(App& app);

// Fills the last-run card from the last sessions line and the scores read.
void note_last_card(App& app, const std::string& session_line);

// The set-up column, `width` wide.
void home_setup(App& app, float width);

// The game modes column with the last-run card on top.
void home_modes(App& app);

}  // namespace bowlside2

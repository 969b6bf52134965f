#pragma once
// The record pages of the main screen: High Scores and Stats.

#include <cstdint>

namespace bowlside2 {

class App;

void scores_page(App& app);
void stats_page(App& app);

// Reads the stats file into the App's visits, replacing what was there.
void load_stats(App& app);

// A row of one button per option with the selected one in the accent
// colour; true when another option was chosen.
bool segmented(App& app, const char* id, std::int32_t& index, const char* const* options, std::int32_t count);

}  // namespace bowlside2

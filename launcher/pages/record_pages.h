#pragma once
// The record pages of the main screen (High Scores and Stats) and the trick editor.

#include <cstdint>
#include <string>

namespace bowlside2 {

class App;

void scores_page(App& app);
void stats_page(App& app);

// The trick editor's frame and its command that makes a set: a copy of the
// skater's own tricks under a free name, made current. Nothing without the
// trick catalogue.
void tricks_page(App& app);
void new_trick_set(App& app, std::int32_t skater, const std::string& base);

// Reads the stats file into the App's visits, replacing what was there.
void load_stats(App& app);


}  // namespace bowlside2

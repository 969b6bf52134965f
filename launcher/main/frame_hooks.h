#pragma once
// The screens the frame draws and the records it reads back after a game.
// The frame owns the order of the work; the screens themselves (the game
// files page, the main screen, the header, the dialogs, Home navigation) and
// the record pages (crash card, last-run card, scores, stats) are their own
// parts, which fill these in when the launcher starts. A step that is not
// filled in is skipped.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace bowlside2 {

class App;

// The pages the main screen lays out but other parts draw: Home's two
// columns, the record pages, the trick editor, the seven settings tabs, the
// update notices and the footer's presets bar. An empty one draws nothing.
struct PageHooks {
  std::function<void(App&, float width)> home_setup;
  std::function<void(App&)> home_modes;
  std::function<void(App&)> scores_page;
  std::function<void(App&)> stats_page;
  std::function<void(App&)> tricks_page;
  std::array<std::function<void(App&)>, 7> settings_tabs;  // in the tab bar's order
  std::function<void(App&)> update_notices;
  std::function<void(App&)> presets_bar;
  // Makes a trick set of that name for the skater and selects it.
  std::function<void(App&, std::int32_t skater, const std::string& name)> new_trick_set;
};

struct FrameHooks {
  // Step 4: the console keys, console upkeep, pad shortcuts and Home navigation.
  std::function<void(App&)> console_and_pad;
  // Step 6: the interface's navigation switches.
  std::function<void(App&)> navigation_switches;
  // Step 7: the root window, the centred column and the header.
  std::function<void(App&)> begin_root;
  // Step 8: the main screen, or the game files page of the find-your-game screen.
  std::function<void(App&)> main_screen;
  std::function<void(App&)> game_files_page;
  // Steps 9 to 11: the task dialog, the upscale dialog (main screen only), the key-capture dialog.
  std::function<void(App&)> task_dialog;
  std::function<void(App&)> upscale_dialog;
  std::function<void(App&)> capture_dialog;
  // Step 12: closes the column and the root window.
  std::function<void(App&)> end_root;

  // After a game: the crash card from the sessions line, the records, the last-run card.
  std::function<void(App&, const std::string& session_line)> note_crash;
  std::function<void(App&)> load_scores;
  std::function<void(App&)> load_stats;
  std::function<void(App&, const std::string& session_line)> note_last_card;

  PageHooks pages;
};

}  // namespace bowlside2

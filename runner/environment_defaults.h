#pragma once
// The defaults the runner fills into the game's environment. Each is set only
// where the variable is not defined at all, so that whatever the launcher
// set, even to an empty value, stays. Folder values end in one separator.

#include <filesystem>

#include "runner/run_environment.h"
#include "shared/layout/layout.h"

namespace plankrun::runner {

// What the defaults are made from.
struct GamePaths {
  layout::Layout layout;
  std::filesystem::path own_folder;   // the runner's own folder
  std::filesystem::path game_folder;  // absolute
  std::filesystem::path package;      // the ALL.PKR found in the game folder
};

// The folders and files of the installation: PLANKRUN_GAME_DIR, _DATA_DIR,
// _PKR, _MEDIA_DIR, _FFMPEG_DIR, _SETTINGS, _SAVES_DIR, _CONFIG_DIR, _MODS.
void apply_install_defaults(RunEnvironment& environment, const GamePaths& paths);

// Debug mode only: PN_TEXTURE_DUMP, PN_TEXTURE_PACK_LOG, PN_DIAG.
void apply_debug_defaults(RunEnvironment& environment, const layout::Layout& layout);

// PLANKRUN_LOG_DIR (the run folder) and PLANKRUN_INPUT_LOG (input.txt in it).
void apply_run_folder_defaults(RunEnvironment& environment, const std::filesystem::path& run_folder);

// How the game runs: PN_VIDEO_SDL, PN_VIDEO_SHOW, PN_WINDOW_SCALE,
// PN_PACING, PN_SPIKE_CALL, PLANKRUN_PLAY_MUSIC, PLANKRUN_SESSION_SKIP_MOVIES
// (unless the start-up movies are wanted) and PN_DISABLE_CONTROLS_MENU.
void apply_game_defaults(RunEnvironment& environment, const std::filesystem::path& own_folder, bool movies);

}  // namespace plankrun::runner

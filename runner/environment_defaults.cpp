/*
 * Offers default values for the environment variables of a run, in four groups that can be applied
 * separately: install paths, debug output, the run's own folder, and game behaviour. All values go
 * through set_default on the environment object passed in, and nothing is kept here between calls.
 */
#include "runner/environment_defaults.h"

#include "runner/with_separator.h"

namespace plankrun::runner {

void apply_install_defaults(RunEnvironment& environment, const GamePaths& paths) {
  const layout::Layout& layout = paths.layout;
  // Some folders go through with_separator and others are passed as plain paths; keep the form of
  // each variable when changing its value.
  environment.set_default("PLANKRUN_GAME_DIR", with_separator(paths.game_folder));
  environment.set_default("PLANKRUN_DATA_DIR", layout.package_data().string());
  environment.set_default("PLANKRUN_PKR", paths.package.string());
  // The media folder defaults to the game folder, the same value as PLANKRUN_GAME_DIR.
  environment.set_default("PLANKRUN_MEDIA_DIR", with_separator(paths.game_folder));
  environment.set_default("PLANKRUN_FFMPEG_DIR", with_separator(paths.own_folder));
  environment.set_default("PLANKRUN_SETTINGS", layout.ini().string());
  environment.set_default("PLANKRUN_SAVES_DIR", layout.saves().string());
  environment.set_default("PLANKRUN_CONFIG_DIR", layout.config().string());
  environment.set_default("PLANKRUN_MODS", layout.mods().string());
}

void apply_debug_defaults(RunEnvironment& environment, const layout::Layout& layout) {
  environment.set_default("PN_TEXTURE_DUMP", layout.texture_dump().string());
  environment.set_default("PN_TEXTURE_PACK_LOG", "1");
  environment.set_default("PN_DIAG", "1");
}

void apply_run_folder_defaults(RunEnvironment& environment, const std::filesystem::path& run_folder) {
  environment.set_default("PLANKRUN_LOG_DIR", run_folder.string());
  // The input log lies inside the run folder, so both defaults follow the one argument.
  environment.set_default("PLANKRUN_INPUT_LOG", (run_folder / "input.txt").string());
}

void apply_game_defaults(RunEnvironment& environment, const std::filesystem::path& own_folder, bool movies) {
  environment.set_default("PN_VIDEO_SDL", with_separator(own_folder));
  environment.set_default("PN_VIDEO_SHOW", "1");
  environment.set_default("PN_WINDOW_SCALE", "auto");
  environment.set_default("PN_PACING", "realtime");
  environment.set_default("PN_SPIKE_CALL", "boot");
  environment.set_default("PLANKRUN_PLAY_MUSIC", "1");
  // Without `movies` the skip is set to "1"; with it the variable is not touched at all, so a
  // value already in the environment stays.
  if (!movies) environment.set_default("PLANKRUN_SESSION_SKIP_MOVIES", "1");
  environment.set_default("PN_DISABLE_CONTROLS_MENU", "1");
}

}  // namespace plankrun::runner

// Play: the copied settings with the Quick Start draw and the trick block,
// the game's environment, and the worker that builds the true-colour pack
// when it is due and runs the runner until the game ends.

#include <random>
#include <system_error>

#include "launcher/core/game_environment.h"
#include "launcher/core/quick_start_names.h"
#include "launcher/core/quick_start_shuffle.h"
#include "launcher/core/settings_options.h"
#include "launcher/main/app.h"
#include "launcher/main/file_tests.h"
#include "launcher/main/play_text.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/texture/true_colour/true_colour.h"
#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"
#include "shared/scores/reader.h"
#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

// An index outside the list gives an empty text instead of reading past its end.
std::string choice_name(std::span<const std::string_view> names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < names.size() ? std::string(names[static_cast<std::size_t>(index)])
                                                                      : std::string();
}

// What the worker needs, copied away from the App.
struct PlayJob {
  std::filesystem::path runner;
  std::filesystem::path game;
  std::vector<std::string> arguments;
  EnvironmentPairs environment;
  std::filesystem::path package_data;  // empty unless the true-colour pack is due
  // Set for every run; an empty package_data is what tells run_play to leave the pack alone.
  std::filesystem::path true_colour;
};

// Runs on the worker thread and works from the job and the task alone, so the interface can go on
// changing the App meanwhile. Each path through it ends with task.end.
void run_play(Task& task, const PlayJob& job) {
  // A pack that is still current is not built again. Failed textures are only logged, and the game
  // starts regardless.
  if (!job.package_data.empty() && !true_colour::is_current(job.package_data, job.true_colour)) {
    task.add("Preparing true-colour textures...");
    const true_colour::Result built = true_colour::build(job.package_data, job.true_colour);
    task.add("True-colour textures: " + std::to_string(built.written) + " written, " + std::to_string(built.failed) +
             " failed.");
  }
  if (!is_file(job.runner)) {
    // -1 makes frame_task_end show the error text itself rather than the message about an
    // unexpected stop.
    task.exit_code = -1;
    task.end(false, "The game program (plankrun) is missing from " + utf8_of(job.runner.parent_path()) +
                        ". Reinstall Bowlside2 to restore it.");
    return;
  }
  std::string error;
  task.exit_code = run_process(
      job.runner, job.arguments, job.game, job.environment, [&task](const std::string& line) { task.add(line); },
      [&task] { task.game_started.exchange(true); }, error);
  // Only exit code 0 counts as success. The error text goes along just for -1; for other codes
  // frame_task_end builds the message from the number.
  task.end(task.exit_code == 0, task.exit_code == -1 ? error : std::string());
}

}  // namespace

// Names only what was drawn. With the level and the weather shuffled, the text is the level's
// name, a comma and the weather's name; with nothing shuffled it is empty.
std::string shuffle_text(const Settings& drawn) {
  std::vector<std::string> parts;
  if (drawn.ShuffleLevel) parts.push_back(choice_name(kLevelNames, drawn.QuickLevel));
  if (drawn.ShuffleSkater) {
    std::string skater = choice_name(kSkaterNames, drawn.QuickSkater);
    // The look is added only where the skater has at least two to choose from.
    if (skater_style_count(drawn.QuickSkater) >= 2) skater += " (" + choice_name(kStyleNames, drawn.QuickLook) + ")";
    parts.push_back(skater);
  }
  if (drawn.ShuffleTimeOfDay) parts.push_back(choice_name(kTimeOfDayNames, drawn.TimeOfDay));
  if (drawn.ShuffleWeather) parts.push_back(choice_name(kWeatherNames, drawn.Weather));
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// Changes a pair that is already there and never adds one; an empty value leaves the environment
// as it is.
void replace_texture_pack(EnvironmentPairs& environment, const std::string& value) {
  if (value.empty()) return;
  for (auto& [name, pair_value] : environment)
    if (name == "PN_TEXTURE_PACK") pair_value = value;
}

// A negative mode starts the game without Quick Start; 0 and above is the Quick Start mode to
// play.
void App::start_play(std::int32_t mode) {
  // Saving comes first, so a refused save, for instance over conflicting bindings, leaves no task
  // marked as running.
  if (!save(true) || !begin_task(Task::play)) return;

  PlayJob job;
  job.runner = plankrun_exe();
  job.game = game_dir;
  job.arguments = {"--root", utf8_of(layout.root()), "--game-dir", utf8_of(game_dir)};
  if (settings.PlayMovies) job.arguments.push_back("--movies");

  // Counted before the game starts, for frame_task_end to find the new bests.
  scores_before_play = plankrun::scores::load(layout.scores()).records.size();
  new_best_badge = false;
  speed_run_choice_open = false;
  last_card_visible = false;
  last_mode = mode;

  // The draw, the mode and the console's full screen go into a copy, so they reach the game but
  // never the saved settings.
  Settings copy = settings;
  copy.QuickStart = mode >= 0;
  if (mode >= 0) {
    const std::uint32_t seed = std::random_device{}() ^ static_cast<std::uint32_t>(sdl3::ticks_ns());
    shuffle_quick_start(copy, seed);
    last_shuffle = shuffle_text(copy);
    // Set after the shuffle, so the mode asked for holds whatever was drawn.
    copy.QuickMode = mode;
  }
  if (console && copy.window_mode() != WindowMode::Fullscreen) copy.set_window_mode(WindowMode::Fullscreen);

  // The block is rebuilt for each run. It stays empty without Quick Start, without a chosen set,
  // when no set has that name or when the catalogue can't be loaded. Names are compared without
  // regard to case, and the first match is used.
  copy.QuickTricks.clear();
  if (!settings.QuickTrickSet.empty() && mode >= 0) {
    for (const TrickSet& set : trick_sets) {
      if (!equal_nocase(set.name, settings.QuickTrickSet)) continue;
      if (const TrickCatalog* tricks = tricks_catalog()) copy.QuickTricks = trick_block_hex(tricks->block(set));
      break;
    }
  }

  const int desktop_height = sdl3::desktop_size().second;
  const bool upscaled = is_file(layout.upscaled() / "stamp.txt");
  const bool true_colour_due =
      copy.TrueColour && !copy.UsePSXTextures && is_folder(layout.package_data() / "newtex");
  job.environment = launch_environment(
      copy, utf8_of(layout.screenshots()), desktop_height, utf8_of(music_root()), utf8_of(layout.scores()),
      upscaled ? utf8_of(layout.upscaled()) : std::string(), true_colour_due ? utf8_of(layout.true_colour()) : std::string(),
      utf8_of(layout.config() / "Atmosphere" / "lit_textures.txt"), utf8_of(layout.stats()));
  replace_texture_pack(job.environment, texture_pack_override);
  // Filled only when the pack is due, which is the sign run_play tests.
  if (true_colour_due) job.package_data = layout.package_data();
  job.true_colour = layout.true_colour();

  // The job moves into the worker, which then owns its paths and environment. The task stays in
  // the App, so the thread must be joined before the App goes; stop_task does that.
  start_worker([task = &task, job = std::move(job)] { run_play(*task, job); });
}

}  // namespace bowlside2

/*
 * Takes a run from resolved paths to a started child process. The order matters: the game files
 * are checked before a run folder is made, the run folder is made before run.txt is opened in it,
 * and the environment is complete before its entries go to the child. The result keeps the child,
 * the heartbeat memory and the output file together, since the caller needs them after the start.
 */
#include "runner/launch.h"

#include "platform/clock.h"
#include "runner/notes.h"
#include "runner/pad_pause_binding.h"
#include "runner/run_folder.h"
#include "runner/runner_failure.h"
#include "shared/heartbeat/heartbeat.h"

namespace plankrun::runner {

namespace {

bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<std::string> game_arguments(const layout::Layout& layout, const std::filesystem::path& own_folder) {
  return {layout.static_image().string(), (own_folder / kGameLibraryName).string(), "-",
          (layout.unpacked() / "empty.tsv").string()};
}

Launch launch_game(const GamePaths& paths, bool movies, RunEnvironment& environment, const TickSource& tick) {
  const layout::Layout& layout = paths.layout;
  Launch launch;
  RunStart& start = launch.start;
  start.layout = layout;
  start.own_folder = paths.own_folder;
  start.game_process = paths.own_folder / kGameProcessName;
  start.game_library = paths.own_folder / kGameLibraryName;
  if (!is_file(start.game_process) || !is_file(start.game_library))
    throw RunnerFailure(std::string(kGameProcessName) + " and " + kGameLibraryName + " must be in " +
                            paths.own_folder.string(),
                        kExitBadInput);

  apply_install_defaults(environment, paths);
  start.debug_mode = environment.debug_mode();
  if (start.debug_mode) apply_debug_defaults(environment, layout);

  start.start_tick_ms = tick();
  start.start_time = platform::local_time(platform::unix_time());
  // The stamp that comes back, not the one asked for, names the run from here on, in the notes as
  // well.
  start.run_stamp = create_run_folder(layout.runs(), run_stamp(start.start_time));
  if (start.debug_mode) note_run_started(layout.notes(), start.run_stamp);
  apply_run_folder_defaults(environment, start.run_folder());

  launch.heartbeat = platform::SharedMemory::create(heartbeat::heartbeat_name(platform::current_process_id()),
                                                    heartbeat::kSize);
  // The variable is set only when the memory was made, so the game is not sent to a heartbeat that
  // does not exist.
  if (launch.heartbeat.valid())
    environment.replace(heartbeat::kVariable, heartbeat::heartbeat_name(platform::current_process_id()));
  apply_game_defaults(environment, paths.own_folder, movies);
  // Done before the spawn, so that any change to the settings file is made before the game process
  // starts.
  bind_pad_pause_once(layout.ini());

  launch.run_output = platform::FileHandle::create_for_writing(start.run_folder() / "run.txt");
  platform::SpawnOptions options;
  options.program = start.game_process;
  options.arguments = game_arguments(layout, paths.own_folder);
  options.working_folder = paths.game_folder;
  options.environment = environment.entries();
  // Points into launch, which outlives the spawn call; null when run.txt could not be made, which
  // does not stop the start.
  options.output = launch.run_output.valid() ? &launch.run_output : nullptr;
  int system_error = 0;
  launch.child = platform::ChildProcess::spawn(options, &system_error);
  if (!launch.child.started())
    throw RunnerFailure("cannot start " + start.game_process.string() + " (error " + std::to_string(system_error) + ")",
                        kExitInputOutput);
  return launch;
}

}  // namespace plankrun::runner

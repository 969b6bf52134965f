// The background tasks: beginning one, the Import, Prepare and Upscale
// workers, and the runner's data preparation they share.

#include <system_error>

#include "launcher/main/app.h"
#include "launcher/main/file_tests.h"
#include "launcher/texture/setup/class_table.h"
#include "platform/threads.h"
#include "shared/process/run_process.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

// Claims the single task slot and resets it; start_worker must follow, or running stays set and no
// other task can begin. False means that a task is still running and nothing was changed.
bool App::begin_task(Task::Kind kind) {
  if (task.running) return false;
  // A worker that has ended still has to be joined before start_worker puts a new thread in its
  // place.
  if (task.thread.joinable()) task.thread.join();
  {
    std::lock_guard<std::mutex> lock(task.log_lock);
    task.log.clear();
  }
  task.kind = kind;
  task.ok = false;
  task.error.clear();
  task.exit_code = 0;
  task.finished = false;
  task.game_started = false;
  // A cancel left from an earlier import would otherwise stop the next one. start_upscale resets
  // its own progress.
  task.import_progress.cancel = false;
  task.import_progress.done = 0;
  task.import_progress.total = 0;
  task.running = true;
  return true;
}

// Expects that begin_task returned true. The body runs on the new thread and reports its end
// through the task.
void App::start_worker(std::function<void()> body) {
  try {
    task.thread = plankrun::platform::start_thread(std::move(body));
  } catch (const std::system_error& failure) {
    // No worker: the job counts as not begun.
    task.kind = Task::none;
    // Without this, begin_task would refuse every later task.
    task.running = false;
    status = std::string("The background task could not be started: ") + failure.what();
    status_error = true;
  }
}

// A folder that can't be imported also drops an earlier plan, so start_import can't run with the
// previous source. Nothing is copied yet.
void App::prepare_import(const std::filesystem::path& source) {
  ImportPlan plan = plan_import(source);
  if (!plan.error.empty()) {
    import_plan.reset();
    setup_status = plan.error;
    setup_status_error = true;
    return;
  }
  setup_status.clear();
  setup_status_error = false;
  import_plan = std::move(plan);
}

// Runs on a worker thread, for Prepare and as the second half of an import. It gets all it needs
// as arguments and leaves its failure in task.error; calling task.end is left to the caller.
bool App::run_prepare(Task& task, const std::filesystem::path& runner, const std::filesystem::path& root,
                      const std::filesystem::path& game, bool force) {
  if (!is_file(runner)) {
    task.error = "plankrun is missing from " + utf8_of(runner.parent_path());
    return false;
  }
  task.add("Unpacking the game data (first run only, about 200 MB)...");
  std::vector<std::string> arguments = {"--root", utf8_of(root), "--game-dir", utf8_of(game), "--prepare"};
  if (force) arguments.push_back("--force");
  std::string error;
  const int code = run_process(
      runner, arguments, game, {}, [&task](const std::string& line) { task.add(line); }, {}, error);
  if (code == 0) return true;
  // -1 comes with an error text from run_process. Any other code is named: 3 gives "plankrun
  // --prepare stopped with exit code 3".
  task.error = code == -1 ? error : "plankrun --prepare stopped with exit code " + std::to_string(code);
  return false;
}

// The paths are copied into the worker, so a later change of game_dir does not affect the run.
void App::start_prepare(bool force) {
  start_worker(
      [task = &task, runner = plankrun_exe(), root = layout.root(), game = game_dir, force] {
        const bool ok = run_prepare(*task, runner, root, game, force);
        task->end(ok, task->error);
      });
}

// The worker gets a copy of the plan. import_plan itself stays until frame_task_end sees a
// success, so it is still there after a failed import.
void App::start_import() {
  if (!import_plan) return;
  start_worker([task = &task, plan = *import_plan,
                                                  destination = path_from_utf8(import_destination),
                                                  runner = plankrun_exe(), root = layout.root()] {
    task->add("Copying " + std::to_string(plan.items.size()) + " files from " + utf8_of(plan.source) + " to " +
              utf8_of(destination) + "...");
    std::string error;
    // A failed copy ends the task here, so an incomplete folder is never prepared.
    if (!run_import(plan, destination, task->import_progress, error)) {
      task->end(false, error);
      return;
    }
    task->add("Copied.");
    // The copy is prepared, not the folder it came from.
    const bool ok = run_prepare(*task, runner, root, destination, false);
    task->end(ok, task->error);
  });
}

void App::start_upscale() {
  upscale_dialog = false;
  task.upscale_progress.cancel = false;
  task.upscale_progress.step = 0;
  task.upscale_progress.done = 0;
  task.upscale_progress.total = 0;
  // The same options and scale that upscale_state checks with, so the readiness shown and the work
  // done agree.
  upscale::Options options = upscale_setup::chosen_options();
  options.scale = upscale_scale;
  // The layout, options and game folder are copied for the worker; lines, progress and the result
  // go back through task.
  start_worker([task = &task, layout = layout, game = game_dir,
                                                  options = std::move(options),
                                                  runs = census_workers_for_machine()] {
    std::string error;
    const bool ok = run_upscale_task(
        layout, game, options, runs, [task](const std::string& line) { task->add(line); }, task->upscale_progress,
        error, UpscaleSteps{});
    task->end(ok, error);
  });
}

}  // namespace bowlside2

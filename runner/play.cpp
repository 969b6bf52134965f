/*
 * Carries one launch from its start to the finished logs: the watch counts from the launch's own
 * start tick with the same tick source, and the environment the launch filled in is the one handed
 * to finish_run.
 */
#include "runner/play.h"

#include "runner/launch.h"
#include "runner/run_logs.h"
#include "runner/watchdog.h"

namespace plankrun::runner {

std::uint32_t play(const PlayRequest& request, PlaySetting setting) {
  Launch launch = launch_game(request.paths, request.movies, setting.environment, setting.tick);
  const void* heartbeat = launch.heartbeat.valid() ? launch.heartbeat.data() : nullptr;
  const WatchResult watched = watch_child(launch.child, heartbeat, launch.start.run_folder(),
                                          launch.start.start_tick_ms, setting.tick, setting.timing);
  launch.run_output.close();
  // The heartbeat stays mapped until the runner is done.
  return finish_run(launch.start, RunEnd{watched.exit_code, watched.hang_reported}, setting.environment, setting.tick,
                    *setting.errors);
}

}  // namespace plankrun::runner

#pragma once
// The launcher's one background job at a time (import, prepare, play,
// upscale). The worker writes only this record: atomics, the locked log and
// the outcome, which it publishes with its final exchange of `finished`.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/import/import_plan.h"
#include "launcher/texture/job/upscale_task.h"

namespace bowlside2 {

inline constexpr std::size_t kTaskLogLimit = 4000;  // lines kept before trimming
inline constexpr std::size_t kTaskLogTrim = 1000;   // oldest lines dropped at once

struct Task {
  enum Kind : std::int32_t { none = 0, import = 1, prepare = 2, play = 3, upscale = 4 };

  Kind kind = none;  // the job last begun; written only while no job runs
  std::thread thread;

  std::mutex log_lock;
  std::vector<std::string> log;  // at most kTaskLogLimit lines

  std::atomic<bool> running{false};
  std::atomic<bool> finished{false};
  std::atomic<bool> game_started{false};  // the runner of a Play job has started

  ImportProgress import_progress;
  UpscaleProgress upscale_progress;

  // Read by the interface only after it has seen `finished`.
  bool ok = false;
  std::string error;
  std::int32_t exit_code = 0;

  // Any thread: appends a line; past kTaskLogLimit lines the oldest
  // kTaskLogTrim go.
  void add(const std::string& line);

  // Any thread: a copy of the log taken under its lock.
  std::vector<std::string> log_lines();

  // Worker: publishes the outcome, then `running` false, then `finished` true.
  void end(bool success, std::string failure = {});
};

}  // namespace bowlside2

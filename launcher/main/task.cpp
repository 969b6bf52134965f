/*
 * Appends to and copies a job's log under one lock, and publishes the job's outcome through
 * atomics.
 */
#include "launcher/main/task.h"

namespace bowlside2 {

void Task::add(const std::string& line) {
  std::lock_guard<std::mutex> lock(log_lock);
  log.push_back(line);
  // The 4001st line leaves the newest 3001.
  if (log.size() > kTaskLogLimit) log.erase(log.begin(), log.begin() + kTaskLogTrim);
}

std::vector<std::string> Task::log_lines() {
  std::lock_guard<std::mutex> lock(log_lock);
  return log;
}

void Task::end(bool success, std::string failure) {
  ok = success;
  if (!success) error = std::move(failure);
  // Changed last, so whoever sees finished also sees ok and error.
  running.exchange(false);
  finished.exchange(true);
}

}  // namespace bowlside2

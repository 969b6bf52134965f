/*
 * Stamps a line with the local time for the log file and passes it on unstamped to the sink, in
 * one locked step.
 */
#include "launcher/texture/job/job_log.h"

#include <ctime>
#include <system_error>

namespace bowlside2 {

JobLogFile::JobLogFile(const std::filesystem::path& logs, JobLog sink) : sink_(std::move(sink)) {
  std::error_code ignored;
  std::filesystem::create_directories(logs, ignored);
  file_.open(logs / "upscale.txt", std::ios::binary | std::ios::app);
}

void JobLogFile::operator()(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  file_ << stamp << ' ' << line << '\n';
  file_.flush();
  // Still under the mutex, so the sink must not log back into this object.
  if (sink_) sink_(line);
}

}  // namespace bowlside2

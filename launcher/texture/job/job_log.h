#pragma once
// The texture jobs' log file: "upscale.txt" in the logs folder, each line
// after the local time, written under a mutex so that the census workers can
// log at the same time; then the line goes on to the caller's own sink.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "launcher/texture/job/upscale_task.h"

namespace bowlside2 {

class JobLogFile {
 public:
  // Creates the logs folder and opens its "upscale.txt" for appending; a
  // log file that cannot be opened or written only loses the file's lines.
  JobLogFile(const std::filesystem::path& logs, JobLog sink);

  // Appends "%Y-%m-%d %H:%M:%S <line>", then hands the line to the sink.
  void operator()(const std::string& line);

  // This object as a log function (it must outlive the function).
  JobLog function() {
    return [this](const std::string& line) { (*this)(line); };
  }

 private:
  std::mutex mutex_;
  std::ofstream file_;
  JobLog sink_;
};

}  // namespace bowlside2

/*
 * Writes update messages to the log and to standard error. The lines of one call are joined first
 * and appended in a single call, and a log that cannot be written is reported on standard error
 * only, so the caller carries on either way.
 */
#include "launcher/update/update_log.h"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "shared/process/text_paths.h"
#include "shared/whole_file/whole_file.h"

namespace bowlside2::update {

namespace {

namespace fs = std::filesystem;

// The time as the update script stamps its lines.
std::string local_stamp() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct, not a static one shared between threads.
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  return stamp;
}

}  // namespace

void log_update_lines(const fs::path& root, const std::vector<std::string>& lines) {
  std::string text;
  const std::string stamp = local_stamp();
  for (const std::string& line : lines) {
    text += stamp + " " + line + "\n";
    std::fprintf(stderr, "Bowlside2: %s\n", line.c_str());
  }
  // Ignored because a missing folder makes the append below fail, and that is reported.
  std::error_code ignored;
  fs::create_directories(root / "Logs", ignored);
  if (!plankrun::files::append_to_file(root / "Logs/update.txt", text))
    std::fprintf(stderr, "Bowlside2: Cannot write %s.\n", utf8_of(root / "Logs/update.txt").c_str());
}

}  // namespace bowlside2::update

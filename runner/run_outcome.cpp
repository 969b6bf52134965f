/*
 * Maps the exit code and the hang report to one outcome, then words that outcome for the logs and
 * for the folder name. Both texts use the same eight hex digits, so a log line and its folder can
 * be matched. reason_line works separately, on the game's output alone.
 */
#include "runner/run_outcome.h"

#include <cstdio>

namespace plankrun::runner {

Outcome classify(std::uint32_t exit_code, bool hang_reported) {
  // A nonzero exit code wins over a reported hang.
  if (exit_code != 0) return Outcome::crash;
  return hang_reported ? Outcome::suspected_hang : Outcome::normal_quit;
}

std::string hex_exit_code(std::uint32_t exit_code) {
  char text[16];
  // For example, 3221225477 becomes C0000005.
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(exit_code));
  return text;
}

std::string outcome_text(Outcome outcome, std::uint32_t exit_code) {
  switch (outcome) {
    case Outcome::crash:
      return "CRASH / abnormal stop, exit code 0x" + hex_exit_code(exit_code);
    case Outcome::suspected_hang:
      return "HANG SUSPECTED (no frame for 60 s; see watchdog.txt, hang.dmp), then quit with exit code 0";
    case Outcome::normal_quit:
      break;
  }
  return "NORMAL QUIT (exit code 0, not a crash)";
}

std::string folder_suffix(Outcome outcome, std::uint32_t exit_code) {
  switch (outcome) {
    case Outcome::crash:
      return "_CRASH-" + hex_exit_code(exit_code);
    case Outcome::suspected_hang:
      return "_HANG-SUSPECTED-then-quit";
    case Outcome::normal_quit:
      break;
  }
  return "_NORMAL-QUIT";
}

std::string reason_line(std::string_view output) {
  std::string reason;
  while (!output.empty()) {
    const std::size_t feed = output.find('\n');
    std::string_view line = output.substr(0, feed);
    // Without a final line feed the rest is the last line, and removing all of it ends the loop.
    output.remove_prefix(feed == std::string_view::npos ? output.size() : feed + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.find("FATAL") != std::string_view::npos || line.starts_with("CRASH ") || line.starts_with("HANG:"))
      return std::string(line);
    // Overwritten by each later candidate, so the last one stays unless a stronger line returns
    // first.
    if (!line.empty() && line.find("log format") == std::string_view::npos) reason = line;
  }
  return reason;
}

}  // namespace plankrun::runner

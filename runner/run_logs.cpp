/*
 * Closes a run by turning its run.txt and exit code into an outcome, a renamed folder and the log
 * files. finish_run depends on its order: the reason is read under the old folder name, the folder
 * is renamed, and everything after that uses the new path. The same start time, outcome words and
 * folder name go into the different logs, so their entries can be matched. Pruning comes after the
 * files are written.
 */
#include "runner/run_logs.h"

#include <fstream>
#include <sstream>

#include "runner/build_report.h"
#include "shared/whole_file/whole_file.h"
#include "runner/notes.h"
#include "runner/run_folder.h"
#include "runner/run_outcome.h"

namespace plankrun::runner {

namespace {

constexpr std::size_t kSessionReasonBytes = 300;
constexpr std::size_t kMessageReasonBytes = 400;

std::string read_whole(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty string, which leads to an empty reason and not to
  // a failure.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The crashes.txt block: a header line, the game's output without the
// unreadable log lines, one empty line.
std::string crash_block(const std::string& start_time, std::uint32_t exit_code, const std::string& folder_name,
                        const std::string& output) {
  // The exit code is decimal here but hexadecimal in the folder name: 192 appears beside a folder
  // ending in "_CRASH-000000C0".
  std::string block = "==== " + start_time + "  exit code " + std::to_string(exit_code) + "  folder runs/" +
                      folder_name + " ====\n";
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.find("(log format at") == std::string::npos) block += line + "\n";
  return block + "\n";
}

std::string crash_message(std::uint32_t exit_code, const std::string& reason, const std::filesystem::path& run_txt,
                          const std::filesystem::path& sessions) {
  return "Bowlside2 stopped (exit code " + std::to_string(exit_code) + ").\n\n" +
         reason.substr(0, kMessageReasonBytes) + "\n\nThe full output is in:\n" + run_txt.string() +
         "\n\nEvery run is listed in:\n" + sessions.string();
}

}  // namespace

std::string sessions_line(const std::string& start_time, const std::string& outcome,
                          unsigned long long played_seconds, const std::string& folder_name,
                          const std::string& build_stamp, const std::string& reason_field) {
  // With the reason last, a " | " inside that text cannot shift the fields before it.
  return start_time + " | " + outcome + " | played " + std::to_string(played_seconds) + "s | folder runs/" +
         folder_name + " | build " + build_stamp + " | " + reason_field;
}

std::uint32_t finish_run(const RunStart& start, const RunEnd& end, const RunEnvironment& environment,
                         const TickSource& tick, std::ostream& errors) {
  const layout::Layout& layout = start.layout;
  // Must come before the rename, since run_folder() builds the path from the bare stamp.
  const std::string reason = reason_line(read_whole(start.run_folder() / "run.txt"));

  const std::string start_time = start_time_text(start.start_time);
  const Outcome outcome = classify(end.exit_code, end.hang_reported);
  const bool crashed = outcome == Outcome::crash;

  const std::filesystem::path folder =
      rename_run_folder(layout.runs(), start.run_stamp, folder_suffix(outcome, end.exit_code));
  // Taken from the folder actually in use, so the logs name the unsuffixed folder when the rename
  // did not happen.
  const std::string folder_name = folder.filename().string();

  const BuildReport build = build_report(start.own_folder, start.game_process, start.game_library, environment.entries());
  files::write_whole_file(folder / "build.txt", build.text);
  // Whole seconds, rounded down: 12999 ms gives 12.
  const unsigned long long played = (tick() - start.start_tick_ms) / 1000u;

  const std::string outcome_words = outcome_text(outcome, end.exit_code);
  // The cut counts bytes, not characters. A suspected hang also gets "no error" here, because only
  // a nonzero exit code counts as a crash.
  const std::string line = sessions_line(start_time, outcome_words, played, folder_name, build.stamp,
                                         crashed ? reason.substr(0, kSessionReasonBytes) : "no error");
  if (start.debug_mode) files::append_to_file(layout.notes(), run_ended_note(start.run_stamp, outcome_words, played, folder_name));
  files::write_whole_file(folder / "result.txt", line + "\n");
  // Debug mode adds a line for each run; otherwise the file is written anew with this run's line.
  if (start.debug_mode) files::append_to_file(layout.sessions(), line + "\n");
  else files::write_atomically(layout.sessions(), line + "\n");  // never half a line where the launcher reads
  if (start.debug_mode && crashed)
    files::append_to_file(layout.crashes(), crash_block(start_time, end.exit_code, folder_name, read_whole(folder / "run.txt")));

  // Needs the renamed folder, because the kind is read from the name. With a normal count of 0,
  // the folder of a normal run that has just ended is deleted too, including its result.txt.
  prune_run_folders(layout.runs(), keep_counts(start.debug_mode, environment.get("PLANKRUN_KEEP_LOGS")));

  if (crashed)
    errors << "plankrun: " << crash_message(end.exit_code, reason, folder / "run.txt", layout.sessions()) << "\n"
           << std::flush;
  return end.exit_code;
}

}  // namespace plankrun::runner

#pragma once
// The run folders under Logs/runs: one per run, named by the run's start
// time, renamed for the outcome when the run has ended, and pruned so that
// only the newest few stay.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/local_time.h"

namespace plankrun::runner {

// The run stamp, "%04d-%02d-%02d_%02d-%02d-%02d", for example 2025-03-07_21-04-55.
std::string run_stamp(const platform::LocalTime& start);

// The start time text, "%04d-%02d-%02d %02d:%02d:%02d", for example 2025-03-07 21:04:55.
std::string start_time_text(const platform::LocalTime& start);

// Creates `runs`/<stamp> with any missing parents and gives back the stamp
// the run goes by. When another run of the same second already has a folder
// there (under the bare stamp or renamed for its outcome), the stamp gets
// "~2", "~3" ... so that the two runs never share a folder; those names sort
// after the first run's. A folder that cannot be created is ignored: the
// stamp is then the one the folder would have had.
std::string create_run_folder(const std::filesystem::path& runs, const std::string& stamp);

// Renames `runs`/<stamp> to `runs`/<stamp><suffix> and gives back the final
// folder: the renamed one, or the unrenamed one when the rename failed or
// the new name is taken.
std::filesystem::path rename_run_folder(const std::filesystem::path& runs, const std::string& stamp,
                                        const std::string& suffix);

// How many folders of each kind pruning keeps.
struct KeepCounts {
  std::size_t normal = 2;  // names containing "_NORMAL-QUIT"
  std::size_t other = 3;   // every other entry
};

// Outside debug mode 2 and 3; in debug mode 100 (0 when PLANKRUN_KEEP_LOGS
// is exactly "0") and 200.
KeepCounts keep_counts(bool debug_mode, const std::optional<std::string>& keep_logs);

// Deletes all but the newest entries of each kind of `runs` (files and
// folders alike, oldest first by name, with everything inside them).
// Errors, a missing folder among them, are ignored.
void prune_run_folders(const std::filesystem::path& runs, KeepCounts keep);

}  // namespace plankrun::runner

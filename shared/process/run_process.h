#pragma once
// Starting other programs from the launcher and waiting for them: with their
// output streamed line by line (`run_process`), or with their output in a log
// file and a private environment (`run_isolated`). Both block the calling
// thread until the child ends; both may run on several threads at once.
//
// Arguments reach the child exactly as given (one argument each, no quoting
// or splitting on the way). Exit codes are the child's exit status, or 128
// plus the signal number when a signal ended it.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shared/process/launcher_environment.h"

namespace bowlside2 {

using LineCallback = std::function<void(const std::string& line)>;
using StartCallback = std::function<void()>;
using KeepRunning = std::function<bool()>;

// The exit code `run_isolated` gives a child it stopped because the
// keep-running callback said so.
inline constexpr int kStoppedExitCode = 0xDEAD;

// Sets the pairs in the launcher's environment for good (an empty value
// removes the variable), then runs the program in `working_folder` with that
// environment, standard input from the null device and standard output and
// standard error joined into one pipe. `on_start` runs once when the child
// has started; `on_line` gets every output line in order, without its line
// feed and one carriage return before it; a last piece without a line feed
// comes unchanged. Returns the exit code, or -1 with `error` set to "cannot
// create a pipe (error N)" or "cannot start <program> (error N)"; `error` is
// not touched otherwise.
int run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_folder, const EnvironmentPairs& environment,
                const LineCallback& on_line, const StartCallback& on_start, std::string& error);

// The same, except that while the child runs `keep_running` is asked at least
// every 500 ms; when it answers false the child is asked to end, stopped
// outright when it has not ended 2 s later, and the result is
// `kStoppedExitCode`.
int run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_folder, const EnvironmentPairs& environment,
                const LineCallback& on_line, const StartCallback& on_start, const KeepRunning& keep_running,
                std::string& error);

// Runs the program in `working_folder` with a private environment: the
// launcher's own without any variable whose name begins "PN_" or
// "PLANKRUN_" in any letter case, plus the given pairs that have a value,
// sorted ignoring ASCII case. Standard output and standard error go to
// `log_file` (created or truncated; when it cannot be, they are dropped),
// standard input is the null device. Every 500 ms while the child runs
// `keep_running` is asked; when it answers false the child is stopped, waited
// for up to 10 s, and the result is `kStoppedExitCode`. Returns the exit code,
// or -1 with `error` = "cannot start <program> (error N)".
int run_isolated(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& working_folder, const EnvironmentPairs& environment,
                 const std::filesystem::path& log_file, const KeepRunning& keep_running, std::string& error);

// The private environment block of `run_isolated`, for the launcher's
// environment `inherited` and the caller's `pairs`.
std::vector<std::string> isolated_environment(const EnvironmentPairs& inherited, const EnvironmentPairs& pairs);

}  // namespace bowlside2

#pragma once
// The processes below a process, as /proc lists them: which are its
// children, and how much processor time a whole tree has used. For the
// end-to-end tests' limits, which stop a hang and not a slow machine. And the
// processes at work in a folder, for what a test leaves running.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace plankrun::testing {

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent);

// The processor time `root` and every process below it have used, with the
// children they have waited for, in clock ticks.
long long tree_ticks(pid_t root);

// The processes whose working folder is `folder` or one below it, whoever
// their parent is now.
std::vector<pid_t> processes_working_in(const std::filesystem::path& folder);

}  // namespace plankrun::testing

#pragma once
// The processes below a process, as /proc lists them: which are its
// children, and how much processor time a whole tree has used. For the
// end-to-end tests' limits, which stop a hang and not a slow machine.

#include <sys/types.h>

#include <vector>

namespace plankrun::testing {

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent);

// The processor time `root` and every process below it have used, with the
// children they have waited for, in clock ticks.
long long tree_ticks(pid_t root);

}  // namespace plankrun::testing

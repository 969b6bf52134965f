#pragma once
// This process's memory figures for the diagnostics: its private memory (what
// only it holds, in memory or swapped out) and the peak of its working set.

#include <string_view>

namespace plankrun::platform {

struct ProcessMemory {
  double private_mb = 0.0;  // resident anonymous memory plus swap
  double peak_mb = 0.0;     // the largest resident set so far
};

// Reads the figures of this process; both 0 when the system does not tell.
ProcessMemory process_memory();

// The figures of a process status text ("Name:\tvalue kB" lines): private =
// RssAnon + VmSwap, peak = VmHWM. A missing or malformed line counts 0.
ProcessMemory parse_process_status(std::string_view text);

}  // namespace plankrun::platform

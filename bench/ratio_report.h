#pragma once
// The console report of a benchmark program, followed by each benchmark's
// time as a ratio to its group's baseline. A benchmark's group is its name up
// to the first "/"; the baseline of a group is the benchmark named
// "<group>/baseline..." (for example "call/baseline: indirect call" is the
// baseline of "call/by address: pn_standalone_call"). With repetitions
// (--benchmark_repetitions, best with --benchmark_enable_random_interleaving
// on a loaded machine) each ratio is of the medians of the runs.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace plankrun::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  struct Measured {
    std::string name;
    double seconds_per_iteration;
  };
  std::vector<Measured> measured_;
};

}  // namespace plankrun::bench

#include "bench/ratio_report.h"

#include <cstdio>
#include <map>
#include <string_view>

namespace plankrun::bench {

namespace {

std::string_view group_of(std::string_view name) { return name.substr(0, name.find('/')); }

bool is_baseline(std::string_view name) {
  const std::size_t slash = name.find('/');
  return slash != std::string_view::npos && name.substr(slash + 1).starts_with("baseline");
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // Only the plain runs: repetitions' aggregates and failed runs are left out.
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
    // Wall time, so that work done in the kernel (file copies) counts too.
    measured_.push_back({run.benchmark_name(), run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit)});
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::map<std::string_view, double> baselines;
  for (const Measured& m : measured_) {
    if (is_baseline(m.name)) baselines.emplace(group_of(m.name), m.seconds_per_iteration);
  }
  std::printf("\n%-60s %10s\n", "ratio to the group's baseline", "ratio");
  for (const Measured& m : measured_) {
    if (is_baseline(m.name)) continue;
    const auto baseline = baselines.find(group_of(m.name));
    if (baseline == baselines.end() || baseline->second <= 0) {
      std::printf("%-60s %10s\n", m.name.c_str(), "no baseline");
    } else {
      std::printf("%-60s %9.2fx\n", m.name.c_str(), m.seconds_per_iteration / baseline->second);
    }
  }
  std::fflush(stdout);
}

}  // namespace plankrun::bench

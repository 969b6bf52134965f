#include "bench/ratio_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

namespace plankrun::bench {

namespace {

std::string_view group_of(std::string_view name) { return name.substr(0, name.find('/')); }

// The middle time of a benchmark's runs (the mean of the middle two of an
// even count): a run slowed by the rest of the machine moves it least.
double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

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
  // Each benchmark's runs (several with repetitions), in the order the
  // benchmarks first ran.
  std::vector<std::string> order;
  std::map<std::string, std::vector<double>> runs;
  for (const Measured& m : measured_) {
    const auto [found, added] = runs.try_emplace(m.name);
    if (added) order.push_back(m.name);
    found->second.push_back(m.seconds_per_iteration);
  }
  std::map<std::string_view, double> baselines;
  for (const std::string& name : order) {
    if (is_baseline(name)) baselines.emplace(group_of(name), median(runs[name]));
  }
  std::printf("\n%-60s %10s\n", "ratio to the group's baseline", "ratio");
  for (const std::string& name : order) {
    if (is_baseline(name)) continue;
    const auto baseline = baselines.find(group_of(name));
    if (baseline == baselines.end() || baseline->second <= 0) {
      std::printf("%-60s %10s\n", name.c_str(), "no baseline");
    } else {
      std::printf("%-60s %9.2fx\n", name.c_str(), median(runs[name]) / baseline->second);
    }
  }
  std::fflush(stdout);
}

}  // namespace plankrun::bench

#pragma once
// The launcher's process environment as its children see it. The launcher
// starts programs from several threads at once, so it never changes the
// system's own environment: it keeps this copy under a mutex, seeded from the
// system's environment on first use, and hands it to every child it starts.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace bowlside2 {

// Ordered (name, value) pairs handed to the process helpers.
using EnvironmentPairs = std::vector<std::pair<std::string, std::string>>;

class LauncherEnvironment {
 public:
  // The one environment of this process, seeded from the system's on first use.
  static LauncherEnvironment& instance();

  explicit LauncherEnvironment(const EnvironmentPairs& seed);

  // Applies the pairs in list order: a non-empty value sets the variable, an
  // empty value removes it.
  void apply(const EnvironmentPairs& pairs);

  // The whole environment as (name, value) pairs, in name order.
  EnvironmentPairs pairs() const;

  // The whole environment as "NAME=value" entries, in name order.
  std::vector<std::string> block() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::string> variables_;
};

}  // namespace bowlside2

#include "shared/process/launcher_environment.h"

#include "platform/environment.h"

namespace bowlside2 {

LauncherEnvironment& LauncherEnvironment::instance() {
  static LauncherEnvironment environment(plankrun::platform::environment());
  return environment;
}

LauncherEnvironment::LauncherEnvironment(const EnvironmentPairs& seed) {
  for (const auto& [name, value] : seed) variables_.emplace(name, value);
}

void LauncherEnvironment::apply(const EnvironmentPairs& pairs) {
  std::lock_guard lock(mutex_);
  for (const auto& [name, value] : pairs) {
    if (name.empty() || name.find('=') != std::string::npos) continue;  // no valid variable
    if (value.empty()) variables_.erase(name);
    else variables_[name] = value;
  }
}

EnvironmentPairs LauncherEnvironment::pairs() const {
  std::lock_guard lock(mutex_);
  return EnvironmentPairs(variables_.begin(), variables_.end());
}

std::vector<std::string> LauncherEnvironment::block() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> entries;
  entries.reserve(variables_.size());
  for (const auto& [name, value] : variables_) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace bowlside2

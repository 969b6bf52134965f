/*
 * Keeps the variables as an ordered list of pairs and searches it from the front. The other
 * queries and set_default go through get, so they agree on the first pair with a name, and replace
 * changes that same pair. New names go to the end, which leaves the inherited order intact in what
 * entries returns.
 */
#include "runner/run_environment.h"

#include <algorithm>

#include "platform/environment.h"

namespace plankrun::runner {

RunEnvironment::RunEnvironment(std::vector<std::pair<std::string, std::string>> variables)
    : variables_(std::move(variables)) {}

RunEnvironment RunEnvironment::of_this_process() { return RunEnvironment(platform::environment()); }

bool RunEnvironment::defined(const std::string& name) const { return get(name).has_value(); }

std::optional<std::string> RunEnvironment::get(const std::string& name) const {
  const auto found = std::find_if(variables_.begin(), variables_.end(), [&](const auto& v) { return v.first == name; });
  if (found == variables_.end()) return std::nullopt;
  return found->second;
}

void RunEnvironment::set_default(const std::string& name, const std::string& value) {
  // An inherited variable with an empty value counts as defined, so the default does not overwrite
  // it.
  if (!defined(name)) variables_.emplace_back(name, value);
}

void RunEnvironment::replace(const std::string& name, const std::string& value) {
  for (auto& variable : variables_) {
    if (variable.first == name) {
      variable.second = value;
      return;
    }
  }
  variables_.emplace_back(name, value);
}

bool RunEnvironment::debug_mode() const {
  const std::optional<std::string> value = get("PLANKRUN_DEBUG");
  // Only the exact text "0" switches it off; "00" or "false" leaves it on.
  return value && !value->empty() && *value != "0";
}

std::vector<std::string> RunEnvironment::entries() const {
  std::vector<std::string> entries;
  entries.reserve(variables_.size());
  for (const auto& [name, value] : variables_) entries.push_back(name + "=" + value);
  return entries;
}

}  // namespace plankrun::runner

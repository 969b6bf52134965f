#pragma once
// The environment the runner hands to the game process: the runner's own,
// as it was started, plus the defaults it fills in. Kept as a value instead
// of changing the process's environment, so that what the child gets, what
// build.txt lists and what a test sees are one and the same.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plankrun::runner {

class RunEnvironment {
 public:
  RunEnvironment() = default;
  // From (name, value) pairs in the system's order.
  explicit RunEnvironment(std::vector<std::pair<std::string, std::string>> variables);

  // The runner's own environment.
  static RunEnvironment of_this_process();

  // True when the variable is defined, even with an empty value.
  bool defined(const std::string& name) const;
  std::optional<std::string> get(const std::string& name) const;

  // Sets the variable only when it is not defined.
  void set_default(const std::string& name, const std::string& value);
  // Sets the variable, replacing any value.
  void replace(const std::string& name, const std::string& value);

  // Debug mode: PLANKRUN_DEBUG is defined, not empty and not exactly "0".
  bool debug_mode() const;

  // "NAME=value" entries: the inherited ones in their order, then the added ones.
  std::vector<std::string> entries() const;

 private:
  std::vector<std::pair<std::string, std::string>> variables_;
};

}  // namespace plankrun::runner

#pragma once
// The environment a test's game process, runner or launcher starts with:
// only the run variables (PN_ and PLANKRUN_) the test sets itself reach it. A
// stray one left in the test's own environment (a poke, a scenario, a
// lenient resolver) would change the run unseen, so every other one is
// removed; PN_CALL_AUDIT stays, since the test command sets it for every
// test and the game processes they start. The display, paths and library
// variables are not run variables and pass as they are.

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace plankrun::testing {

// Whether a variable steers the game process or its runner.
inline bool is_run_variable(std::string_view name) {
  return name.starts_with("PN_") || name.starts_with("PLANKRUN_");
}

// The run variables of the test's own environment that a child of it must
// not inherit, PN_CALL_AUDIT left out.
inline std::vector<std::string> stray_run_variables() {
  std::vector<std::string> names;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq == nullptr) continue;
    std::string name(*e, static_cast<std::size_t>(eq - *e));
    if (is_run_variable(name) && name != "PN_CALL_AUDIT") names.push_back(std::move(name));
  }
  return names;
}

// A child's changes to the test's environment (a value sets, nothing
// removes): every run variable of the test's own environment that `env`
// does not name is removed.
inline void remove_stray_run_variables(std::map<std::string, std::optional<std::string>>& env) {
  for (const std::string& name : stray_run_variables()) env.try_emplace(name, std::nullopt);
}

// For a road whose children inherit the test's own environment as it is
// (the launcher's Play passes its environment on): removes the run
// variables from it. Called before the test sets its own.
inline void unset_stray_run_variables() {
  for (const std::string& name : stray_run_variables()) unsetenv(name.c_str());
}

}  // namespace plankrun::testing

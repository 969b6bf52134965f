#pragma once
// A table of environment variables standing in for the process environment
// of the game options and the soundtrack.

#include <map>
#include <optional>
#include <string>

#include "kitdll/options/option_environment.h"

namespace plankrun::testing {

using Variables = std::map<std::string, std::string>;

inline kitdll::Environment table_environment(Variables variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

}  // namespace plankrun::testing

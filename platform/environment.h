#pragma once
// Process environment access.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plankrun::platform {

// The variable's value, or nothing when it is not set.
std::optional<std::string> get_env(const std::string& name);

// The variable's value, or `fallback` when it is not set.
std::string get_env_or(const std::string& name, const std::string& fallback);

// The whole environment of this process, as (name, value) pairs in the
// system's order.
std::vector<std::pair<std::string, std::string>> environment();

// Sets a variable of this process. Only for the start of a program, before any
// thread is started.
void set_env(const std::string& name, const std::string& value);

}  // namespace plankrun::platform

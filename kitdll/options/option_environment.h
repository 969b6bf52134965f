#pragma once
// How the game options read the environment: through a lookup, so that the
// readers run over the process environment in the game and over tables in
// tests; and the three parse rules every option value follows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace plankrun::kitdll {

// The value of a variable, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// The game process's own environment.
Environment process_environment();

// A switch is on when the variable is set, not empty and not exactly "0"
// (so "00" is on).
bool switch_on(const std::optional<std::string>& value);

// A tri-state: -1 (the game's own setting) when unset or empty, 0 for exactly
// "0", 1 for anything else.
std::int32_t tri_state(const std::optional<std::string>& value);

// A volume level: -1 when unset or empty, else the decimal number at its
// start (0 when none) kept to 0..10.
std::int32_t volume_level(const std::optional<std::string>& value);

// Set and not empty.
bool given(const std::optional<std::string>& value);

// The decimal number at the start of the text (leading white space and a sign
// allowed), 0 when there is none; out-of-range numbers saturate.
long leading_number(const std::string& text);

// Writes one log line to standard output (or to standard error) and flushes it.
void log_line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_error_line(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plankrun::kitdll

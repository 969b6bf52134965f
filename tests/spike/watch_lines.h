#pragma once
// Reading the game process's watched words back from its output: each
// change of a word PN_WATCH_WORDS names is a line "watch poll N: <address>
// <old> -> <new>" at the controller poll it was seen.

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace plankrun::testing {

// The word's values by the poll each was taken at.
inline std::map<std::uint32_t, std::uint32_t> watch_values(const std::string& output, std::uint32_t address) {
  std::map<std::uint32_t, std::uint32_t> values;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    unsigned poll = 0, at = 0, old_value = 0, new_value = 0;
    if (std::sscanf(line.c_str(), "watch poll %u: %x %x -> %x", &poll, &at, &old_value, &new_value) == 4 &&
        at == address) {
      values[poll] = new_value;
    }
  }
  return values;
}

// The value the word held at `poll` (its last change at or before it; 0 before any).
inline std::uint32_t watch_value_at(const std::map<std::uint32_t, std::uint32_t>& values, std::uint32_t poll) {
  auto it = values.upper_bound(poll);
  return it == values.begin() ? 0 : std::prev(it)->second;
}

// The first poll after the start at which the word took `value`; 0 when it never did.
inline std::uint32_t watch_first_poll(const std::map<std::uint32_t, std::uint32_t>& values, std::uint32_t value) {
  for (const auto& [poll, v] : values) {
    if (v == value && poll > 0) return poll;
  }
  return 0;
}

}  // namespace plankrun::testing

#pragma once
// The watched guest words of a game run, read back from its output: the
// session's watch lines ("watch poll N: <address> <old> -> <new>") give each
// word's changes poll by poll.

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace plankrun::testing {

// One word's values by the poll at which each was seen.
using WordChanges = std::map<std::uint32_t, std::uint32_t>;

// Every watched word's changes, by address.
inline std::map<std::uint32_t, WordChanges> watch_changes(const std::string& output) {
  std::map<std::uint32_t, WordChanges> words;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    unsigned poll = 0, at = 0, old_value = 0, new_value = 0;
    if (std::sscanf(line.c_str(), "watch poll %u: %x %x -> %x", &poll, &at, &old_value, &new_value) == 4) {
      words[at][poll] = new_value;
    }
  }
  return words;
}

// The changes of the word at `address` (none when it was not watched).
inline WordChanges watched(const std::string& output, std::uint32_t address) {
  auto words = watch_changes(output);
  const auto word = words.find(address);
  return word == words.end() ? WordChanges{} : std::move(word->second);
}

// The words of `words` of which the output shows no change: a word the run
// did not watch, or one that never left 0 (value_at reads 0 for either).
inline std::vector<std::uint32_t> never_logged(const std::string& output, const std::vector<std::uint32_t>& words) {
  const auto changes = watch_changes(output);
  std::vector<std::uint32_t> silent;
  for (const std::uint32_t word : words) {
    if (!changes.contains(word)) silent.push_back(word);
  }
  return silent;
}

// The value the word held at `poll`: its last change at or before it, 0
// before any.
inline std::uint32_t value_at(const WordChanges& values, std::uint32_t poll) {
  const auto it = values.upper_bound(poll);
  return it == values.begin() ? 0 : std::prev(it)->second;
}

// The first poll after `after` at which the word changed to `value`, or 0.
inline std::uint32_t first_poll_of(const WordChanges& values, std::uint32_t value, std::uint32_t after = 0) {
  for (const auto& [poll, v] : values) {
    if (poll > after && v == value) return poll;
  }
  return 0;
}

}  // namespace plankrun::testing

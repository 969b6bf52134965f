#pragma once
// The expected-results list: pairs of a Kit hook name and the result the
// retail function gave, checked by calling each named entry.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "spike/game_library.h"

namespace plankrun::spike {

struct ExpectedResult {
  std::string name;
  std::uint32_t value = 0;
};

// The pairs of the list at `path`, up to the first pair that cannot be read
// whole; none when the file is missing or unreadable.
std::vector<ExpectedResult> read_expected_results(const std::string& path);
// The same from a stream.
std::vector<ExpectedResult> read_expected_results(std::istream& in);

// A hexadecimal value with an optional leading "0x", read up to the first
// other character; 0 without digits. Only the low 32 bits are kept.
std::uint32_t parse_expected_value(std::string_view token);

struct CheckCounts {
  unsigned checked = 0;
  unsigned mismatched = 0;
  unsigned missing = 0;
  unsigned equal_in_al = 0;  // a bool result that matches the low byte only
};

// Calls each named entry and prints its line, then the RESULT line.
CheckCounts check_expected_results(const GameLibrary& library, const std::vector<ExpectedResult>& expected);

}  // namespace plankrun::spike

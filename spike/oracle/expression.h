#pragma once
// Expressions of test scripts: numbers, names, guest words in brackets, and
// decimal or hexadecimal offsets; arithmetic wraps modulo 2^32.

#include <cstdint>
#include <optional>
#include <string_view>

#include "spike/oracle/script_state.h"

namespace plankrun::spike::oracle {

// The value of the whole token, or nothing with the state's error set.
std::optional<std::uint32_t> evaluate(ScriptState& state, std::string_view token);

// A plain number, "0x"/"0X" followed by hexadecimal digits or decimal digits,
// using the whole text and fitting 32 bits.
std::optional<std::uint32_t> parse_number(std::string_view text);

}  // namespace plankrun::spike::oracle

#pragma once
// The commands of test scripts.

#include <string_view>
#include <vector>

#include "spike/oracle/script_state.h"

namespace plankrun::spike::oracle {

using Tokens = std::vector<std::string_view>;

// Runs one line's command (tokens[0]); false with the state's error set when
// it failed.
bool run_command(ScriptState& state, const Tokens& tokens);

}  // namespace plankrun::spike::oracle

/*
 * Takes a script from a path or from memory, runs it line by line and writes the resulting text to
 * the output path. pn_oracle_run rejects null arguments and supplies the process arena, run_script
 * reads the file, and run_script_text creates the ScriptState, feeds it the lines through
 * run_lines and closes the text with an end or error line. The first failing line stops the run,
 * and its number becomes the return value.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>

#include "spike/oracle/commands.h"
#include "spike/oracle/oracle.h"
#include "spike/oracle/script_state.h"
#include "spike/process_arena.h"

namespace plankrun::spike::oracle {

namespace {

constexpr std::size_t kMaxTokens = 24;

std::optional<std::string> read_whole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Splits a line at blanks, tabs and carriage returns; "#" ends the line's
// tokens, also inside a token. False when there are more than kMaxTokens.
bool split(std::string_view line, Tokens& tokens) {
  tokens.clear();
  std::size_t pos = 0;
  while (pos < line.size()) {
    const char c = line[pos];
    if (c == '#') break;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r' && line[pos] != '#') ++pos;
    // The test precedes the push, so 24 tokens, command name included, are accepted and a 25th
    // fails the line.
    if (tokens.size() == kMaxTokens) return false;
    tokens.push_back(line.substr(start, pos - start));
  }
  return true;
}

std::uint32_t run_lines(ScriptState& state, std::string_view script) {
  Tokens tokens;
  std::uint32_t number = 0;
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    // Blank and comment lines are counted too, so the number matches the script text; counting
    // from 1 leaves 0 free for success.
    ++number;
    const std::string_view line = script.substr(start, end - start);
    start = end + 1;
    if (!split(line, tokens)) {
      state.fail("too many arguments");
      return number;
    }
    if (tokens.empty()) continue;
    if (!run_command(state, tokens)) return number;
  }
  return 0;
}

}  // namespace

std::uint32_t run_script(const char* script_path, const char* output_path, const PnOracleBackend& backend,
                         GuestArena& arena) {
  std::optional<std::string> script;
  try {
    script = read_whole(script_path);
  } catch (const std::bad_alloc&) {
    return kRunFailed;
  }
  if (!script) return kRunFailed;
  return run_script_text(*script, output_path, backend, arena);
}

std::uint32_t run_script_text(std::string_view script, const char* output_path, const PnOracleBackend& backend,
                              GuestArena& arena) {
  std::unique_ptr<ScriptState> state;
  try {
    state = std::make_unique<ScriptState>(backend, arena, output_path);
  } catch (const std::bad_alloc&) {
    return kRunFailed;
  }

  const std::uint32_t result = run_lines(*state, script);
  if (result == 0) {
    state->emit("end\n");
  } else {
    char head[32];
    std::snprintf(head, sizeof head, "error line %04x: ", result);
    state->emit(head + state->error() + "\n");
  }
  // Reached after a failing line too, so the output can keep what earlier lines wrote, followed by
  // the error.
  state->write_output();
  return result;
}

}  // namespace plankrun::spike::oracle

extern "C" std::uint32_t pn_oracle_run(const char* script_path, const char* output_path,
                                       const PnOracleBackend* backend) {
  if (script_path == nullptr || output_path == nullptr || backend == nullptr) {
    return plankrun::spike::oracle::kRunFailed;
  }
  return plankrun::spike::oracle::run_script(script_path, output_path, *backend,
                                             plankrun::spike::process_arena());
}

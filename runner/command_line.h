#pragma once
// The runner's command line:
//   plankrun [--root INSTALL] [--game-dir DIR] [--prepare] [--force] [--movies]

#include <span>
#include <string>

namespace plankrun::runner {

struct CommandLine {
  std::string root;      // empty when absent
  std::string game_dir;  // empty when absent
  bool prepare = false;  // prepare only, then end with the ready line
  bool force = false;    // redo the static image and the unpack
  bool movies = false;   // let the start-up movies play
};

enum class CommandLineAction {
  kRun,    // go on with `line`
  kHelp,   // print the usage text, exit code 0
  kUsage,  // print the usage text, exit code 64
};

struct ParsedCommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  CommandLine line;
};

// Takes the arguments after the program name. An option counts only when the
// whole argument equals it, letter case included; the first argument that is
// not accepted ends the parse.
ParsedCommandLine parse_command_line(std::span<const std::string> args);

// The six lines of the usage text, without a final line end.
std::string usage_text();

}  // namespace plankrun::runner

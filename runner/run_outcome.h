#pragma once
// How an ended run is classified and what its output says about why it
// stopped.

#include <cstdint>
#include <string>
#include <string_view>

namespace plankrun::runner {

enum class Outcome {
  crash,           // the exit code is not 0
  suspected_hang,  // exit code 0 after a hang was reported
  normal_quit,     // exit code 0, no hang reported
};

Outcome classify(std::uint32_t exit_code, bool hang_reported);

// The exit code as eight upper-case hexadecimal digits, for example 000000C0.
std::string hex_exit_code(std::uint32_t exit_code);

// "CRASH / abnormal stop, exit code 0x<hex>", the hang text or the normal-quit text.
std::string outcome_text(Outcome outcome, std::uint32_t exit_code);

// "_CRASH-<hex>", "_HANG-SUSPECTED-then-quit" or "_NORMAL-QUIT".
std::string folder_suffix(Outcome outcome, std::uint32_t exit_code);

// The line of the game's output that best tells why it stopped: the first
// line that contains "FATAL", begins with "CRASH " or begins with "HANG:";
// else the last line that is not empty and does not contain "log format".
// Lines end at line feeds (one carriage return before it is dropped). Empty
// when no line qualifies.
std::string reason_line(std::string_view output);

}  // namespace plankrun::runner

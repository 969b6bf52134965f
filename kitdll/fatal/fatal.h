#pragma once
// The one way the game library stops after a native has failed: a native that
// has started cannot hand its work back to retail code, so the whole process
// ends with the fatal report and exit code 229.

#include <string>
#include <string_view>

namespace plankrun::kitdll {

// Exit code of the fatal path.
inline constexpr int kFatalExitCode = 229;

// The host's log: takes one NUL-terminated line without a trailing newline.
using HostLog = void (*)(const char* line);

// Sets the log that receives the fatal report (the attach record's log; null:
// none). Safe to call from any thread.
void set_fatal_log(HostLog log);

// The report line: "kits: FATAL in native <name>: <message>; stopping (a
// native that has started cannot hand over to retail)".
std::string fatal_line(std::string_view name, std::string_view message);

// Builds the report, passes it to the host's log when one is set (to standard
// error otherwise), flushes the C streams and ends the process at once with
// kFatalExitCode: no exit handler and no destructor runs. A failure while
// building or logging the line is swallowed; the process still ends.
[[noreturn]] void fatal(std::string_view name, std::string_view message) noexcept;

}  // namespace plankrun::kitdll

#pragma once
// Crash and hang reports of the game process: any unhandled fault becomes a
// short report on standard output and exit code 192; with PN_HANG_DUMP set, a
// run that takes longer than that many seconds is reported as hung, with
// where the main thread stands.
//
// The report lines ("CRASH ...", "  guest address ...", "  in native ...",
// "  caller ...", "  frame ...", "HANG: ...") are what the runner reads back. When
// PN_CRASH_DUMP names a file, the report also writes a crash dump there (the
// layout is in platform/crash_dump.h).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crash_signals.h"
#include "shared/kit_abi/kit_abi.h"

namespace plankrun::spike {

inline constexpr int kExitCrash = 192;
// The exception code that stands for a hang in the report.
inline constexpr std::uint32_t kHangCode = 0x4854;

// Installs crash_filter for every fault and, when PN_HANG_DUMP is set to a
// number of seconds it takes, starts the hang watchdog; any other value is
// refused with a line on standard error. Call on the main thread, first thing.
void install_crash_reports();

// Lets the report name the native that runs where it stopped: `current`
// answers the calling thread's running-native word (the game library's
// export); the main thread's word is taken now, for the hang report, so call
// this on the main thread. Null leaves the report without the line.
void set_running_native(PnRunningNativeFn current);

// Reads the full symbol table of the game library file at `path`, once it is
// loaded and before the run, so that the report names callers by the
// library's hidden functions too, not by its exports only. A file that cannot
// be read is said in one line on standard error; the report then names
// callers by the exports. Allocates: call on the main thread, at load time.
void read_library_symbols(const std::string& path);

// Prints the report of `event` and ends the process with kExitCrash.
[[noreturn]] void crash_filter(const platform::CrashEvent& event);

// Sleeps `seconds`, stops the main thread, prints its frames and the HANG
// line, and ends through crash_filter.
[[noreturn]] void hang_watchdog(unsigned long seconds);

// The largest PN_HANG_DUMP the watchdog's timer takes, in seconds.
inline constexpr unsigned long kMaxHangSeconds = 4294967295ul;

// The seconds of a PN_HANG_DUMP value: a decimal number from 0 to
// kMaxHangSeconds, nothing for any other text (negative, too large or not a
// number), which leaves the watchdog off.
std::optional<unsigned long> hang_seconds(std::string_view value);

}  // namespace plankrun::spike

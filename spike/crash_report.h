#pragma once
// Crash and hang reports of the game process: any unhandled fault becomes a
// short report on standard output and exit code 192; with PN_HANG_DUMP set, a
// run that takes longer than that many seconds is reported as hung, with
// where the main thread stands.
//
// The report lines ("CRASH ...", "  guest address ...", "  caller ...",
// "  frame ...", "HANG: ...") are what the runner reads back. When
// PN_CRASH_DUMP names a file, the report also writes a crash dump there (the
// layout is in platform/crash_dump.h).

#include <cstdint>

#include "platform/crash_signals.h"

namespace plankrun::spike {

inline constexpr int kExitCrash = 192;
// The exception code that stands for a hang in the report.
inline constexpr std::uint32_t kHangCode = 0x4854;

// Installs crash_filter for every fault and, when PN_HANG_DUMP is set, starts
// the hang watchdog. Call on the main thread, first thing.
void install_crash_reports();

// Prints the report of `event` and ends the process with kExitCrash.
[[noreturn]] void crash_filter(const platform::CrashEvent& event);

// Sleeps `seconds`, stops the main thread, prints its frames and the HANG
// line, and ends through crash_filter.
[[noreturn]] void hang_watchdog(unsigned long seconds);

// The seconds of a PN_HANG_DUMP value: its leading decimal digits, 0 when it
// does not begin with one.
unsigned long hang_seconds(const char* value);

}  // namespace plankrun::spike

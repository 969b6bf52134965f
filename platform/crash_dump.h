#pragma once
// The crash dump file: what a crash report cannot say in a few lines, kept for
// later study. It is written from a crash handler, so the writer uses neither
// the heap nor locks.
//
// Layout (all numbers little-endian):
//
//   offset  size  field
//   0       4     magic, the bytes "PNDM"
//   4       4     format version, 1
//   8       4     exception code (the codes of crash_signals.h)
//   12      4     parameter count P (0 to 2)
//   16      8     faulting instruction address
//   24      8     parameter 0 (memory exceptions: access kind 0 read, 1 write, 8 execute)
//   32      8     parameter 1 (memory exceptions: the accessed address)
//   40      8     guest arena base (host address of guest address 0), 0 when none
//   48      4     register count R (18, or 0 when the thread's registers are unknown)
//   52      4     0
//   56      8 R   registers in MachineContext order: rip rsp rbp rax rbx rcx rdx rsi rdi
//                 r8 .. r15 rflags
//   then    8     stack address: the stack pointer the bytes start at
//           4     stack byte count S (at most kMaxStackBytes; only readable bytes)
//           4     0
//           S     the stack bytes, upward from the stack pointer
//   then    4     module count M
//           M x { 8 lowest address, 8 end address (exclusive),
//                 4 path length L, L bytes of path (no terminating zero) }

#include <cstddef>
#include <cstdint>

#include "platform/crash_signals.h"
#include "platform/modules.h"

namespace plankrun::platform {

inline constexpr std::uint32_t kCrashDumpVersion = 1;
inline constexpr std::size_t kMaxStackBytes = 32 * 1024;

// Writes the dump of `event` to `path` (created or replaced). False when the
// file cannot be written.
bool write_crash_dump(const char* path, const CrashEvent& event, const ModuleSnapshot& modules,
                      std::uint64_t arena_base);

}  // namespace plankrun::platform

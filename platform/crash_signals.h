#pragma once
// The process's last word on a fault: hardware exceptions (bad memory access,
// illegal instruction, arithmetic fault) of any thread are handed to one
// handler, on a stack of its own, which reports and ends the process.
//
// Exceptions carry the Windows-style codes the crash reports print, so the
// reports read the same on every system.

#include <cstddef>
#include <cstdint>

#include "platform/machine_context.h"

namespace plankrun::platform {

inline constexpr std::uint32_t kExceptionAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kExceptionInPageError = 0xC0000006;
inline constexpr std::uint32_t kExceptionIllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t kExceptionPrivilegedInstruction = 0xC0000096;
inline constexpr std::uint32_t kExceptionMisalignment = 0x80000002;
inline constexpr std::uint32_t kExceptionIntDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kExceptionIntOverflow = 0xC0000095;
inline constexpr std::uint32_t kExceptionFltDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kExceptionFltInexact = 0xC000008F;
inline constexpr std::uint32_t kExceptionFltInvalid = 0xC0000090;
inline constexpr std::uint32_t kExceptionFltOverflow = 0xC0000091;
inline constexpr std::uint32_t kExceptionFltUnderflow = 0xC0000093;
inline constexpr std::uint32_t kExceptionArrayBounds = 0xC000008C;

// Access kinds in the first parameter of a memory exception.
inline constexpr std::uintptr_t kAccessRead = 0;
inline constexpr std::uintptr_t kAccessWrite = 1;
inline constexpr std::uintptr_t kAccessExecute = 8;

struct CrashEvent {
  std::uint32_t code = 0;                  // exception code (above)
  std::uintptr_t address = 0;              // the faulting instruction
  std::uint32_t parameter_count = 0;       // memory exceptions: 2 (access kind, accessed address)
  std::uintptr_t parameters[2] = {};
  const MachineContext* context = nullptr; // the thread's registers, when known
};

// Must not return: it reports and ends the process.
using CrashHandler = void (*)(const CrashEvent& event);

// Sends every fault of the process to `handler`, on an alternate stack for
// the calling thread; threads started with start_thread (threads.h) have
// stacks of their own. False when the system refused.
bool install_crash_handler(CrashHandler handler);

// Writes the text to standard output at once, bypassing any buffer.
void write_standard_output(const char* text, std::size_t size);

// Flushes the buffered standard output unless another thread holds it (a
// thread stopped in the middle of a print must not block the report).
void flush_standard_output();

// Ends the process now with `code`, without running exit handlers.
[[noreturn]] void end_process_now(int code);

}  // namespace plankrun::platform

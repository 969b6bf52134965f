#include "platform/crash_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "platform/memory.h"
#include "platform/threads.h"
#include "platform/posix/ucontext_registers.h"

namespace plankrun::platform {

namespace {

std::atomic<CrashHandler> g_handler{nullptr};
// Set by the first fault: the one report the process makes.
std::atomic<bool> g_reporting{false};

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Page-fault error code bits of the saved context (x86-64).
constexpr long long kPageFaultWrite = 0x2;
constexpr long long kPageFaultFetch = 0x10;

std::uint32_t exception_code(int signal, int code) {
  switch (signal) {
    case SIGSEGV: return kExceptionAccessViolation;
    case SIGBUS: return code == BUS_ADRALN ? kExceptionMisalignment : kExceptionInPageError;
    case SIGILL: return code == ILL_PRVOPC || code == ILL_PRVREG ? kExceptionPrivilegedInstruction
                                                                 : kExceptionIllegalInstruction;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return kExceptionIntDivideByZero;
        case FPE_INTOVF: return kExceptionIntOverflow;
        case FPE_FLTDIV: return kExceptionFltDivideByZero;
        case FPE_FLTOVF: return kExceptionFltOverflow;
        case FPE_FLTUND: return kExceptionFltUnderflow;
        case FPE_FLTRES: return kExceptionFltInexact;
        case FPE_FLTSUB: return kExceptionArrayBounds;
        default: return kExceptionFltInvalid;
      }
    default: return kExceptionAccessViolation;
  }
}

void on_fault(int signal, siginfo_t* info, void* raw_context) {
  // The handler stays installed, so a fault of another thread during the
  // report lands here too: it waits for the report to end the process. A
  // fault of the reporting thread itself finds its signal blocked, which the
  // system answers with the default action.
  if (g_reporting.exchange(true)) {
    for (;;) pause();
  }
  const auto* uc = static_cast<const ucontext_t*>(raw_context);
  MachineContext context;
  CrashEvent event;
  event.code = exception_code(signal, info->si_code);
  if (uc != nullptr) {
    posix::fill_machine_context(*uc, context);
    event.context = &context;
    event.address = static_cast<std::uintptr_t>(context.instruction_pointer());
  } else {
    event.address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  }
  if (signal == SIGSEGV || (signal == SIGBUS && event.code == kExceptionInPageError)) {
    std::uintptr_t access = kAccessRead;
    if (uc != nullptr) {
      const long long error = uc->uc_mcontext.gregs[REG_ERR];
      if (error & kPageFaultWrite) access = kAccessWrite;
      else if (error & kPageFaultFetch) access = kAccessExecute;
    }
    event.parameter_count = 2;
    event.parameters[0] = access;
    event.parameters[1] = reinterpret_cast<std::uintptr_t>(info->si_addr);
  }
  CrashHandler handler = g_handler.load();
  if (handler != nullptr) handler(event);
  // A handler that returns leaves the fault to the system's default action.
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

bool install_crash_handler(CrashHandler handler) {
  (void)page_size();  // computed now, not first in a signal handler
  g_handler.store(handler);
  if (!install_signal_stack()) return false;
  struct sigaction action{};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kSignals) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  return true;
}

void write_standard_output(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

void flush_standard_output() {
  if (ftrylockfile(stdout) != 0) return;
  std::fflush(stdout);
  funlockfile(stdout);
}

void end_process_now(int code) { _exit(code); }

}  // namespace plankrun::platform

/*
 * Stops another thread of this process with a signal and fetches its registers.
 * `suspend_and_capture` sends the signal and waits on a semaphore; the handler, on the target
 * thread, fills the shared slot, posts and then never returns. There is one slot, so captures must
 * not overlap, and a thread that targets itself would halt for good.
 */
#include "platform/thread_context.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/posix/ucontext_registers.h"

namespace plankrun::platform {

namespace {

static_assert(sizeof(pthread_t) <= sizeof(ThreadRef));

// The stopped thread hands its registers over through this slot.
MachineContext g_captured;
sem_t g_captured_ready;

int capture_signal() { return SIGRTMIN + 2; }

// Runs on the target thread: publish the registers, then stay stopped.
void on_capture(int, siginfo_t*, void* raw_context) {
  posix::fill_machine_context(*static_cast<const ucontext_t*>(raw_context), g_captured);
  sem_post(&g_captured_ready);
  sigset_t none;
  sigemptyset(&none);
  // Other signals may still run their handlers here; the loop then suspends the thread again.
  for (;;) sigsuspend(&none);
}

bool install_capture_handler() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    if (sem_init(&g_captured_ready, 0, 0) != 0) return;
    struct sigaction action{};
    action.sa_sigaction = on_capture;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    installed = sigaction(capture_signal(), &action, nullptr) == 0;
  });
  return installed;
}

}  // namespace

ThreadRef current_thread() { return static_cast<ThreadRef>(pthread_self()); }

bool suspend_and_capture(ThreadRef thread, MachineContext& context, unsigned timeout_ms) {
  if (!install_capture_handler()) return false;
  if (pthread_kill(static_cast<pthread_t>(thread), capture_signal()) != 0) return false;
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_sec += timeout_ms / 1000;
  deadline.tv_nsec += static_cast<long>(timeout_ms % 1000) * 1000000L;
  // Carries whole seconds over: 1500 ms from 10.7 s gives 11 s and 1.2e9 ns, which becomes 12.2 s.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (sem_timedwait(&g_captured_ready, &deadline) != 0) {
    if (errno != EINTR) return false;
  }
  context = g_captured;
  return true;
}

}  // namespace plankrun::platform

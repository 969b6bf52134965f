#include "platform/thread_sampler.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <ucontext.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace plankrun::platform {

namespace {

int sample_signal() { return SIGRTMIN + 3; }

// The one request in flight: written by the sampler before it signals, read
// by the handler. Plain words only, so the handler needs nothing else.
std::atomic<std::uint64_t> g_asked{0};   // the sequence number of the request
std::atomic<std::uint64_t> g_served{0};  // the last sequence the handler answered
std::uintptr_t g_low = 0, g_high = 0;
StackSample g_slot;
sem_t g_done;

std::int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool on_stack(std::uintptr_t frame, std::uintptr_t low) {
  return frame >= low && frame % sizeof(std::uintptr_t) == 0 && frame <= g_high - 2 * sizeof(std::uintptr_t);
}

// Runs on the sampled thread. Async-signal-safe: atomics, the stack's own
// words, clock_gettime and sem_post only.
void on_sample(int, siginfo_t*, void* raw) {
  const int saved_errno = errno;
  const std::uint64_t asked = g_asked.load(std::memory_order_acquire);
  if (g_served.load(std::memory_order_relaxed) != asked) {
    const mcontext_t& m = static_cast<const ucontext_t*>(raw)->uc_mcontext;
    const auto rip = static_cast<std::uint64_t>(m.gregs[REG_RIP]);
    const auto rsp = static_cast<std::uintptr_t>(m.gregs[REG_RSP]);
    std::uintptr_t frame = static_cast<std::uintptr_t>(m.gregs[REG_RBP]);
    std::uint8_t depth = 0;
    if (rip != 0) g_slot.addresses[depth++] = rip;
    std::uintptr_t low = rsp > g_low ? rsp : g_low;
    while (depth < StackSample::kMaxDepth && on_stack(frame, low)) {
      const auto* words = reinterpret_cast<const std::uintptr_t*>(frame);
      const std::uintptr_t next = words[0];
      const std::uintptr_t ret = words[1];
      if (ret == 0) break;
      g_slot.addresses[depth++] = ret;
      if (next <= frame) break;  // a chain runs toward the stack's top
      low = frame + 2 * sizeof(std::uintptr_t);
      frame = next;
    }
    g_slot.depth = depth;
    g_slot.held_ns = now_ns();  // the end; the sampler subtracts the start
    g_served.store(asked, std::memory_order_release);
    sem_post(&g_done);
  }
  errno = saved_errno;
}

bool install_handler() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    if (sem_init(&g_done, 0, 0) != 0) return;
    struct sigaction action{};
    action.sa_sigaction = on_sample;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    installed = sigaction(sample_signal(), &action, nullptr) == 0;
  });
  return installed;
}

std::mutex g_one_sampler;

}  // namespace

bool sampled_thread_here(SampledThread& thread) {
  if (!install_handler()) return false;
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
  void* address = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &address, &size) == 0 && size != 0;
  pthread_attr_destroy(&attributes);
  if (!known) return false;
  thread.thread = current_thread();
  thread.stack_low = reinterpret_cast<std::uintptr_t>(address);
  thread.stack_high = thread.stack_low + size;
  return true;
}

bool sample_thread(const SampledThread& thread, StackSample& sample, unsigned timeout_ms) {
  const std::lock_guard<std::mutex> one(g_one_sampler);
  if (!install_handler()) return false;
  g_low = thread.stack_low;
  g_high = thread.stack_high;
  const std::uint64_t asked = g_asked.load() + 1;
  g_asked.store(asked, std::memory_order_release);
  const std::int64_t start = now_ns();
  if (pthread_kill(static_cast<pthread_t>(thread.thread), sample_signal()) != 0) return false;
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  deadline.tv_nsec += static_cast<long>(timeout_ms) * 1000000L;
  deadline.tv_sec += deadline.tv_nsec / 1000000000L;
  deadline.tv_nsec %= 1000000000L;
  // Posts of requests that timed out earlier are taken and passed over.
  while (g_served.load(std::memory_order_acquire) != asked) {
    if (sem_timedwait(&g_done, &deadline) != 0 && errno != EINTR) return false;
  }
  sample = g_slot;
  sample.start_ns = start;
  sample.held_ns = g_slot.held_ns - start;
  return sample.depth != 0;
}

}  // namespace plankrun::platform

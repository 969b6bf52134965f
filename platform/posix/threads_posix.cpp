#include "platform/threads.h"

#include <signal.h>

#include <cstdlib>

namespace plankrun::platform {

namespace {

// Room for the crash report, which runs on this stack.
constexpr std::size_t kSignalStackSize = 256 * 1024;

// The calling thread's alternate signal stack, given back when it ends.
class SignalStack {
 public:
  SignalStack() = default;
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;
  ~SignalStack() {
    if (memory_ == nullptr) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    std::free(memory_);
  }

  bool install() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return true;
    void* memory = std::malloc(kSignalStackSize);
    if (memory == nullptr) return false;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = kSignalStackSize;
    if (sigaltstack(&stack, nullptr) != 0) {
      std::free(memory);
      return false;
    }
    memory_ = memory;
    return true;
  }

 private:
  void* memory_ = nullptr;
};

thread_local SignalStack t_signal_stack;

}  // namespace

bool install_signal_stack() { return t_signal_stack.install(); }

}  // namespace plankrun::platform

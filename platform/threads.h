#pragma once
// Threads of the system's own. Every thread the system starts gets an
// alternate signal stack before its body runs, so that a fault on it, a stack
// overflow too, reaches the crash handler (crash_signals.h) and is reported as
// one on the main thread is: a handler cannot run on a stack that has run out.

#include <thread>
#include <utility>

namespace plankrun::platform {

// Gives the calling thread an alternate signal stack of its own, kept until
// the thread ends. True when the thread has one (also when it had one
// already), false when the system refused.
bool install_signal_stack();

// Starts `body` on a new thread with its own alternate signal stack.
template <typename Body>
std::thread start_thread(Body body) {
  return std::thread([body = std::move(body)]() mutable {
    install_signal_stack();
    body();
  });
}

}  // namespace plankrun::platform

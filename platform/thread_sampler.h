#pragma once
// Sampling where another thread of this process stands, for the profiler: the
// sampling thread signals the sampled one, whose handler walks its own frame
// chain into a record made beforehand and returns at once. The handler
// allocates nothing and takes no lock; it reads only the sampled thread's own
// stack, within its bounds, so a frame chain that is not one (code built
// without frame pointers) ends the walk instead of faulting. Such code gives
// shorter stacks: the interrupted address and the frames whose chain holds.

#include <cstddef>
#include <cstdint>

#include "platform/thread_context.h"

namespace plankrun::platform {

struct StackSample {
  static constexpr std::size_t kMaxDepth = 24;
  std::uint64_t addresses[kMaxDepth] = {};  // code addresses, the interrupted one first
  std::uint8_t depth = 0;
  std::int64_t start_ns = 0;  // monotonic clock when the signal was sent
  std::int64_t held_ns = 0;   // from the signal to the end of the handler
};

// A thread that can be sampled: its reference and its stack's bounds.
struct SampledThread {
  ThreadRef thread = 0;
  std::uintptr_t stack_low = 0;
  std::uintptr_t stack_high = 0;  // one past the highest stack byte
};

// Prepares the calling thread for sampling (its stack bounds; the handler is
// installed once). False when the system cannot tell its stack.
bool sampled_thread_here(SampledThread& thread);

// Takes one sample of `thread`; one sampler at a time. False when the thread
// cannot be signalled, does not answer within `timeout_ms` or gives no
// address.
bool sample_thread(const SampledThread& thread, StackSample& sample, unsigned timeout_ms);

}  // namespace plankrun::platform

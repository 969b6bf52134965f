#pragma once
// Stopping another thread of this process to see where it stands.

#include <cstdint>

#include "platform/machine_context.h"

namespace plankrun::platform {

// An opaque reference to a thread of this process.
using ThreadRef = std::uint64_t;

ThreadRef current_thread();

// Stops `thread` for good (it never runs again) and captures its registers.
// False when the thread cannot be signalled or does not stop within
// `timeout_ms` milliseconds.
bool suspend_and_capture(ThreadRef thread, MachineContext& context, unsigned timeout_ms);

}  // namespace plankrun::platform

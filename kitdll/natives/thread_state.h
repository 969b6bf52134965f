#pragma once
// Per-thread state of the entry thunks, saved and restored like a stack by
// nested natives: the x87 control word of the code that called the running
// native, and the running native's retail name.

#include <cstdint>

namespace plankrun::kitdll {

// The caller's x87 control word; 0x027F on a thread that has run no native.
extern thread_local constinit std::uint16_t t_caller_x87;

// The retail name of the running native; null when none runs.
extern thread_local constinit const char* t_native;

}  // namespace plankrun::kitdll

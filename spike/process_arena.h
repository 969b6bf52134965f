#pragma once
// The game process's one guest arena and the threads the crash reports need.

#include <atomic>
#include <cstddef>

#include "platform/thread_context.h"
#include "spike/guest_arena.h"

namespace plankrun::spike {

// The arena the game process lays out and lends to the game library.
GuestArena& process_arena();

// Host address of guest address 0, null until the arena is reserved; read by
// the crash filter to tell guest addresses in a fault.
extern std::atomic<std::byte*> g_arena_base;

// The main thread, which the hang watchdog stops to see where it stands.
extern std::atomic<platform::ThreadRef> g_main_thread;

}  // namespace plankrun::spike

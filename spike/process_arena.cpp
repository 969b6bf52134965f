#include "spike/process_arena.h"

namespace plankrun::spike {

std::atomic<std::byte*> g_arena_base{nullptr};
std::atomic<platform::ThreadRef> g_main_thread{0};

GuestArena& process_arena() {
  // Never destroyed, so never unmapped: the arena lives until the process
  // ends, and threads that outlive main (the music thread polling its stop
  // flag) still read guest memory while the exit-time destructors run.
  static GuestArena& arena = *new GuestArena;
  return arena;
}

}  // namespace plankrun::spike

#include "spike/process_arena.h"

namespace plankrun::spike {

std::atomic<std::byte*> g_arena_base{nullptr};
std::atomic<platform::ThreadRef> g_main_thread{0};

GuestArena& process_arena() {
  static GuestArena arena;
  return arena;
}

}  // namespace plankrun::spike

// The game process's command list (PN_SPIKE_CALL) against a game library that
// does nothing, over an arena of the fuzzer's own with one committed span.

#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "spike/command_list.h"
#include "spike/game_library.h"
#include "spike/guest_arena.h"

namespace {

using plankrun::spike::GameLibrary;
using plankrun::spike::GuestArena;

struct Process {
  GuestArena arena;
  GameLibrary library;
};

Process& process() {
  static Process* made = [] {
    auto* process = new Process;
    if (!process->arena.reserve(nullptr) || !process->arena.commit(0x100000, 0x10000)) std::abort();
    if (process->library.load_and_attach(PLANKRUN_IDLE_GAME_LIBRARY, process->arena) != 0) std::abort();
    return process;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Process& p = process();
  const plankrun::spike::CommandListOutcome outcome =
      plankrun::spike::run_command_list(plankrun::fuzz::text_of(data, size), p.library, p.arena);
  FUZZ_REQUIRE(!outcome.booted);
  return 0;
}

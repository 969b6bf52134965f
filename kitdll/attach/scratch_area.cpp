/*
 * Commits one fixed window, either as a guest range of the arena or directly at the same number as
 * a host address.
 */
#include "kitdll/attach/scratch_area.h"

#include <cerrno>

#include "kitdll/arena/guest_arena.h"
#include "platform/memory.h"

namespace plankrun::kitdll {

bool map_scratch(ScratchPlace place, unsigned long& system_error) {
  // Cleared so a failure that sets no errno reports 0.
  errno = 0;
  bool committed = false;
  if (place == ScratchPlace::kArena) {
    committed = arena::commit(kScratchAreaBase, kScratchAreaSize);
  } else {
    committed = platform::commit(reinterpret_cast<void*>(std::uintptr_t{kScratchAreaBase}), kScratchAreaSize);
  }
  system_error = committed ? 0 : static_cast<unsigned long>(errno);
  return committed;
}

}  // namespace plankrun::kitdll

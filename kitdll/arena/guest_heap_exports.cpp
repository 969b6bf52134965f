// The two exports through which the game process takes guest memory from the
// host's guest heap (buffers of its test scripts).

#include <cstdint>
#include <cstdio>
#include <exception>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/export.h"

namespace {

void report(const char* text) { std::fprintf(stderr, "guest heap: %s\n", text); }

}  // namespace

PN_EXPORT std::uint32_t pn_standalone_guest_alloc(std::uint32_t size) {
  try {
    return plankrun::kitdll::arena::heap_allocate(size == 0 ? 1 : size);
  } catch (const std::exception& error) {
    report(error.what());
  } catch (...) {
    report("an unknown error");
  }
  return 0;
}

PN_EXPORT void pn_standalone_guest_free(std::uint32_t address) {
  try {
    plankrun::kitdll::arena::heap_release(address);
  } catch (const std::exception& error) {
    report(error.what());
  } catch (...) {
    report("an unknown error");
  }
}

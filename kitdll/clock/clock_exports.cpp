// The frame clock's C exports.

#include <exception>
#include <cstdio>

#include "kitdll/clock/frame_clock.h"
#include "kitdll/export.h"

// Total microseconds the limiter has waited (for the video library's frame-time report).
PN_EXPORT std::uint64_t pn_standalone_limiter_wait_us() { return plankrun::kitdll::frame_clock().limiter_wait_micros(); }

// The one-time dump request of the game process (a null path counts as empty).
PN_EXPORT void pn_standalone_set_dump(const char* path, std::uint32_t ticks, std::uint32_t address,
                                      std::uint32_t bytes) {
  try {
    plankrun::kitdll::frame_clock().set_dump(path != nullptr ? path : "", ticks, address, bytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "dump: the request could not be stored: %s\n", error.what());
  }
}

// The game process's test-script interpreter over a backend that does
// nothing: every call answers 0, no surface can be read, there is no timer.
// Guest memory is an arena of the fuzzer's own with one committed span.

#include <cstdlib>

#include "fuzz/fuzz_check.h"
#include "spike/guest_arena.h"
#include "spike/oracle/oracle.h"
#include "spike/oracle/script_state.h"

namespace {

using plankrun::spike::GuestArena;

std::uint32_t answer_nothing(void*, std::uint32_t, std::uint32_t, const std::uint32_t*, std::uint32_t) { return 0; }
bool no_surface(void*, std::uint32_t, std::uint32_t*, std::uint32_t*, std::uint32_t*, std::uint8_t*, std::uint32_t) {
  return false;
}

GuestArena& arena() {
  static GuestArena* made = [] {
    auto* arena = new GuestArena;
    if (!arena->reserve(nullptr) || !arena->commit(0x100000, 0x10000)) std::abort();
    return arena;
  }();
  return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PnOracleBackend backend{nullptr, answer_nothing, no_surface, nullptr};
  const std::uint32_t result =
      plankrun::spike::oracle::run_script_text(plankrun::fuzz::text_of(data, size), "/dev/null", backend, arena());
  FUZZ_REQUIRE(result != plankrun::spike::oracle::kRunFailed);
  return 0;
}

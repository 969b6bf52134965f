// The colour chunk search of a model file: over any chunk run laid at the end
// of guest memory, the walk either answers the data address of a colour chunk
// whose header lies inside the run, or 0, and never reads outside guest
// memory nor runs without end.

#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"

namespace {

constexpr std::uint32_t kFirst = 0x10000000;
constexpr std::uint32_t kSpan = 0x10000;
constexpr std::uint32_t kRgbsTag = 0x73424752;
using Window = plankrun::fuzz::GuestWindow<kFirst, kSpan>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kSpan) return 0;
  static Window window;
  static plankrun::runtime::RetailServices services;
  window.clear();
  const std::uint32_t run = window.lay_at_end(data, size);
  plankrun::runtime::frontend::SkaterWindowHelpers helpers(window.memory, services, nullptr, nullptr, nullptr,
                                                            nullptr);
  try {
    const std::uint32_t found = helpers.find_rgbs_chunk(run);
    if (found != 0) {
      FUZZ_REQUIRE(found >= run + 8 && found <= Window::kEnd);
      FUZZ_REQUIRE(window.u32(found - 8) == kRgbsTag);
    }
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read outside guest memory", __FILE__, __LINE__);
  }
  return 0;
}

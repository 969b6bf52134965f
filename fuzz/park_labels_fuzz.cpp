// The built-in parks' labels read from a labels resource that ends where
// guest memory ends: no access may leave the resource and the menu record
// (a read past the resource's end is refused); every row shows either the
// empty retail text or a label that starts inside the resource after a '$'
// and ends at its carriage return there (made a NUL), in the resource's
// order.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "fuzz/resource_host.h"
#include "runtime/bridge/faults.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/park_menu_layout.h"

namespace {

namespace menu = plankrun::runtime::leveleditor::park_menu;

// Guest memory of the run: the park menu record, then the resource at the very end.
using Guest = plankrun::fuzz::GuestWindow<0x10000000, 0x20000>;
constexpr std::uint32_t kRecord = Guest::kFirst, kHeap = Guest::kFirst + 0x1000, kHeapEnd = Guest::kFirst + 0x2000;
constexpr std::size_t kLargest = 0x10000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return 0;
  static Guest guest;
  guest.clear();
  plankrun::fuzz::ResourceHost<Guest> host(guest, data, size, kHeap, kHeapEnd);
  plankrun::runtime::RetailServices services;
  services.host = &host;
  plankrun::runtime::leveleditor::LevelEditor kit(guest.memory, services);

  try {
    kit.load_labels(kRecord);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    FUZZ_REQUIRE(!"an access left the resource and the menu record");
  }
  const std::uint32_t resource = static_cast<std::uint32_t>(Guest::kEnd - size);
  FUZZ_REQUIRE(guest.u32(kRecord + menu::kTextBuffer) == (size == 0 ? 0 : resource));
  std::uint32_t previous_end = resource;
  bool missing = false;
  for (std::uint32_t i = 0; i < menu::kRows; ++i) {
    const std::uint32_t label = guest.u32(kRecord + menu::kRowTexts + 4 * i);
    if (label == menu::kMissingLabel) {
      missing = true;
      continue;
    }
    FUZZ_REQUIRE(!missing);  // once the labels run out, no later row has one
    FUZZ_REQUIRE(label > previous_end);
    FUZZ_REQUIRE(label < Guest::kEnd);
    FUZZ_REQUIRE(data[label - 1 - resource] == '$');
    // Its carriage return lies inside the resource and became the label's NUL.
    std::uint32_t end = label;
    while (end < Guest::kEnd && data[end - resource] != 13) ++end;
    FUZZ_REQUIRE(end < Guest::kEnd);
    FUZZ_REQUIRE(guest.byte(end) == 0);
    previous_end = end;
  }
  return 0;
}

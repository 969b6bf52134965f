// The credits list read from a credits text resource that ends where guest
// memory ends: no access may leave the resource, the heap, the context and
// the globals (a read past the resource's end is refused); at most 1000
// records are made, each text line stays terminated within its record, and
// the records are laid out top to bottom with the total height their sum.

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/guest_window.h"
#include "fuzz/resource_host.h"
#include "runtime/bridge/faults.h"
#include "runtime/frontend/credits/credits.h"
#include "runtime/frontend/elements/window_base.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace {

namespace layout = plankrun::runtime::frontend::credits_layout;

// Guest memory of the run: the retail texts and globals, the context, a
// source font with one glyph, a bump heap for the records, and the resource
// at the very end.
using Guest = plankrun::fuzz::GuestWindow<0x520000, 0xC0000>;
constexpr std::uint32_t kContext = 0x569000, kName = 0x56C000, kSourceFont = 0x56D000, kGlyphs = 0x56D200;
constexpr std::uint32_t kHeap = 0x570000, kHeapEnd = 0x5C0000;
constexpr std::size_t kLargest = 0x10000;

// The resource host, with the records from the heap too, the font search
// answered with the source font and a picture with its block.
class ListHost final : public plankrun::fuzz::ResourceHost<Guest> {
 public:
  using ResourceHost::ResourceHost;

 private:
  std::uint32_t answer(const std::string& name, const std::vector<std::uint32_t>& args) override {
    if (name == "operator_new") return bump(args.at(0));
    if (name == "font_find") return kSourceFont;
    if (name == "sprite_construct") return args.at(0);
    return 0;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return 0;
  static Guest guest;
  guest.clear();
  guest.put(kName, "credits.txt", 12);
  guest.put_u32(kSourceFont + 0x34, kGlyphs);  // one glyph, 8 wide and high
  guest.put_u32(kSourceFont + 0x38, 1);
  guest.put_u32(kSourceFont + 0x30, 4096);
  guest.put_u32(kGlyphs, kGlyphs + 64);
  const std::uint8_t glyph[] = {8, 8, 6};
  guest.put(kGlyphs + 4, glyph, sizeof glyph);
  ListHost host(guest, data, size, kHeap, kHeapEnd);
  plankrun::runtime::RetailServices services;
  services.host = &host;
  plankrun::runtime::frontend::FontTools fonts(guest.memory, services);
  plankrun::runtime::frontend::WindowBase windows(guest.memory, services, &fonts);
  plankrun::runtime::frontend::MenuToolkit menus(guest.memory, services, &fonts, &windows);
  plankrun::runtime::frontend::Credits credits(guest.memory, services, &fonts, &windows, &menus);

  try {
    credits.load_text(kContext, kName);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    FUZZ_REQUIRE(!"an access left the resource, the heap, the context and the globals");
  }
  const std::uint32_t count = guest.u32(kContext + layout::kCount);
  FUZZ_REQUIRE(count <= layout::kMaxRecords);
  if (size == 0) FUZZ_REQUIRE(count == 0);
  std::int64_t y = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t record = guest.u32(kContext + layout::kRecords + 4 * i);
    if (record == 0) continue;
    FUZZ_REQUIRE(record >= kHeap && record < kHeapEnd);
    FUZZ_REQUIRE(static_cast<std::int32_t>(guest.u32(record + layout::kRecordY)) == y);
    y += static_cast<std::int32_t>(guest.u32(record + layout::kRecordHeight));
    if (guest.u32(record) == layout::kTextVtable) {
      bool terminated = false;
      for (std::uint32_t at = 0; at <= layout::kLineLimit && !terminated; ++at) {
        terminated = guest.byte(record + layout::kTextField + at) == 0;
      }
      FUZZ_REQUIRE(terminated);
    }
  }
  FUZZ_REQUIRE(static_cast<std::int32_t>(guest.u32(kContext + layout::kTotalHeight)) == y);
  return 0;
}

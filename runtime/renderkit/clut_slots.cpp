// RenderKit's CLUT slot pools and palette source-lookup list. Each pool hands
// out numbered slots that stand for rows of a CLUT area; slot 0 holds the
// pool's default CLUT and is never handed out. The lookup list finds a
// palette already made from a source key again, newest node first.

#include <algorithm>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/core/guest_words.h"
#include "runtime/renderkit/palette_globals.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

using namespace palettes;

namespace {

constexpr std::uint32_t kCount16Assert = 0x535FEC, kCount256Assert = 0x535FCC;
constexpr std::uint32_t kAreaAllocatedAssert = 0x535FB4;

constexpr std::uint32_t kAreaAllocate = 0x489440;  // answers 0 and writes nothing here
constexpr std::uint32_t kAreaRelease = 0x489450;
constexpr std::uint32_t kAreaReleaseAll = 0x489490;
constexpr std::uint32_t kDrawSync = 0x4E8740;  // PSX library stub

constexpr std::uint32_t kDefaultGrey = 0x80;
constexpr std::uint32_t kLookupHeap = 0;

// The flag-table index of a slot number, when it lies inside the table.
bool in_table(std::uint32_t slot) { return slot < kSlotTable; }

// The first slot of a pool of `count` slots (searched inside the table) that
// `matches`. An empty pool gives slot 0, a pool without a match `count`; both
// are reported with the pool's assertion.
template <typename Matches>
std::uint32_t find_slot(RetailServices& services, std::int32_t count, std::uint32_t assertion, Matches matches) {
  if (count > 0) {
    const auto last = std::min(static_cast<std::uint32_t>(count), kSlotTable);
    for (std::uint32_t i = 0; i < last; ++i) {
      if (matches(i)) return i;
    }
  }
  services.assert_failed(assertion);
  return count > 0 ? static_cast<std::uint32_t>(count) : 0;
}

}  // namespace

void RenderKit::scratch_rectangle(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  core::GuestWords g(bridge.memory);
  g.set_u16(kScratchRectangle, static_cast<std::uint16_t>(x));
  g.set_u16(kScratchRectangle + 2, static_cast<std::uint16_t>(y));
  g.set_u16(kScratchRectangle + 4, static_cast<std::uint16_t>(width));
  g.set_u16(kScratchRectangle + 6, static_cast<std::uint16_t>(height));
}

void RenderKit::clut_fill(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  constexpr std::uint32_t kClearImage = 0x4E8730;  // PSX library stub
  bridge.engine(kClearImage, {kScratchRectangle, red, green, blue}, bytes_text(kScratchRectangle, 8));
}

void RenderKit::slot_allocator(std::uint32_t entries, std::uint32_t count, std::uint32_t x_address,
                               std::uint32_t y_address) {
  bridge.engine(kAreaAllocate, {0xFFFFFFFF, entries, count, x_address, y_address, 16, 0, 0});
  if (bridge.services.host != nullptr) return;
  // A scripted run answers the area's position as two results of the call.
  const std::string name = pcplatform::engine_service_name(kAreaAllocate);
  const std::uint32_t x = bridge.services.value(name, 0);
  const std::uint32_t y = bridge.services.value(name, 0);
  core::GuestWords g(bridge.memory);
  g.set_u32(x_address, x);
  g.set_u32(y_address, y);
}

// 0x48A0B0 Pal_Init
void RenderKit::pal_init(std::uint32_t count16, std::uint32_t count256) {
  core::GuestWords g(bridge.memory);
  if (count16 > kSlotTable) bridge.services.assert_failed(kCount16Assert);
  if (count256 > kSlotTable) bridge.services.assert_failed(kCount256Assert);
  g.set_u32(kCount256, count256);
  g.set_u32(kCount16, count16);
  g.set_u32(kLookupHead, 0);  // the old nodes stay in the retail heap
  if (g.u32(kColumn256) != 0) bridge.services.assert_failed(kAreaAllocatedAssert);
  slot_allocator(256, count256, kColumn256, kRow256);
  slot_allocator(16, count16, kColumn16, kRow16);

  const std::vector<std::uint8_t> all_free(kSlotTable, 1);
  bridge.memory.write(kFree16, all_free.data(), all_free.size());
  bridge.memory.write(kFree256, all_free.data(), all_free.size());

  // Each pool's slot 0: entry 0 black, the rest mid grey.
  const auto default_clut = [&](std::uint32_t column, std::uint32_t row, std::uint32_t entries) {
    scratch_rectangle(g.u16(column), g.u16(row), entries, 1);
    clut_fill(0, 0, 0);
    bridge.engine(kDrawSync, {0});
    scratch_rectangle(g.u16(column) + 1, g.u16(row), entries - 1, 1);
    clut_fill(kDefaultGrey, kDefaultGrey, kDefaultGrey);
    bridge.engine(kDrawSync, {0});
  };
  g.set_u8(kFree256, 0);
  default_clut(kColumn256, kRow256, 256);
  g.set_u8(kFree16, 0);
  default_clut(kColumn16, kRow16, 16);
}

// 0x48A320 Pal_Cleanup: the list and the flags wait for the next Pal_Init.
void RenderKit::pal_cleanup() {
  core::GuestWords g(bridge.memory);
  bridge.engine(kAreaRelease, {g.u16(kColumn256), g.u16(kRow256)});
  bridge.engine(kAreaRelease, {g.u16(kColumn16), g.u16(kRow16)});
  g.set_u32(kColumn256, 0);
  g.set_u32(kColumn16, 0);
  bridge.engine(kAreaReleaseAll);
}

std::uint32_t RenderKit::get_free_slot(std::uint32_t count_address, std::uint32_t flags, std::uint32_t assertion) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t slot =
      find_slot(bridge.services, g.i32(count_address), assertion, [&](std::uint32_t i) { return g.u8(flags + i) != 0; });
  if (in_table(slot)) g.set_u8(flags + slot, 0);
  return slot;
}

// 0x48A490 GetFree16Slot
std::uint32_t RenderKit::get_free16_slot() { return get_free_slot(kCount16, kFree16, kNoFree16Assert); }

// 0x48A590 GetFree256Slot
std::uint32_t RenderKit::get_free256_slot() { return get_free_slot(kCount256, kFree256, kNoFree256Assert); }

void RenderKit::free_slot(std::uint32_t clut, std::uint32_t count_address, std::uint32_t x_address,
                          std::uint32_t y_address, std::uint32_t flags, std::uint32_t assertion) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t offset = (clut & 0xFFFF) - ((g.u32(x_address) >> 4) & 0x3F) - g.u32(y_address) * 64;
  const std::uint32_t slot =
      find_slot(bridge.services, g.i32(count_address), assertion, [&](std::uint32_t i) { return offset == 64 * i; });
  if (in_table(slot)) g.set_u8(flags + slot, 1);
}

// 0x48A500 Free16Slot
void RenderKit::free16_slot(std::uint32_t clut) {
  free_slot(clut, kCount16, kColumn16, kRow16, kFree16, kFree16Assert);
}

// 0x48A360 Palette_AllocSourceLookupNode
std::uint32_t RenderKit::lookup_alloc(std::uint32_t key) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t node = alloc(kNodeSize, kLookupHeap);
  if (node == 0) throw RetailFailure("the retail heap has no room for a palette lookup node in Palette_AllocSourceLookupNode");
  g.set_u32(kLookupBytes, g.u32(kLookupBytes) + kNodeAccounted);
  const std::uint32_t head = g.u32(kLookupHead);
  g.set_u32(node + kNodeNext, head);
  g.set_u32(node + kNodePrevious, 0);
  g.set_u32(kLookupHead, node);
  if (head != 0) g.set_u32(head + kNodePrevious, node);
  g.set_u8(node + kNodeReady, 0);
  g.set_u32(node + kNodeKey, key);
  g.set_i16(node + kNodeUses, 0);
  return node;
}

// 0x48A3B0 RemovePaletteEntry: the node's slot and cache record are left alone.
void RenderKit::lookup_remove(std::uint32_t node) {
  core::GuestWords g(bridge.memory);
  const std::uint32_t next = g.u32(node + kNodeNext), previous = g.u32(node + kNodePrevious);
  if (next != 0) g.set_u32(next + kNodePrevious, previous);
  if (previous != 0) g.set_u32(previous + kNodeNext, next);
  if (g.u32(kLookupHead) == node) g.set_u32(kLookupHead, next);
  mem_free(node);
  g.set_u32(kLookupBytes, g.u32(kLookupBytes) - kNodeAccounted);
}

// 0x48A400 Palette_FindSourceLookupNode
std::uint32_t RenderKit::lookup_find(std::uint32_t key) {
  core::GuestWords g(bridge.memory);
  BoundedLoop walk("Palette_FindSourceLookupNode", "the palette lookup list", kObjectListLimit);
  for (std::uint32_t node = g.u32(kLookupHead); node != 0; node = g.u32(node + kNodeNext)) {
    walk.step();
    if (g.u32(node + kNodeKey) == key) return node;
  }
  return 0;
}

// 0x48A420 Palette_ClearSourceLookup: nodes still in use stay.
void RenderKit::lookup_clear() {
  core::GuestWords g(bridge.memory);
  BoundedLoop walk("Palette_ClearSourceLookup", "the palette lookup list", kObjectListLimit);
  std::uint32_t node = g.u32(kLookupHead);
  while (node != 0) {
    walk.step();
    const std::uint32_t next = g.u32(node + kNodeNext);
    if (g.i16(node + kNodeUses) == 0) {
      // A node never given a record has none to free.
      const std::uint32_t record = g.u32(node + kNodeRecord);
      if (record != 0) cache_free(record, 0);
      g.set_u32(node + kNodeRecord, 0);
      const std::uint8_t kind = g.u8(node + kNodeKind), slot = g.u8(node + kNodeSlot);
      if ((kind & kKind16) != 0) g.set_u8(kFree16 + slot, 1);
      if ((kind & kKind256) != 0) g.set_u8(kFree256 + slot, 1);
      lookup_remove(node);
    }
    node = next;
  }
}

}  // namespace plankrun::runtime::renderkit

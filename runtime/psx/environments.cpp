// The two environment slots and the environment list: the items of the
// attached environments linked through item +32, the newest first.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psx {

namespace views = core::views;

namespace {

constexpr std::uint32_t kItemNext = 32;

constexpr std::uint32_t kAttachWithoutSlot = 0x537E0C;
constexpr std::uint32_t kDetachSlotRange = 0x534E9C;
constexpr std::uint32_t kDetachEmptySlot = 0x537F60;
constexpr std::uint32_t kDetachForeignHead = 0x537F48;
constexpr std::uint32_t kDetachCut = 0x537F0C;

// More items than any heap holds: a chain that runs longer loops.
constexpr std::uint64_t kChainLimit = 1u << 22;

// A region number outside the table gives 0, the same answer as a region without items. The -1 of
// an empty slot takes this path, so a slot's word can be passed straight in.
std::uint32_t first_item(const flat_memory::RetailMemory& m, std::int32_t region) {
  if (region < 0 || static_cast<std::uint32_t>(region) >= kRegionCount) return 0;
  return views::word_at(m, region_record(static_cast<std::uint32_t>(region)) + region_field::kItems);
}

}  // namespace

// An empty slot holds -1, so asking for region -1 finds an empty slot instead of missing.
std::int32_t PsxSpool::env_index(std::int32_t region) {
  if (views::global_int(bridge.memory, kEnvironmentSlots) == region) return 0;
  if (views::global_int(bridge.memory, kEnvironmentSlots + 4) == region) return 1;
  return -1;
}

// The region has to stand in one of the two slots before the call: its slot is looked up here, not
// assigned.
void PsxSpool::attach_environment(std::int32_t region) {
  auto& m = bridge.memory;
  const std::uint32_t first = first_item(m, region);
  if (first != 0) {
    if (const std::uint32_t head = views::global_word(m, kEnvironmentList); head != 0) {
      BoundedLoop loop("PSX_AttachEnvironment", "the environment's item chain", kChainLimit);
      std::uint32_t last = first;
      // Stops with last on the item whose next is 0, where the old list is hung. A chain A, B put
      // before a list C, D gives A, B, C, D.
      while (const std::uint32_t next = views::word_at(m, last + kItemNext)) {
        loop.step();
        last = next;
      }
      views::set_word_at(m, last + kItemNext, head);
    }
    views::set_global_word(m, kEnvironmentList, first);
  }
  const std::int32_t slot = env_index(region);
  if (slot < 0) {
    assert_failed(kAttachWithoutSlot);
    return;
  }
  // One global is copied to the slot's own word, so it must still hold this region's value at the
  // call.
  views::set_word_at(m, kEnvironmentChunk6 + 4 * static_cast<std::uint32_t>(slot), views::global_word(m, kLastChunk6));
}

void PsxSpool::detach_environment(std::uint32_t slot_word) {
  const std::uint32_t slot = slot_word & 0xFF;
  if (slot > 1) {
    assert_failed(kDetachSlotRange);
    return;  // words past the two slots are never touched
  }
  const std::int32_t region = views::global_int(bridge.memory, kEnvironmentSlots + 4 * slot);
  if (region == -1) {
    assert_failed(kDetachEmptySlot);
    return;
  }
  detach_items(slot, first_item(bridge.memory, region));
}

// Needs a slot of 0 or 1, since 1 - slot picks the other one. The other environment's first item o
// decides the case: without it the list becomes empty, with g at the head the list restarts at o,
// and otherwise g's items lie behind o's and are cut off.
void PsxSpool::detach_items(std::uint32_t slot, std::uint32_t g) {
  auto& m = bridge.memory;
  views::set_word_at(m, kEnvironmentChunk6 + 4 * slot, 0);
  const std::uint32_t o = first_item(m, views::global_int(m, kEnvironmentSlots + 4 * (1 - slot)));
  if (o == 0) {
    views::set_global_word(m, kEnvironmentList, 0);
    return;
  }
  const std::uint32_t head = views::global_word(m, kEnvironmentList);
  if (head == g) {
    views::set_global_word(m, kEnvironmentList, o);
    return;
  }
  if (head != o) assert_failed(kDetachForeignHead);
  assert_failed(kDetachCut);
  BoundedLoop loop("PSX_DetachEnvironment", "the environment list", kChainLimit);
  // Looks for the item that links to g and ends the list there. If g is 0, the last item matches
  // and its 0 is written again.
  for (std::uint32_t item = o; item != 0; item = views::word_at(m, item + kItemNext)) {
    loop.step();
    if (views::word_at(m, item + kItemNext) == g) {
      views::set_word_at(m, item + kItemNext, 0);
      return;
    }
  }
}

}  // namespace plankrun::runtime::psx

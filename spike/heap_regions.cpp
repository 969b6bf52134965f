/*
 * Loads saved heap contents into the guest arena at the addresses they were saved with. The file
 * is first split into records, then each region is either written straight into the span committed
 * at start-up or given its own commit. That start-up span must therefore be committed before this
 * runs. A refused region is reported together with the host memory that blocks it, and the loop
 * goes on with the next.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/memory_query.h"
#include "platform/modules.h"
#include "shared/static_image/little_endian.h"
#include "spike/file_bytes.h"
#include "spike/guest_layout.h"
#include "spike/guest_setup.h"

namespace plankrun::spike {

namespace {

// A record starts with two 32-bit words, the guest address and the byte count, and its bytes
// follow directly.
constexpr std::uint64_t kRecordHead = 8;

// After a refusal: the first region in the way that is more than merely
// reserved, within the part of the request that lies inside the arena.
void report_in_the_way(const GuestArena& arena, std::uint64_t address, std::uint64_t size) {
  // Clipped because a region near the top of the guest space can ask for more than the reservation
  // holds, and the walk must not report unrelated host memory beyond it.
  const std::uint64_t end = std::min(address + size, kArenaReservation);
  const auto arena_base = reinterpret_cast<std::uintptr_t>(arena.base());
  std::uintptr_t at = arena_base + address;
  const std::uintptr_t stop = arena_base + end;
  while (at < stop) {
    const auto region = platform::query_memory(at);
    // A region of size 0 would leave the walk at the same address forever.
    if (!region || region->size == 0) return;
    if (region->state != platform::kRegionReserved) {
      auto modules = std::make_unique<platform::ModuleSnapshot>();
      platform::snapshot_modules(*modules);
      const platform::LoadedModule* module = platform::module_containing(*modules, region->base);
      // Memory that belongs to no module is shown with the arena's base instead.
      const std::uintptr_t allocation_base = module != nullptr ? module->base : arena_base;
      std::printf("    in the way: %p +%08lx state %lx type %lx base %p %s\n", reinterpret_cast<void*>(region->base),
                  static_cast<unsigned long>(region->size), static_cast<unsigned long>(region->state),
                  static_cast<unsigned long>(region->type), reinterpret_cast<void*>(allocation_base),
                  module != nullptr ? module->path : "");
      return;
    }
    at = region->base + region->size;
  }
}

}  // namespace

std::vector<HeapRegion> read_heap_regions(const std::vector<std::uint8_t>& bytes) {
  const static_image::ByteView file(bytes);
  std::vector<HeapRegion> regions;
  std::uint64_t at = 0;
  while (static_image::fits(file, at, kRecordHead)) {
    HeapRegion region;
    region.address = *static_image::read_u32(file, at);
    region.size = *static_image::read_u32(file, at + 4);
    // A record cut off by the end of the file ends the list; the whole ones before it are kept.
    if (!static_image::fits(file, at + kRecordHead, region.size)) break;
    // Points into the caller's buffer without copying, so that buffer must outlive the returned
    // regions.
    region.bytes = file.data() + at + kRecordHead;
    regions.push_back(region);
    // A record with 0x10 bytes of data at offset 0 puts the next one at 0x18.
    at += kRecordHead + region.size;
  }
  return regions;
}

void place_heap_regions(GuestArena& arena, const std::string& path) {
  const std::vector<std::uint8_t> file = read_file(path);
  unsigned placed = 0;
  unsigned refused = 0;
  for (const HeapRegion& region : read_heap_regions(file)) {
    const std::uint64_t begin = region.address;
    const std::uint64_t end = begin + region.size;
    // The end may touch the limit: 0x1000 bytes at 0xA0FF000 end exactly at 0xA100000 and need no
    // commit, while one byte more sends the whole region through commit.
    bool ready = begin >= kCommittedBegin && end <= kCommittedEnd;
    unsigned long error = 0;
    if (!ready) {
      // A region must lie below guest 2^32; the commit refuses an address
      // that is not page-aligned.
      if (end > kGuestSpace) error = EINVAL;
      else ready = arena.commit(begin, region.size, &error);
    }
    if (!ready) {
      std::printf("heap region %08x +%08x: cannot be placed at its address (error %lu)\n", region.address,
                  region.size, error);
      report_in_the_way(arena, begin, region.size);
      ++refused;
      continue;
    }
    arena.write(begin, region.bytes, region.size);
    std::printf("heap region %08x +%08x placed\n", region.address, region.size);
    ++placed;
  }
  std::printf("heap regions: %u placed, %u refused\n", placed, refused);
}

}  // namespace plankrun::spike

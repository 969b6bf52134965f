#include "kitdll/arena/guest_arena.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/memory.h"
#include "platform/memory_query.h"
#include "runtime/bridge/faults.h"
#include "runtime/guest/guest_heap.h"
#include "runtime/guest/hex_text.h"

namespace plankrun::kitdll::arena {

namespace {

using runtime::MemoryFault;
using runtime::guest::GuestHeap;

constexpr std::uint64_t kTextLimit = 0x10000;  // the longest text readable_text scans

std::byte* g_base = nullptr;
// Guest ranges known to be committed read-write, as guest offsets. Never
// destroyed: the music thread reads guest bytes while the process exits.
platform::CommittedRanges& committed_record() {
  static platform::CommittedRanges& record = *new platform::CommittedRanges;
  return record;
}
std::unique_ptr<GuestHeap> g_heap;

std::string hex_pointer(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08" PRIxPTR, value);
  return text;
}

// Asks the system about [address, end) and records the read-write parts.
bool committed_by_system(std::uint64_t address, std::uint64_t end, bool write) {
  const auto host_base = reinterpret_cast<std::uintptr_t>(g_base);
  while (address < end) {
    const auto region = platform::mapped_region(host_base + address);
    if (!region || !region->readable || (write && !region->writable)) return false;
    const std::uint64_t region_end = region->end - host_base;
    const std::uint64_t stop = region_end < end ? region_end : end;
    if (region->writable) committed_record().add(address, stop);
    address = stop;
  }
  return true;
}

// True when every byte of the arena offsets [begin, end) is committed. Offsets
// reach past 0xFFFFFFFF into the reservation's tail, which a text or a range
// at the top of the guest space runs into.
bool committed_offsets(std::uint64_t begin, std::uint64_t end, bool write) {
  if (begin >= end) return true;
  if (g_base == nullptr || end > kArenaSize) return false;
  if (committed_record().contains(begin, end)) return true;
  return committed_by_system(begin, end, write);
}

GuestHeap& heap() {
  if (!g_heap) {
    g_heap = std::make_unique<GuestHeap>(kHeapBase, kHeapSize, [](std::uint32_t address, std::uint32_t length) {
      return commit(address, length);
    });
  }
  return *g_heap;
}

}  // namespace

std::byte* base() { return g_base; }

void attach(std::uint64_t host_base) {
  if (host_base == 0) {
    throw MemoryFault("guest arena: the 64-bit program passed no arena (PnKitHost::arena_base)");
  }
  auto* next = reinterpret_cast<std::byte*>(static_cast<std::uintptr_t>(host_base));
  if (next != g_base) committed_record().clear();
  g_base = next;
}

std::uint32_t guest(const void* host) {
  const auto pointer = reinterpret_cast<std::uintptr_t>(host);
  const auto start = reinterpret_cast<std::uintptr_t>(g_base);
  if (host != nullptr && g_base != nullptr && pointer >= start && pointer - start < (std::uint64_t{1} << 32)) {
    return static_cast<std::uint32_t>(pointer - start);
  }
  throw MemoryFault("guest arena: host pointer " + hex_pointer(pointer) + " is not in guest memory (arena at " +
                    hex_pointer(start) + ")");
}

bool committed(std::uint32_t address, std::uint64_t size, bool write) {
  if (size == 0) return true;
  if (size > kArenaSize) return false;
  return committed_offsets(address, std::uint64_t{address} + size, write);
}

std::byte* host_range(std::uint32_t address, std::uint64_t size, bool write) {
  if (!committed(address, size, write)) return nullptr;
  return g_base + address;
}

const char* readable_text(std::uint32_t address) {
  const std::uint64_t page = platform::page_size();
  std::uint64_t at = address;
  std::uint64_t scanned = 0;
  while (scanned < kTextLimit) {
    // One page (or what is left of the 64 KiB) at a time, each checked first.
    std::uint64_t length = page - at % page;
    if (length > kTextLimit - scanned) length = kTextLimit - scanned;
    if (!committed_offsets(at, at + length, false)) return nullptr;
    if (std::memchr(g_base + at, 0, length) != nullptr) return reinterpret_cast<const char*>(g_base + address);
    at += length;
    scanned += length;
  }
  return nullptr;
}

bool commit(std::uint32_t address, std::uint32_t size) {
  if (g_base == nullptr) return false;
  if (size == 0) return true;
  const std::uint64_t page = platform::page_size();
  const std::uint64_t first = address / page * page;
  const std::uint64_t end = (std::uint64_t{address} + size + page - 1) / page * page;
  if (end > kArenaSize) return false;
  if (!platform::commit(g_base + first, end - first)) return false;
  committed_record().add(first, end);
  return true;
}

std::uint32_t heap_allocate(std::uint32_t size) { return heap().allocate(size); }

void heap_release(std::uint32_t address) {
  try {
    heap().release(address);
  } catch (const std::invalid_argument& error) {
    throw MemoryFault(error.what());
  }
}

bool heap_owns(std::uint32_t address) { return heap().size_of(address) != 0; }

HeapBlock::HeapBlock(std::uint32_t size) : address(heap_allocate(size == 0 ? 1 : size)) {
  if (address == 0) {
    throw MemoryFault("guest heap: a block of " + runtime::guest::hex(size) + " bytes does not fit");
  }
}

HeapBlock::~HeapBlock() {
  try {
    heap_release(address);
  } catch (...) {  // a destructor never throws; the block is then simply left
  }
}

}  // namespace plankrun::kitdll::arena

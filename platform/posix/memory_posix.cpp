/*
 * Manages address ranges in two steps: a reservation claims addresses without access, and commit
 * makes part of it readable and writable. release unmaps the range again.
 */
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace plankrun::platform {

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return size;
}

std::byte* reserve(std::size_t size, void* at) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
  // Without this flag the kernel may choose another place; with it an occupied range fails and
  // existing mappings stay untouched.
  if (at != nullptr) flags |= MAP_FIXED_NOREPLACE;
  void* p = mmap(at, size, PROT_NONE, flags, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (at != nullptr && p != at) {  // an older kernel ignored the hint
    munmap(p, size);
    return nullptr;
  }
  return static_cast<std::byte*>(p);
}

std::byte* reserve_aligned(std::size_t size, std::size_t alignment) {
  // Reserve enough to hold an aligned start, then give back both ends.
  const std::size_t padded = size + alignment;
  void* p = mmap(nullptr, padded, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const auto raw = reinterpret_cast<std::uintptr_t>(p);
  // Rounds up, for which the alignment must be a power of two. With raw 0x13000, size 0x4000 and
  // alignment 0x10000, start is 0x20000; 0xd000 bytes in front and 0x3000 behind are given back.
  const std::uintptr_t start = (raw + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
  if (start > raw) munmap(p, start - raw);
  const std::uintptr_t tail = start + size;
  const std::uintptr_t end = raw + padded;
  if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);
  return reinterpret_cast<std::byte*>(start);
}

// mprotect works on whole pages, so the address must be a multiple of page_size().
bool commit(void* address, std::size_t size) {
  return mprotect(address, size, PROT_READ | PROT_WRITE) == 0;
}

void release(void* address, std::size_t size) { munmap(address, size); }

}  // namespace plankrun::platform

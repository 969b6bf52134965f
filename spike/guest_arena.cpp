/*
 * Maps guest addresses to host memory by adding them to the base of one reservation, and
 * bounds-checks spans before it commits, reads or writes them. Either reserve or adopt has to set
 * the base first; until then every span counts as outside. Successful commits are recorded in
 * committed_, and read and write use that record to choose between a plain memcpy and a copy
 * through the system. The word, byte and text helpers go through these two, so they refuse the
 * same spans.
 */
#include "spike/guest_arena.h"

#include <cerrno>
#include <cstring>

#include "platform/checked_copy.h"
#include "spike/guest_layout.h"

namespace plankrun::spike {

GuestArena::~GuestArena() {
  if (owned_ && base_ != nullptr) platform::release(base_, kArenaReservation);
}

bool GuestArena::reserve(unsigned long* error) {
  if (base_ != nullptr) return true;
  errno = 0;
  std::byte* base = platform::reserve_aligned(kArenaReservation, kArenaAlignment);
  if (base == nullptr) base = platform::reserve(kArenaReservation);
  if (base == nullptr) {
    if (error != nullptr) *error = static_cast<unsigned long>(errno);
    return false;
  }
  base_ = base;
  owned_ = true;
  return true;
}

void GuestArena::adopt(std::byte* base) {
  base_ = base;
  owned_ = false;
  // Ranges recorded for an earlier base say nothing about this one; kept, they would send read and
  // write to memcpy on pages that may not be committed.
  committed_.clear();
}

bool GuestArena::inside(std::uint64_t address, std::uint64_t size) const {
  // Subtracts instead of adding, because address + size could wrap round in 64 bits and pass. Four
  // bytes at 0xFFFFFFFF are accepted, as the reservation runs 64 KiB past 2^32.
  return base_ != nullptr && address <= kArenaReservation && size <= kArenaReservation - address;
}

bool GuestArena::commit(std::uint64_t address, std::uint64_t size, unsigned long* error) {
  if (!inside(address, size)) {
    if (error != nullptr) *error = EINVAL;
    return false;
  }
  errno = 0;
  if (!platform::commit(host(address), size)) {
    if (error != nullptr) *error = static_cast<unsigned long>(errno);
    return false;
  }
  // The system commits whole pages.
  const std::uint64_t page = platform::page_size();
  // With 4096-byte pages, 0x1801 bytes at 0x400000 are recorded up to 0x402000, so later accesses
  // to the rest of the last page also take the memcpy path.
  const std::uint64_t end = (address + size + page - 1) / page * page;
  committed_.add(static_cast<std::uintptr_t>(address), static_cast<std::uintptr_t>(end));
  return true;
}

bool GuestArena::committed_here(std::uint64_t address, std::uint64_t size) const {
  return inside(address, size) &&
         committed_.contains(static_cast<std::uintptr_t>(address), static_cast<std::uintptr_t>(address + size));
}

bool GuestArena::readable(std::uint64_t address, std::uint64_t size) const {
  if (!inside(address, size)) return false;
  return committed_here(address, size) || platform::is_readable(host(address), size);
}

bool GuestArena::read(std::uint64_t address, void* to, std::uint64_t size) const {
  if (!inside(address, size)) return false;
  if (committed_here(address, size)) {
    std::memcpy(to, host(address), size);
    return true;
  }
  // The span may still be committed by the game library, which the record does not know. A copy
  // shorter than asked counts as failure.
  return platform::read_memory(host(address), to, size) == size;
}

bool GuestArena::write(std::uint64_t address, const void* from, std::uint64_t size) {
  if (!inside(address, size)) return false;
  if (committed_here(address, size)) {
    std::memcpy(host(address), from, size);
    return true;
  }
  return platform::write_memory(host(address), from, size);
}

std::optional<std::uint32_t> GuestArena::read_u32(std::uint64_t address) const {
  unsigned char b[4];
  if (!read(address, b, 4)) return std::nullopt;
  // Guest words are little-endian whatever the host order: bytes 78 56 34 12 give 0x12345678.
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::optional<std::uint8_t> GuestArena::read_u8(std::uint64_t address) const {
  std::uint8_t b = 0;
  if (!read(address, &b, 1)) return std::nullopt;
  return b;
}

bool GuestArena::write_u32(std::uint64_t address, std::uint32_t value) {
  const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return write(address, b, 4);
}

std::optional<std::string> GuestArena::read_text(std::uint64_t address, std::uint64_t max) const {
  std::string text;
  // Goes byte by byte so that text ending right before an uncommitted page is still read. The NUL
  // counts towards max: with max 4, "abc" is returned and "abcd" is not.
  for (std::uint64_t i = 0; i < max; ++i) {
    const auto byte = read_u8(address + i);
    if (!byte) return std::nullopt;
    if (*byte == 0) return text;
    text.push_back(static_cast<char>(*byte));
  }
  return std::nullopt;
}

}  // namespace plankrun::spike

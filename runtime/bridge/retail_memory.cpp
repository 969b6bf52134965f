/*
 * Resolves guest ranges to host pointers and builds the copying calls on top. A checked access
 * first tries the scratch window, which has host memory of its own, then the probe, and otherwise
 * lands at base + address. Refusal travels as a null pointer until a caller turns it into a
 * MemoryFault. The copying calls resolve before they touch memory, so a refused range leaves guest
 * bytes unchanged.
 */
#include "runtime/bridge/retail_memory.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "runtime/bridge/faults.h"

namespace plankrun::runtime::flat_memory {

namespace {

// The offset of address inside the scratch window, in u32 arithmetic (an
// address below the window wraps to a large offset), when it lies inside.
bool in_window(const RetailMemory& memory, std::uint32_t address, std::uint32_t& offset) {
  // With a window of 0x100 bytes at 0x1000, address 0x1010 gives offset 0x10, while 0x0FFF wraps
  // to 0xFFFFFFFF and falls outside. A window size of 0 admits no offset.
  offset = address - memory.scratch_start;
  return offset < memory.scratch_size;
}

// The host pointer of a whole range for the copying calls below: in either
// mode a null host (direct mode without a base, at address 0) faults too.
std::byte* resolve_whole(const RetailMemory& memory, std::uint32_t address, std::uint64_t size, bool write) {
  std::byte* host = memory.resolve(address, size, write);
  if (host == nullptr) [[unlikely]] RetailMemory::fault(write ? "write" : "read", address, size);
  return host;
}

}  // namespace

std::byte* RetailMemory::resolve_checked(std::uint32_t address, std::uint64_t size, bool write) const {
  std::byte* host = find_checked(address, size, write);
  if (host == nullptr) fault(write ? "write" : "read", address, size);
  return host;
}

std::byte* RetailMemory::find_checked(std::uint32_t address, std::uint64_t size, bool write) const {
  std::uint32_t offset = 0;
  if (in_window(*this, address, offset)) {
    // Comparing with the room left avoids a sum that could overflow, and in_window has ensured
    // that the subtraction cannot go below zero. At offset 0xF0 of a 0x100-byte window, 16 bytes
    // fit and 17 are refused, without asking the probe.
    if (size > scratch_size - offset) return nullptr;
    return scratch_host + offset;
  }
  // Only the start address selects the window, so a range that begins below it and runs into it is
  // put to the probe and resolved against base.
  if (probing && probe != nullptr && !probe(address, size, write)) return nullptr;
  return reinterpret_cast<std::byte*>(reinterpret_cast<std::uintptr_t>(base) + address);
}

std::string RetailMemory::describe(std::string_view what, std::uint32_t address, std::uint64_t size) {
  char tail[64];
  std::snprintf(tail, sizeof tail, " of %" PRIu64 " bytes at 0x%08" PRIx32 " is outside every region", size,
                address);
  std::string sentence = "retail memory ";
  sentence.append(what);
  sentence.append(tail);
  return sentence;
}

void RetailMemory::fault(std::string_view what, std::uint32_t address, std::uint64_t size) {
  throw MemoryFault(describe(what, address, size));
}

std::vector<std::uint8_t> RetailMemory::bytes(std::uint32_t address, std::uint64_t size) const {
  // Resolved before the vector is made, so a refused range faults before its size is allocated.
  const std::byte* host = resolve_whole(*this, address, size, false);
  std::vector<std::uint8_t> copy(static_cast<std::size_t>(size));
  // An empty vector may hand out a null pointer, which memcpy must not be given even for 0 bytes.
  if (size != 0) std::memcpy(copy.data(), host, copy.size());
  return copy;
}

std::string RetailMemory::cstring(std::uint32_t address, std::uint64_t max) const {
  std::string text;
  for (std::uint64_t i = 0; i < max; ++i) {
    // The address wraps at 32 bits, so the byte after 0xFFFFFFFF is looked up at 0. Bytes past the
    // NUL are never resolved.
    const auto at = static_cast<std::uint32_t>(address + i);
    const char c = static_cast<char>(*resolve_whole(*this, at, 1, false));
    if (c == '\0') return text;
    text.push_back(c);
  }
  fault("string at", address, max);
}

void RetailMemory::write(std::uint32_t address, const void* data, std::uint64_t size) {
  std::byte* host = resolve_whole(*this, address, size, true);
  if (size != 0) std::memcpy(host, data, static_cast<std::size_t>(size));
}

void RetailMemory::copy(std::uint32_t destination, std::uint32_t source, std::uint64_t size) {
  const std::byte* from = resolve_whole(*this, source, size, false);
  std::byte* to = resolve_whole(*this, destination, size, true);
  if (size != 0) std::memmove(to, from, static_cast<std::size_t>(size));
}

void RetailMemory::ensure_region(std::uint32_t address, std::uint64_t size, std::uint64_t extent) const {
  std::uint32_t offset = 0;
  bool admitted;
  if (in_window(*this, address, offset)) {
    admitted = extent <= scratch_size - offset;
  } else {
    // Unlike find_checked, this asks a set probe whatever probing says. The extent is what gets
    // tested; size only appears in the fault message.
    admitted = probe == nullptr || probe(address, extent, false);
  }
  if (!admitted) fault("scratch window (not mapped in the arena)", address, size);
}

}  // namespace plankrun::runtime::flat_memory

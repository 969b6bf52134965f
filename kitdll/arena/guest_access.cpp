/*
 * Copies bytes, words and text between host buffers and guest addresses. host_range turns a guest
 * range into a host pointer, or null when the range cannot be used, and is asked with true for
 * writes. The load and store functions turn null into a MemoryFault through refuse, while
 * read_word and read_text return nullopt for callers that want to test an address. The range is
 * resolved before anything is copied, so a refused access changes neither side.
 */
#include "kitdll/arena/guest_access.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "kitdll/arena/guest_arena.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::arena {

namespace {

[[noreturn]] void refuse(std::string_view what, std::uint32_t address, std::uint64_t size) {
  char text[128];
  // The view need not end in a NUL, so its length is passed along with the pointer.
  std::snprintf(text, sizeof text, "guest arena: %.*s of %" PRIu64 " bytes at %08" PRIx32
                " is outside committed guest memory",
                static_cast<int>(what.size()), what.data(), size, address);
  throw runtime::MemoryFault(text);
}

}  // namespace

std::optional<std::uint32_t> read_word(std::uint32_t address) {
  const std::byte* host = host_range(address, 4, false);
  if (host == nullptr) return std::nullopt;
  std::uint32_t value;
  // Copied rather than read through a cast pointer, since a guest address need not be aligned to
  // 4.
  std::memcpy(&value, host, sizeof value);
  return value;
}

std::uint32_t load_word(std::uint32_t address) {
  const auto value = read_word(address);
  if (!value) refuse("read", address, 4);
  return *value;
}

void load(std::uint32_t address, void* data, std::uint64_t size) {
  const std::byte* host = host_range(address, size, false);
  if (host == nullptr) refuse("read", address, size);
  // A zero-size call may come with a null buffer, which memcpy does not allow even for no bytes;
  // the address is still put to host_range first.
  if (size != 0) std::memcpy(data, host, static_cast<std::size_t>(size));
}

std::uint8_t load_byte(std::uint32_t address) {
  std::uint8_t value = 0;
  load(address, &value, 1);
  return value;
}

void store(std::uint32_t address, const void* data, std::uint64_t size) {
  std::byte* host = host_range(address, size, true);
  if (host == nullptr) refuse("write", address, size);
  if (size != 0) std::memcpy(host, data, static_cast<std::size_t>(size));
}

void store_word(std::uint32_t address, std::uint32_t value) { store(address, &value, sizeof value); }

void store_byte(std::uint32_t address, std::uint8_t value) { store(address, &value, 1); }

// Longer text is cut to max without any sign of it: "ollie" with max 3 gives "oll". An empty
// string is a result, and nullopt means the text could not be read.
std::optional<std::string> read_text(std::uint32_t address, std::size_t max) {
  const char* text = readable_text(address);
  if (text == nullptr) return std::nullopt;
  const std::size_t length = std::strlen(text);  // readable_text found the NUL
  return std::string(text, length < max ? length : max);
}

}  // namespace plankrun::kitdll::arena

/*
 * Moves values between host code and guest memory by guest address, and forwards retail calls to
 * seam_call. The g functions share load, which checks the range before copying, while the w
 * functions hand their bytes to the arena's store calls.
 */
#include "kitdll/boot/boot_memory.h"

#include <cstdio>
#include <cstring>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/seam_callback.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll::boot {

namespace {

template <typename Value>
Value load(std::uint32_t address) {
  // The whole width is requested, so a value that starts in committed memory but runs past its end
  // faults too.
  const std::byte* host = arena::host_range(address, sizeof(Value), false);
  if (host == nullptr) {
    char text[96];
    std::snprintf(text, sizeof text, "boot: the %u bytes at %08x are not committed guest memory",
                  static_cast<unsigned>(sizeof(Value)), address);
    throw runtime::MemoryFault(text);
  }
  Value value;
  // Copying bytes avoids a misaligned read when the guest address is not a multiple of the value's
  // size.
  std::memcpy(&value, host, sizeof value);
  return value;
}

}  // namespace

std::uint32_t g32(std::uint32_t address) { return load<std::uint32_t>(address); }
std::uint16_t g16(std::uint32_t address) { return load<std::uint16_t>(address); }
double g64(std::uint32_t address) { return load<double>(address); }

void w32(std::uint32_t address, std::uint32_t value) { arena::store_word(address, value); }
void w16(std::uint32_t address, std::uint16_t value) { arena::store(address, &value, sizeof value); }
void w8(std::uint32_t address, std::uint8_t value) { arena::store(address, &value, sizeof value); }
void w64(std::uint32_t address, double value) { arena::store(address, &value, sizeof value); }

void fill_words(std::uint32_t first, std::uint32_t count, std::uint32_t value) {
  // The address advances four bytes per word, and a count of 0 writes nothing.
  for (std::uint32_t i = 0; i < count; ++i) w32(first + 4 * i, value);
}

std::uint32_t call(std::uint32_t address, const std::vector<std::uint32_t>& words) { return seam_call(address, words); }

}  // namespace plankrun::kitdll::boot

/*
 * Non-template helpers behind the behaviour templates: the maths ones forward to the maths kit,
 * the memory ones reach guest memory through g_kits, which must be set before they run.
 */
#include "kitdll/natives/builtin_behaviours.h"

#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::kitdll::builtin {

std::uint32_t sqrt_truncated(std::uint32_t word) {
  // The word is taken as signed: 17 gives 4, but 0xFFFFFFFF is -1 and gives 0.
  return static_cast<std::uint32_t>(runtime::mathkit::q12::floor_sqrt(static_cast<std::int32_t>(word)));
}

std::uint32_t cos_q12(std::uint32_t angle, int precision) {
  return static_cast<std::uint32_t>(runtime::mathkit::q12::angle_cosine(angle, precision));
}

std::uint32_t sin_q12(std::uint32_t angle, int precision) {
  return static_cast<std::uint32_t>(runtime::mathkit::q12::angle_sine(angle, precision));
}

void clear_guest(std::uint32_t address, std::uint32_t size) {
  // The write copies from a host buffer, so a zeroed one of the full size is built first.
  const std::vector<std::uint8_t> zeros(size, 0);
  memory_of(*g_kits).write(address, zeros.data(), zeros.size());
}

void store_guest_word(std::uint32_t address, std::uint32_t value) {
  memory_of(*g_kits).write(address, &value, sizeof value);
}

void store_guest_byte(std::uint32_t address, std::uint8_t value) {
  memory_of(*g_kits).write(address, &value, sizeof value);
}

std::uint32_t guest_word(std::uint32_t address) {
  return runtime::guest::read_scalar<std::uint32_t>(memory_of(*g_kits), address);
}

}  // namespace plankrun::kitdll::builtin

#include "runtime/options/pacing_carry.h"

#include <unordered_map>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::framepacing {

namespace {

constexpr std::uint32_t kFrameTimeScale = 0x56865C;  // i32, 256 = one frame at 30 a second

// A process-wide remainder map: load factor 1.0, entries never removed.
template <typename Key>
std::unordered_map<Key, std::int32_t> new_carry_map() {
  std::unordered_map<Key, std::int32_t> map;
  map.max_load_factor(1.0f);
  return map;
}

// remainder + amount in 64 bits: the low `bits` become the new remainder,
// the rest (rounded down) is the answer's low 32 bits.
std::int32_t carry_into(std::int32_t& remainder, std::int64_t amount, unsigned bits) {
  const std::int64_t sum = static_cast<std::int64_t>(remainder) + amount;
  remainder = static_cast<std::int32_t>(sum & ((std::int64_t{1} << bits) - 1));
  return static_cast<std::int32_t>(static_cast<std::uint64_t>(sum >> bits));
}

}  // namespace

std::int32_t point_credit(std::uint32_t key, std::int32_t amount) {
  if (!pacing().fine_steps) return amount >> 12;
  static std::unordered_map<std::uint32_t, std::int32_t> carry = new_carry_map<std::uint32_t>();
  return carry_into(carry[key], amount, 12);
}

std::int32_t scaled_carry(const flat_memory::RetailMemory& memory, CarrySite site, std::uint32_t key,
                          std::int32_t value) {
  const auto scale = guest::read_scalar<std::int32_t>(memory, kFrameTimeScale);
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) * static_cast<std::uint32_t>(scale));
  if (!pacing().carry) return product >> 8;
  static std::unordered_map<std::uint64_t, std::int32_t> carry = new_carry_map<std::uint64_t>();
  const std::uint64_t slot = (std::uint64_t{static_cast<std::uint32_t>(site)} << 32) | key;
  return carry_into(carry[slot], product, 8);
}

}  // namespace plankrun::runtime::framepacing

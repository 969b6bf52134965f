// The kits' stand-in for what a retail callee writes, under scripted replay.

#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/replay_fill.h"

namespace plankrun::runtime::core {

void take_filled(pcplatform::PcKit& bridge, std::uint32_t address, std::uint32_t count, const std::string& name) {
  if (bridge.services.host != nullptr) return;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(std::size_t{count} + 3);
  // 64-bit: a count within 3 of 2^32 must not wrap the step back to the start.
  for (std::uint64_t taken = 0; taken < count; taken += 4) {
    const std::uint32_t value = bridge.services.value(name, 0);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  if (count != 0) bridge.memory.write(address, bytes.data(), count);
}

void CoreKit::take_filled(std::uint32_t address, std::uint32_t count, const std::string& name) {
  core::take_filled(bridge, address, count, name);
}

void CoreKit::take_scripted_word(std::uint32_t address, std::uint32_t callee) {
  if (bridge.services.host != nullptr) return;
  const auto current = guest::read_scalar<std::uint32_t>(bridge.memory, address);
  const std::uint32_t value =
      bridge.services.value(pcplatform::engine_service_name(callee), static_cast<int>(current));
  guest::write_scalar(bridge.memory, address, value);
}

}  // namespace plankrun::runtime::core

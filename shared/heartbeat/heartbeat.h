#pragma once
// The heartbeat between the runner and the game's video library: a named
// shared-memory mapping of 8 bytes that the runner creates and names in the
// game's environment (PN_HEARTBEAT), and that the video library raises on
// every pump of the game window's events. The runner only reads it.
//
// Layout (8 bytes):
//   bytes 0-3  unsigned 32-bit little-endian pump counter; starts at 0 and is
//              raised by one, atomically, on every event pump
//   bytes 4-7  unused, zero
//
// The mapping is created and opened through plankrun::platform::SharedMemory
// under the name that `heartbeat_name` gives.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plankrun::heartbeat {

inline constexpr std::size_t kSize = 8;
inline constexpr std::size_t kCounterOffset = 0;
// The environment variable that hands the name to the game process.
inline constexpr const char* kVariable = "PN_HEARTBEAT";

// "PlankRunHeartbeat-" followed by the runner's process id in decimal.
std::string heartbeat_name(std::uint32_t runner_process_id);

// The pump counter of a mapped heartbeat (an aligned 32-bit load).
inline std::uint32_t read_pump_count(const void* mapping) {
  auto* word = static_cast<std::uint32_t*>(const_cast<void*>(mapping));
  return std::atomic_ref<std::uint32_t>(*word).load(std::memory_order_relaxed);
}

// Raises the pump counter of a mapped heartbeat by one, atomically.
inline void raise_pump_count(void* mapping) {
  auto* word = static_cast<std::uint32_t*>(mapping);
  std::atomic_ref<std::uint32_t>(*word).fetch_add(1, std::memory_order_relaxed);
}

}  // namespace plankrun::heartbeat

// The network game's handlers of received messages over message records in a
// guest arena: the event, the custom level and the system message handlers
// take any message data without a fault, leave the park name and the peer's
// name terminated within their fields, and install a received park only
// under a name that can name a park file of ours.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"
#include "tests/support/math_arena.h"

namespace ns = plankrun::runtime::pcplatform::netsession;

namespace {

constexpr std::uint32_t kMessage = 0x900000;
constexpr std::uint32_t kData = 0x901000;
constexpr std::uint32_t kEditorPark = 0x910000;
constexpr std::uint32_t kRowTable = 0x920000;

bool terminated_within(const plankrun::testing::MathArena& arena, std::uint32_t address, std::size_t field) {
  const std::string bytes = arena.bytes(address, field);
  return bytes.find('\0') != std::string::npos;
}

}  // namespace

// Input: one role byte (bit 0 a session, bit 1 the host), then the message
// data (zero-padded to the custom level message's 8232 bytes).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static plankrun::testing::MathArena arena;
  if (size == 0) return 0;
  arena.host.seen.clear();
  std::vector<std::uint8_t> message(ns::kCustomLevelAreaSize, 0);
  std::memcpy(message.data(), data + 1, std::min(size - 1, message.size()));
  const std::vector<std::uint8_t> zeros(ns::kCustomLevelAreaSize, 0);
  arena.memory.write(ns::kCustomLevelArea, zeros.data(), zeros.size());
  arena.memory.write(ns::kRemotePlayer, zeros.data(), 0x80);
  arena.memory.write(kData, message.data(), message.size());
  arena.put<std::uint32_t>(kMessage + 0x10, kData);
  arena.put<std::uint8_t>(ns::kSessionActive, data[0] & 1);
  arena.put<std::uint32_t>(ns::kHostWord, (data[0] >> 1) & 1);
  arena.put<std::uint32_t>(ns::kParkNamePointer, ns::kParkName);
  arena.put<std::uint32_t>(ns::kNetLevel, ns::kNoCustomLevel);
  arena.put<std::uint32_t>(0x5614CC, kRowTable);
  arena.put<std::uint32_t>(kRowTable, kEditorPark);

  plankrun::runtime::pcplatform::NetGame net(arena.memory, arena.services);
  net.on_event_message(kMessage);
  net.on_system_message(0, kMessage);
  net.on_custom_level(kMessage);

  FUZZ_REQUIRE(terminated_within(arena, ns::kParkName, ns::kParkNameField));
  FUZZ_REQUIRE(terminated_within(arena, ns::kRemoteName, ns::kPlayerNameField));
  for (const auto& seen : arena.host.seen) {
    if (seen.name != "engine_004f62c0") continue;  // a park file saved under the received name
    const std::string name(arena.bytes(seen.args.at(0), ns::kParkNameField).c_str());
    FUZZ_REQUIRE(!name.empty() && name[0] != '!');
    FUZZ_REQUIRE(name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos);
  }
  return 0;
}

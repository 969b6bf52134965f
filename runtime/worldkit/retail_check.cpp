// The retail formatted check, which every retail assertion reaches: a
// condition whose low byte is 0 formats its message into the natives'
// scratch window through the guest C runtime and logs the retail log text.
// The game goes on.

#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

constexpr std::uint32_t kVsnprintf = 0x500132;       // CRT_vsnprintf
constexpr std::uint32_t kMessage = 0x7FF01400;       // the 512-byte message buffer
constexpr std::uint32_t kMessageBytes = 0x200;
constexpr std::uint32_t kArguments = 0x7FF01600;     // the format's further arguments
constexpr std::uint32_t kLogText = 0x524198;         // the retail log text
constexpr std::uint64_t kFormatLimit = 256;

}  // namespace

void WorldKit::assertion(std::uint32_t condition, std::uint32_t format) {
  if ((condition & 0xFF) != 0) return;
  const std::string text = bridge.memory.cstring(format, kFormatLimit);
  bridge.engine(kVsnprintf, {kMessage, kMessageBytes, format, kArguments}, text);
  if (bridge.services.host != nullptr) {
    bridge.services.note("printf_log", {kLogText}, text);
  } else {
    bridge.log_line(kLogText);
  }
}

}  // namespace plankrun::runtime::worldkit

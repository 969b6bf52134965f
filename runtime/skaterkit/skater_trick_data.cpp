// Trick scripts in guest memory as retail callers read them: a script
// position word's next u16, and the address of the command after one.

#include <algorithm>

#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_kit.h"
#include "shared/tricks/trick_database.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;

namespace {

constexpr std::uint64_t kCommandWindow = 256;

// The largest readable run of bytes from `address`, 256 at most and never
// past the end of the address space; 1 when not even two bytes are readable.
std::uint64_t readable_window(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  const std::uint64_t room = (std::uint64_t{1} << 32) - address;
  for (std::uint64_t n = std::min(kCommandWindow, room); n >= 2; --n)
    if (memory.direct || memory.find_checked(address, n, false) != nullptr) return n;
  return 1;
}

}  // namespace

// 0x4BE3C0 TrickScript_ReadWord
std::uint32_t SkaterKit::trick_script_read_word(std::uint32_t position_word) {
  auto& memory = bridge.memory;
  const std::uint32_t position = views::word_at(memory, position_word);
  const std::uint32_t value = views::half_at(memory, position);
  views::set_word_at(memory, position_word, position + 2);
  return value;
}

// 0x4BF6C0 TrickScript_CommandSize
std::uint32_t SkaterKit::trick_script_command_size(std::uint32_t command) {
  const std::vector<std::uint8_t> window = bridge.memory.bytes(command, readable_window(bridge.memory, command));
  std::vector<std::string> notes;
  const std::uint64_t length = trick_command_size(window, 0, &notes);
  if (!notes.empty()) throw TrickDatabaseFault("TrickScript_CommandSize: " + notes.front());
  return command + static_cast<std::uint32_t>(length);
}

}  // namespace plankrun::runtime::skaterkit

// Texts in guest memory, byte fills, the retail file read with its replayed
// form (take_filled), and the head buffer on the retail heap.

#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/core_kit.h"

namespace plankrun::runtime::core {

namespace {

using views::byte_at;

constexpr std::uint32_t kFread = 0x502358;       // the retail fread (host seam crt_fread)
constexpr std::uint32_t kHeadBuffer = 0x5615D8;  // guest address of the head buffer, 0 when none
constexpr std::uint32_t kHeadSize = 0x56152C;    // the head size in bytes
constexpr std::uint32_t kHeadGranule = 2048;

}  // namespace

// Byte-wise and unsigned: 0xE9 sorts after 'z', and a text sorts before the
// texts it begins.
std::int32_t CoreKit::compare_strings(std::uint32_t a, std::uint32_t b) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t from_a = byte_at(memory, a + i);
    const std::uint32_t from_b = byte_at(memory, b + i);
    if (from_a != from_b) return from_a < from_b ? -1 : 1;
    if (from_a == 0) return 0;
  }
}

// The source up to and including its NUL, written in one guest write; the
// caller provides the room.
void CoreKit::copy_string(std::uint32_t destination, std::uint32_t source) {
  auto& memory = bridge.memory;
  std::vector<std::uint8_t> text;
  for (std::uint32_t i = 0;; ++i) {
    text.push_back(static_cast<std::uint8_t>(byte_at(memory, source + i)));
    if (text.back() == 0) break;
  }
  memory.write(destination, text);
}

std::optional<std::string> CoreKit::text_within(std::uint32_t address, std::uint32_t room) {
  std::string text;
  for (std::uint32_t i = 0; i < room; ++i) {
    const auto byte = static_cast<char>(byte_at(bridge.memory, address + i));
    if (byte == '\0') return text;
    text.push_back(byte);
  }
  return std::nullopt;
}

void CoreKit::fill_bytes(std::uint32_t destination, std::uint32_t count, std::uint32_t byte) {
  if (count == 0) return;
  const std::vector<std::uint8_t> bytes(count, static_cast<std::uint8_t>(byte));
  bridge.memory.write(destination, bytes);
}

std::uint32_t CoreKit::read_resource(std::uint32_t destination, std::uint32_t size, std::uint32_t count,
                                     std::uint32_t handle) {
  const std::string name = pcplatform::engine_service_name(kFread);
  bridge.engine(kFread, {destination, size, count, handle});
  const std::uint32_t delivered = bridge.services.host != nullptr ? bridge.services.value(name, 0) : count;
  take_filled(destination, size * count, name);
  return delivered;
}

// 0x448C60 FileIO_LoadHed
// Only provides the buffer, the head size rounded up to whole 2048-byte
// granules (0 stays 0); no file is read.
std::uint32_t CoreKit::load_head() {
  auto& memory = bridge.memory;
  const std::uint32_t present = views::global_word(memory, kHeadBuffer);
  if (present != 0) return present;
  const std::uint32_t size = (views::global_word(memory, kHeadSize) + (kHeadGranule - 1)) & ~(kHeadGranule - 1);
  const std::uint32_t block = alloc(size, 1, 1, 0);
  views::set_global_word(memory, kHeadBuffer, block);
  return block;
}

// 0x448C90 FileIO_UnloadHed
void CoreKit::unload_head() {
  auto& memory = bridge.memory;
  const std::uint32_t block = views::global_word(memory, kHeadBuffer);
  if (block == 0) return;
  mem_delete(block);
  views::set_global_word(memory, kHeadBuffer, 0);
}

}  // namespace plankrun::runtime::core

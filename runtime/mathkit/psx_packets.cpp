// Console-library routines that survive in the retail game: the draw-area and
// terminator packets, the colour-table identifier and the memory-card words.
// They only write guest memory; nothing is drawn or uploaded here.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/math_kit.h"

namespace plankrun::runtime::mathkit {

namespace {

constexpr std::uint32_t kDrawAreaCommand = 0xE3000000;
constexpr std::uint32_t kTerminatorCommand = 0xE0000000;

// Packet fields: link word +0, command word +4, rectangle x, y, width, height
// as i16 at +8, +10, +12, +14.
constexpr std::uint32_t kPacketCommand = 4;
constexpr std::uint32_t kPacketRectangle = 8;

constexpr std::uint32_t kCardBusyByte = 0x6A74BC;
constexpr std::uint32_t kCardStateWord = 0x6A74C0;
constexpr std::uint32_t kCardStateBusy = 1;
constexpr std::uint32_t kCardStateDone = 2;

}  // namespace

// 0x4E87F0 PsxLib_InitRectPrimitive
// The link word is left for the caller; a zero width or height becomes 1, a
// negative one is copied unchanged.
void MathKit::psx_init_rect_primitive(std::uint32_t packet, std::uint32_t rectangle) {
  auto& memory = bridge.memory;
  core::views::set_word_at(memory, packet + kPacketCommand, kDrawAreaCommand);
  for (std::uint32_t field = 0; field < 4; ++field) {
    fields::set_i16_at(memory, packet + kPacketRectangle + 2 * field, fields::i16_at(memory, rectangle + 2 * field));
  }
  const std::uint32_t width = packet + kPacketRectangle + 4;
  const std::uint32_t height = packet + kPacketRectangle + 6;
  if (fields::i16_at(memory, width) == 0) fields::set_i16_at(memory, width, 1);
  if (fields::i16_at(memory, height) == 0) fields::set_i16_at(memory, height, 1);
}

// The colour-table identifier of a palette upload at (x, y). Only the
// identifier is computed; table and count are not used.
std::uint32_t MathKit::psx_load_clut(std::uint32_t /*table*/, std::uint32_t x, std::uint32_t y,
                                     std::uint32_t /*count*/) {
  return (y << 6) + ((x >> 4) & 0x3F);
}

// 0x4E88A0 PsxLib_LoadClut256
std::uint32_t MathKit::psx_load_clut256(std::uint32_t table, std::uint32_t x, std::uint32_t y) {
  return psx_load_clut(table, x, y, 256);
}

// 0x4E88F0 PsxLib_LoadClut16
std::uint32_t MathKit::psx_load_clut16(std::uint32_t table, std::uint32_t x, std::uint32_t y) {
  return psx_load_clut(table, x, y, 16);
}

// 0x4E8940 PsxLib_InitTerminator
void MathKit::psx_init_terminator(std::uint32_t packet, std::uint32_t /*unread1*/, std::uint32_t /*unread2*/,
                                  std::uint32_t /*unread3*/, std::uint32_t /*unread4*/) {
  auto& memory = bridge.memory;
  core::views::set_word_at(memory, packet, 0);
  core::views::set_word_at(memory, packet + kPacketCommand, kTerminatorCommand);
  for (std::uint32_t field = 0; field < 4; ++field) fields::set_i16_at(memory, packet + kPacketRectangle + 2 * field, 0);
}

// 0x4E8CD0 PsxCard_SetBusy
std::uint32_t MathKit::card_set_busy() {
  core::views::set_global_byte(bridge.memory, kCardBusyByte, 0);
  core::views::set_global_word(bridge.memory, kCardStateWord, kCardStateBusy);
  return 1;
}

// 0x4E8CF0 PsxCard_SetDone
std::uint32_t MathKit::card_set_done() {
  core::views::set_global_byte(bridge.memory, kCardBusyByte, 0);
  core::views::set_global_word(bridge.memory, kCardStateWord, kCardStateDone);
  return 0;
}

// 0x4E8D10 PsxCard_GetState
std::uint32_t MathKit::card_get_state(std::uint32_t /*ignored*/, std::uint32_t state_out, std::uint32_t busy_out) {
  auto& memory = bridge.memory;
  core::views::set_word_at(memory, state_out, core::views::global_word(memory, kCardStateWord));
  core::views::set_word_at(memory, busy_out, core::views::global_byte(memory, kCardBusyByte));
  return 1;
}

}  // namespace plankrun::runtime::mathkit

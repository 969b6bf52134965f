#pragma once
// Guest globals that several topics of the PC system layer share, and the
// small guest accessors its files use.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::pcplatform::system {

using flat_memory::RetailMemory;

// The screen.
using pcplatform::screen::kScreenWidth;
using pcplatform::screen::kScreenHeight;
using pcplatform::screen::kSoftwareRenderer;

// The video option words (rows of the video options window, 12 bytes apart).
inline constexpr std::uint32_t kRendererSwitch = 0x56E7C0;
inline constexpr std::uint32_t kModeIndex = 0x56E7CC;
inline constexpr std::uint32_t kBrightnessStep = 0x56E7D8;
inline constexpr std::uint32_t kTextureSwitch = 0x56E7E4;
inline constexpr std::uint32_t kOptionRows = kRendererSwitch;
inline constexpr std::uint32_t kOptionRowSize = 12;
inline constexpr std::uint32_t kOptionRowCount = 4;

// The mode-name list: guest addresses of mode names, ended by 0.
inline constexpr std::uint32_t kModeNames = 0x56E788;
inline constexpr std::uint32_t kModeNameSlots = 7;  // six names and the 0

// The first folder (the one the game runs from) and the path separator text.
inline constexpr std::uint32_t kFirstFolder = 0x6A71BC;
inline constexpr std::uint32_t kSeparator = 0x540C34;

// The PC input control mode (0 play, 1 menus, 2 park editor).
inline constexpr std::uint32_t kControlMode = 0x6A6964;

// Retail texts are read with this limit, NUL included.
inline constexpr std::uint64_t kTextLimit = 256;

// Scratch places of the natives.
inline constexpr std::uint32_t kScratchPath = 0x7FF00700;
inline constexpr std::uint32_t kScratchText = 0x7FF00800;
inline constexpr std::uint32_t kScratchAnswer = 0x7FF00900;

inline std::uint32_t word(const RetailMemory& memory, std::uint32_t address) {
  return core::views::word_at(memory, address);
}
inline std::int32_t int_word(const RetailMemory& memory, std::uint32_t address) {
  return core::views::int_at(memory, address);
}
inline void set_word(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  core::views::set_word_at(memory, address, value);
}
inline std::uint32_t byte(const RetailMemory& memory, std::uint32_t address) {
  return core::views::byte_at(memory, address);
}
inline void set_byte(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  core::views::set_byte_at(memory, address, value);
}
inline float float_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<float>(memory, address);
}
// The retail text at the address (at most kTextLimit - 1 characters).
inline std::string text(const RetailMemory& memory, std::uint32_t address) {
  return memory.cstring(address, kTextLimit);
}

// The guest address of mode name `index` in the mode-name list, or 0 when the
// index lies outside the list.
std::uint32_t mode_name_at(const RetailMemory& memory, std::int32_t index);

}  // namespace plankrun::runtime::pcplatform::system

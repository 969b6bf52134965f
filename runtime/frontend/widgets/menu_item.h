#pragma once
// The guest layouts of the menu items and of the style block they draw with:
// field offsets of the item record (84 bytes, 88 for the tall heading) and of
// the properties block (380 bytes, its font record at +4).

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::frontend {

namespace menu_item {
inline constexpr std::uint32_t kVtable = 0;
inline constexpr std::uint32_t kClickButtons = 4;  // 16 bits
inline constexpr std::uint32_t kId = 8;
inline constexpr std::uint32_t kEnabled = 12;      // byte
inline constexpr std::uint32_t kConstructed = 13;  // byte
inline constexpr std::uint32_t kHighlighted = 14;  // byte
inline constexpr std::uint32_t kValue = 16;
inline constexpr std::uint32_t kWidth = 20;
inline constexpr std::uint32_t kHeight = 24;
inline constexpr std::uint32_t kX = 28;
inline constexpr std::uint32_t kY = 32;
inline constexpr std::uint32_t kPulse = 36;
inline constexpr std::uint32_t kPulseEnabled = 40;
inline constexpr std::uint32_t kAlign = 44;
inline constexpr std::uint32_t kText = 48;
inline constexpr std::uint32_t kTextSize = 32;  // 31 characters and the NUL
inline constexpr std::uint32_t kProperties = 80;
inline constexpr std::uint32_t kNaturalHeight = 84;  // the tall heading's measured height
inline constexpr std::uint32_t kTextItemSize = 84;
inline constexpr std::uint32_t kScaledItemSize = 88;

// The front-end base vtable every destructor ends with.
inline constexpr std::uint32_t kBaseVtable = 0x5184B4;

// A text as the font draw takes it: up to its NUL, at most 64 characters,
// each byte read on its own.
std::string drawn_text(const flat_memory::RetailMemory& memory, std::uint32_t address);
// A text up to its NUL, at most `limit` characters, each byte read on its own.
std::string text_upto(const flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t limit);
// A pulse above 0 lowered by one, after each draw of the item.
void run_down_pulse(flat_memory::RetailMemory& memory, std::uint32_t item);
}  // namespace menu_item

namespace menu_properties {
inline constexpr std::uint32_t kFont = 4;
inline constexpr std::uint32_t kLargeScale = 336;
inline constexpr std::uint32_t kNormalScale = 340;
inline constexpr std::uint32_t kHighlightRgb = 344;
inline constexpr std::uint32_t kNormalRgb = 356;
inline constexpr std::uint32_t kDisabledRgb = 368;
inline constexpr std::uint32_t kSize = 380;
}  // namespace menu_properties

}  // namespace plankrun::runtime::frontend

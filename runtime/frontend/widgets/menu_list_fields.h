#pragma once
// The guest layout of the vertical menu list (444 bytes), which the scroll
// list extends, and the words the lists and the grid share: item slots they
// call, direction codes, arrow image bytes and the retail assertion texts.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend::menu_list {

inline constexpr std::uint32_t kBoxVisible = 4;  // byte
inline constexpr std::uint32_t kLeftArrow = 8;
inline constexpr std::uint32_t kRightArrow = 12;
inline constexpr std::uint32_t kArrowGap = 16;
inline constexpr std::uint32_t kItems = 20;  // 96 words
inline constexpr std::uint32_t kCount = 404;
inline constexpr std::uint32_t kHighlighted = 408;
inline constexpr std::uint32_t kX = 412, kY = 416, kWidth = 420, kHeight = 424;
inline constexpr std::uint32_t kItemPulse = 428;
inline constexpr std::uint32_t kCentreX = 432, kCentreY = 436;
inline constexpr std::uint32_t kSpacing = 440;
inline constexpr std::uint32_t kSize = 444;
inline constexpr std::int32_t kSlots = 96;

// Image record bytes of the arrows.
inline constexpr std::uint32_t kImageAnchorX = 10, kImageAnchorY = 11, kImageWidth = 64;

// Item slots the containers call.
inline constexpr std::uint32_t kSetPosition = 1, kDraw = 2, kHighlight = 3, kNavigate = 5, kSnap = 6;

// Directions of the pad polls.
inline constexpr std::uint32_t kLeft = 0, kRight = 1, kUp = 2, kDown = 3;

// The cross button, the click that a list gives its items.
inline constexpr std::uint32_t kClickCross = 0x40;
// The pulse a newly highlighted item starts with.
inline constexpr std::int32_t kPulseStart = 4;

inline constexpr std::uint32_t kAssertNoneHighlighted = 0x534D08, kAssertNoSuchId = 0x534D24,
                               kAssertNoEnabled = 0x534D44, kAssertFull = 0x534D64;

// The item in a list's slot (0 when empty) and whether it is enabled.
inline std::uint32_t slot_item(const flat_memory::RetailMemory& memory, std::uint32_t list, std::int32_t slot) {
  return core::views::word_at(memory, list + kItems + 4 * static_cast<std::uint32_t>(slot));
}
inline bool enabled_at(const flat_memory::RetailMemory& memory, std::uint32_t list, std::int32_t slot) {
  return core::views::byte_at(memory, slot_item(memory, list, slot) + menu_item::kEnabled) != 0;
}

}  // namespace plankrun::runtime::frontend::menu_list

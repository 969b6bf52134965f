#pragma once
// The retail layouts of the screen element tree: the screen element every
// front-end widget derives from, the window with its child table, and the
// text and sprite elements; and the guest view of an element.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::frontend {

namespace element {

// Retail vtable words.
inline constexpr std::uint32_t kRootVtable = 0x5184B4;  // the common base, after destruction
inline constexpr std::uint32_t kElementVtable = 0x5196A8;
inline constexpr std::uint32_t kWindowVtable = 0x5196C8;
inline constexpr std::uint32_t kTextVtable = 0x5196E8;
inline constexpr std::uint32_t kSpriteVtable = 0x519708;

// ScreenElement, 40 bytes.
inline constexpr std::uint32_t kVtable = 0;
inline constexpr std::uint32_t kRootHalf = 4;     // u16
inline constexpr std::uint32_t kTargetX = 8;      // i32
inline constexpr std::uint32_t kTargetY = 12;     // i32
inline constexpr std::uint32_t kDrawLayer = 16;   // u32, handed on to the text and image draws
inline constexpr std::uint32_t kHidden = 20;      // u32
inline constexpr std::uint32_t kDelay = 24;       // i32, frames to wait before moving
inline constexpr std::uint32_t kArrived = 28;     // byte
inline constexpr std::uint32_t kCurrentX = 32;    // i32
inline constexpr std::uint32_t kCurrentY = 36;    // i32
inline constexpr std::uint32_t kElementSize = 40;

// Window, 172 bytes.
inline constexpr std::uint32_t kChildren = 40;    // 32 guest addresses, 0 = free
inline constexpr std::uint32_t kChildSlots = 32;
inline constexpr std::uint32_t kChildCount = 168; // i32
inline constexpr std::uint32_t kWindowSize = 172;

// TextScreenElement, 48 bytes.
inline constexpr std::uint32_t kText = 40;  // the element's own heap copy of its string
inline constexpr std::uint32_t kFont = 44;
inline constexpr std::uint32_t kTextSize = 48;

// SpriteScreenElement, 44 bytes, and the anchor bytes of its image.
inline constexpr std::uint32_t kImage = 40;
inline constexpr std::uint32_t kSpriteSize = 44;
inline constexpr std::uint32_t kImageSize = 92;
inline constexpr std::uint32_t kImageAnchorX = 10;
inline constexpr std::uint32_t kImageAnchorY = 11;

// Virtual slots.
inline constexpr std::uint32_t kSlotDelete = 0;
inline constexpr std::uint32_t kSlotUpdate = 1;
inline constexpr std::uint32_t kSlotDraw = 2;
inline constexpr std::uint32_t kSlotSnapX = 5;
inline constexpr std::uint32_t kSlotSnapY = 6;
inline constexpr std::uint32_t kSlotHook = 7;

}  // namespace element

// A screen element in guest memory, for host code that shows or hides it.
class RuntimeFrontElementView {
 public:
  RuntimeFrontElementView(flat_memory::RetailMemory& memory, std::uint32_t object) : memory_(memory), object_(object) {}

  std::uint32_t address() const { return object_; }
  // Non-zero: the element (and a window's children) is not drawn.
  void set_hidden(std::uint32_t value) { core::views::set_word_at(memory_, object_ + element::kHidden, value); }

 private:
  flat_memory::RetailMemory& memory_;
  std::uint32_t object_;
};

}  // namespace plankrun::runtime::frontend

#pragma once
// The menu mouse state (guest 0x6A13F0 .. 0x6A1430) and the other guest words
// that the menu mouse, its pickers and the text edit fields share, with the
// pad button words a click injects and the wrapping arithmetic of the retail
// hit tests.

#include <cstdint>
#include <string>

#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/pcplatform/system_globals.h"

namespace plankrun::runtime::pcplatform::menumouse {

using namespace system;

// The menu mouse state, in the 512 x 240 menu space.
inline constexpr std::uint32_t kPointerX = 0x6A13F0;        // i32
inline constexpr std::uint32_t kPointerY = 0x6A13F4;        // i32
inline constexpr std::uint32_t kButtons = 0x6A13F8;         // u32, the left button 0 or 1
inline constexpr std::uint32_t kClick = 0x6A13FC;           // byte: the button was released this frame
inline constexpr std::uint32_t kMoved = 0x6A13FD;           // byte: the last track changed something
inline constexpr std::uint32_t kHoverHighlight = 0x6A13FE;  // byte: lists follow the pointer without a button
inline constexpr std::uint32_t kOverControl = 0x6A13FF;     // byte
inline constexpr std::uint32_t kCursorEnabled = 0x6A1400;   // byte
inline constexpr std::uint32_t kPromptHold = 0x6A1404;      // u32
inline constexpr std::uint32_t kHoveredItem = 0x6A1408;     // u32, a menu item id
inline constexpr std::uint32_t kHoveredColumn = 0x6A1410;   // i32
inline constexpr std::uint32_t kDragging = 0x6A1414;        // byte
inline constexpr std::uint32_t kMainMenuClick = 0x6A1415;   // byte
inline constexpr std::uint32_t kLoadCleared = 0x6A1416;     // byte, cleared by each cursor load
inline constexpr std::uint32_t kLeaveRequest = 0x6A1417;    // byte, the network game's
inline constexpr std::uint32_t kCursorImage = 0x6A1424;     // u32, the drawn image
inline constexpr std::uint32_t kSecondImage = 0x6A1428;     // u32
inline constexpr std::uint32_t kWheelSteps = 0x6A142C;      // i32
inline constexpr std::uint32_t kWheelTimer = 0x6A1430;      // i32

// The text edit fields' last-key word.
inline constexpr std::uint32_t kLastKey = 0x6A13E8;

// The drag words of the pointer routine, in display pixels.
inline constexpr std::uint32_t kDragReferenceX = 0x6A111C;
inline constexpr std::uint32_t kDragReferenceY = 0x6A13E0;
inline constexpr std::uint32_t kDragStep = 0x6A13E4;
inline constexpr std::uint32_t kDragEndX = 0x6A13EC;
inline constexpr std::uint32_t kDragEndY = 0x6A1118;

// The PC input layer's words: the system pointer in display pixels, the
// pending buttons and their count.
inline constexpr std::uint32_t kDisplayPointerX = 0x6A44F0;
inline constexpr std::uint32_t kDisplayPointerY = 0x6A44F4;
inline constexpr std::uint32_t kPendingButtons = 0x6A696C;  // u16
inline constexpr std::uint32_t kPendingCount = 0x6A6970;    // i32

// The frame-tick word the front end's frame loop stores.
inline constexpr std::uint32_t kFrameTick = 0x56E31C;

// Pad button words a click injects.
inline constexpr std::uint32_t kPadLeft = 0x8000;
inline constexpr std::uint32_t kPadRight = 0x2000;
inline constexpr std::uint32_t kPadUp = 0x1000;
inline constexpr std::uint32_t kPadDown = 0x4000;
inline constexpr std::uint32_t kPadConfirm = 0x40;

// The virtual slots of front-end objects that the pickers call: the element
// hook (yes in the low byte when the pointer is on it), a screen element's
// width and an image's pointer test.
inline constexpr std::uint32_t kElementHookSlot = 7;
inline constexpr std::uint32_t kWidthSlot = 3;
inline constexpr std::uint32_t kImagePointerSlot = 4;

// Retail routines the pickers and fields reach by address.
inline constexpr std::uint32_t kSetPendingButtons = 0x4E4190;  // PCInput_SetPendingButtons
inline constexpr std::uint32_t kSetColour = 0x4DCB00;          // MenuWidget_SetColour

// The retail 32-bit arithmetic the hit tests use: sums and differences wrap.
using runtime::wrap_add;
using runtime::wrap_mul;
using runtime::wrap_sub;

// The button was released in this frame: the click every picker acts on.
inline bool clicked(const RetailMemory& memory) { return core::views::byte_at(memory, kClick) != 0; }

inline std::uint32_t half(const RetailMemory& memory, std::uint32_t address) {
  return core::views::half_at(memory, address);
}
inline void set_half(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  core::views::set_half_at(memory, address, value);
}

// The guest text at the address up to its NUL or `limit` characters,
// whichever comes first (a retail copy into a buffer of that size).
inline std::string text_up_to(const RetailMemory& memory, std::uint32_t address, std::uint32_t limit) {
  std::string out;
  for (std::uint32_t i = 0; i < limit; ++i) {
    const auto c = static_cast<char>(byte(memory, address + i));
    if (c == '\0') break;
    out.push_back(c);
  }
  return out;
}

}  // namespace plankrun::runtime::pcplatform::menumouse

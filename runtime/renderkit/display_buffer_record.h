#pragma once
// The two 180-byte display buffer records and the globals that pick the one
// being filled.

#include <cstdint>

namespace plankrun::runtime::renderkit::display {

constexpr std::uint32_t kFirst = 0x560FE0, kSecond = 0x561094;
constexpr std::uint32_t kNextPrimitive = 0x560FD0;
constexpr std::uint32_t kCurrent = 0x560FD4, kPrevious = 0x560FD8;
constexpr std::uint32_t kTableSize = 0x561154;  // entries
constexpr std::uint32_t kSkyColour = 0x56114C;  // 0x00RRGGBB; all ones: no background clear

// Record fields.
constexpr std::uint32_t kBackgroundClear = 24;  // byte, then red, green, blue
constexpr std::uint32_t kDisplayEnvironment = 92;
constexpr std::uint32_t kOnDisplay = 112, kBusy = 116, kDrawing = 120, kDrawn = 124, kShownAt = 128;
constexpr std::uint32_t kTableAllocation = 132;
constexpr std::uint32_t kTableStart = 136;
constexpr std::uint32_t kClosingRectangle = 148;
constexpr std::uint32_t kClosingPacket = 156;
constexpr std::uint32_t kPrimitiveBase = 176;

constexpr std::uint32_t other(std::uint32_t buffer) { return buffer == kFirst ? kSecond : kFirst; }

}  // namespace plankrun::runtime::renderkit::display

#pragma once
// The retail layouts of the line-drawn bits: flat and shaded polylines (a
// chain of 16-byte points in a block of their own; the shaded layout sits
// four bytes lower) and line bits with their streak-spark variant.

#include <cstdint>

namespace plankrun::runtime::bitkit {

namespace polyline {
inline constexpr std::uint32_t kFixedBucket = 60;  // u8
inline constexpr std::uint32_t kPointCount = 64;   // i32
inline constexpr std::uint32_t kPoints = 68;
inline constexpr std::uint32_t kStartPoint = 72;   // 3 x i32
inline constexpr std::uint32_t kVtable = 0x518488;
inline constexpr std::uint32_t kPointColour = 0x40FFFFFF;
}  // namespace polyline

namespace gpolyline {
inline constexpr std::uint32_t kPointCount = 60;   // i32
inline constexpr std::uint32_t kPoints = 64;
inline constexpr std::uint32_t kStartPoint = 68;   // 3 x i32
inline constexpr std::uint32_t kStartColour = 80;
inline constexpr std::uint32_t kFixedBucket = 84;  // u8
inline constexpr std::uint32_t kVtable = 0x518490;
inline constexpr std::uint32_t kPointColour = 0x50FFFFFF;
}  // namespace gpolyline

// A point of either polyline: x, y, z in 20.12 fixed point, then its colour
// word with the primitive code in its top byte.
namespace line_point {
inline constexpr std::uint32_t kColour = 12;
inline constexpr std::uint32_t kCodeByte = 15;
inline constexpr std::uint32_t kSize = 16;
}  // namespace line_point

namespace gline {
inline constexpr std::uint32_t kColour0 = 60;
inline constexpr std::uint32_t kColour1 = 64;
inline constexpr std::uint32_t kEnd0 = 68;  // 3 x i32
inline constexpr std::uint32_t kEnd1 = 80;  // 3 x i32
inline constexpr std::uint32_t kPrevPos = 92;  // streak sparks: 3 x i32
inline constexpr std::uint32_t kAnchor = 104;  // streak sparks: the followed object
inline constexpr std::uint32_t kAnchorPosition = 8;  // 3 x i32 in the followed object
}  // namespace gline

}  // namespace plankrun::runtime::bitkit

#pragma once
// The retail layout of a glow (92 bytes), its 8-byte ring entries and the
// wobbly glow built on it (164 bytes).

#include <cstdint>

namespace plankrun::runtime::bitkit::glow {

inline constexpr std::uint32_t kCentreRing = 60;    // guest address of segment_count entries
inline constexpr std::uint32_t kFringeRings = 64;   // ring_count x segment_count entries, ring by ring
inline constexpr std::uint32_t kSegmentCount = 68;  // i32
inline constexpr std::uint32_t kRingCount = 72;     // i32
inline constexpr std::uint32_t kCentreRgbCode = 76;
inline constexpr std::uint32_t kAngleStep = 80;     // i16, 4096 a turn
inline constexpr std::uint32_t kNoCentre = 82;      // u8
inline constexpr std::uint32_t kStartAngle = 84;    // i16
inline constexpr std::uint32_t kSegmentMask = 88;   // bit k: segment k drawn
inline constexpr std::uint32_t kSize = 92;

// A ring entry: its distance (radius or fringe width) and its colour word.
inline constexpr std::uint32_t kEntrySize = 8;
inline constexpr std::uint32_t kEntryDistance = 0;
inline constexpr std::uint32_t kEntryColour = 4;

inline constexpr std::uint32_t kCentreCode = 0x32000000;  // shaded triangle, semi-transparent
inline constexpr std::uint32_t kFringeCode = 0x3A000000;  // shaded quadrilateral, semi-transparent

}  // namespace plankrun::runtime::bitkit::glow

namespace plankrun::runtime::bitkit::wobbly {

inline constexpr std::uint32_t kSegments = 8;
inline constexpr std::uint32_t kSpeed = 92;      // 8 x i32
inline constexpr std::uint32_t kPhase = 124;     // 8 x i32, low 12 bits a turn
inline constexpr std::uint32_t kAmplitude = 156;
inline constexpr std::uint32_t kBaseRadius = 160;
inline constexpr std::uint32_t kSize = 164;

}  // namespace plankrun::runtime::bitkit::wobbly

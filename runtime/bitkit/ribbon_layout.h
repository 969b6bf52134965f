#pragma once
// The retail layout of a ribbon (84 bytes on the non-rendered bit) and of the
// smoke trail built on it (88 bytes).

#include <cstdint>

namespace plankrun::runtime::bitkit::ribbon {

inline constexpr std::uint32_t kLinkCount = 60;    // i32, links of the strip
inline constexpr std::uint32_t kLinkSpan = 64;     // i32, ring steps one link covers
inline constexpr std::uint32_t kPointCount = 68;   // i32, size of the ring
inline constexpr std::uint32_t kPointCursor = 72;  // i32, ring index of the newest point
inline constexpr std::uint32_t kPoints = 76;       // guest address of the ring (3 x i32 a point)
inline constexpr std::uint32_t kLinks = 80;        // guest address of the link words; index 0 is the end link
inline constexpr std::uint32_t kSize = 84;
inline constexpr std::uint32_t kPointSize = 12;

// The sprite flag of the end link: a new strip starts at this link.
inline constexpr std::uint32_t kStripStart = 0x10;

// The smoke trail's own word: nonzero once its owner has released it.
inline constexpr std::uint32_t kFading = 84;
inline constexpr std::uint32_t kSmokeTrailSize = 88;

}  // namespace plankrun::runtime::bitkit::ribbon

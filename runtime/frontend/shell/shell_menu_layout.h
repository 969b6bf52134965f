#pragma once
// The retail layout of the shell menu (CMenu): a 384-byte guest object with
// up to 15 entries of 24 bytes.

#include <cstdint>

namespace plankrun::runtime::frontend::cmenu {

inline constexpr std::uint32_t kVtable = 0x518A00;
inline constexpr std::uint32_t kSize = 384;
inline constexpr std::uint32_t kEntries = 15;

// The menu.
inline constexpr std::uint32_t kJustify = 4;   // byte
inline constexpr std::uint32_t kLine = 6;      // byte: the current entry
inline constexpr std::uint32_t kCount = 9;     // byte: entries in use
inline constexpr std::uint32_t kX = 12;        // i32
inline constexpr std::uint32_t kY = 16;        // i32
inline constexpr std::uint32_t kSpacing = 20;  // i32
inline constexpr std::uint32_t kFirstEntry = 24;
inline constexpr std::uint32_t kEntrySize = 24;
static_assert(kFirstEntry + kEntries * kEntrySize == kSize);

// An entry.
inline constexpr std::uint32_t kText = 0;          // guest address of its text
inline constexpr std::uint32_t kTextSize = 4;      // i16: scale drawn now (256 = normal)
inline constexpr std::uint32_t kTargetSize = 6;    // i16
inline constexpr std::uint32_t kSelectedSize = 8;  // i16
inline constexpr std::uint32_t kNormalSize = 10;   // i16
inline constexpr std::uint32_t kGap = 12;          // byte
inline constexpr std::uint32_t kShown = 13;        // byte
inline constexpr std::uint32_t kEnabled = 14;      // byte
inline constexpr std::uint32_t kHighlight = 15;    // 3 bytes: red, green, blue of the current line
inline constexpr std::uint32_t kColour = 18;       // 3 bytes: of the other lines
inline constexpr std::uint32_t kBrightness = 21;   // byte

}  // namespace plankrun::runtime::frontend::cmenu

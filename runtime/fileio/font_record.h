#pragma once
// The font object (332 guest bytes) and the font slot tables, shared by the
// kits that build, find, construct and delete fonts.

#include <cstdint>

namespace plankrun::runtime::fileio::font {

inline constexpr std::uint32_t kObjectSize = 332;
inline constexpr std::uint32_t kClass = 0x5189F4;      // the retail font class
inline constexpr std::uint32_t kBaseClass = 0x5184B4;  // its retail base class
inline constexpr std::uint32_t kSlots = 8;
inline constexpr std::uint32_t kSlotWords = 0x56161C;  // 8 font objects, 0 when free
inline constexpr std::uint32_t kSlotNames = 0x56163C;  // 8 names of 16 bytes
inline constexpr std::uint32_t kNameField = 16;

// Fields of the font object.
inline constexpr std::uint32_t kAlignX = 4;
inline constexpr std::uint32_t kAlignY = 8;
inline constexpr std::uint32_t kRed = 20;
inline constexpr std::uint32_t kGreen = 24;
inline constexpr std::uint32_t kBlue = 28;
inline constexpr std::uint32_t kFlag32 = 32;  // byte
inline constexpr std::uint32_t kFlag33 = 33;  // byte
inline constexpr std::uint32_t kScale = 48;   // Q12
inline constexpr std::uint32_t kGlyphs = 52;
inline constexpr std::uint32_t kGlyphCount = 56;
inline constexpr std::uint32_t kClut = 60;

constexpr std::uint32_t slot_word(std::uint32_t slot) { return kSlotWords + 4 * slot; }
constexpr std::uint32_t slot_name(std::uint32_t slot) { return kSlotNames + kNameField * slot; }

}  // namespace plankrun::runtime::fileio::font

#pragma once
// The appearance page's object (616 bytes), its rows and the texture-set
// records it reads.

#include <cstdint>

#include "runtime/create/texture_set_layout.h"

namespace plankrun::runtime::frontend::appearance {

// ---- The page object.
inline constexpr std::uint32_t kGroup0Root = 172, kVariant = 176;
inline constexpr std::uint32_t kTextures = 180;  // seven words, the record's +100..+124
inline constexpr std::uint32_t kGroup0 = 180, kGroup1Root = 184, kGroup1 = 188, kGroup4 = 196, kGroup5 = 200,
                               kGroup6 = 204;
inline constexpr std::uint32_t kTextureWords = 7;
inline constexpr std::uint32_t kList = 208, kItems = 212, kItemSlots = 96;
inline constexpr std::uint32_t kPropertiesA = 596, kPropertiesB = 600, kSpriteA = 604, kSpriteB = 608;
inline constexpr std::uint32_t kSkater = 612;
constexpr std::uint32_t item_slot(std::uint32_t page, std::uint32_t k) { return page + kItems + 4 * k; }

// ---- Items.
inline constexpr std::uint32_t kItemId = 8, kItemEnabled = 12, kItemRewritten = 44;
// Row ids.
inline constexpr std::int32_t kRowGroup1 = 1, kRowGroup5 = 2, kRowGroup6 = 3, kRowColourA = 4, kRowColourB = 5,
                              kRowColourC = 6, kRowColourD = 7, kRowGroup0 = 8, kRowGroup1Root = 9,
                              kRowGroup4 = 10, kRowVariant = 11, kRowClosing = -1;
// The colour rows' page offsets in swatch order, and their swatch bytes in
// the custom-skater object.
inline constexpr std::uint32_t kSwatchItems[4] = {220, 232, 236, 244};
inline constexpr std::uint32_t kSkaterSwatches = 792;
inline constexpr std::uint32_t kSkaterWord12 = 12;

// ---- Texture-set records (68 bytes) and texture entries.
inline constexpr std::uint32_t kSetShortName = 8, kSetFirstEntry = 48, kSetSecondEntry = 52, kSetPartFlag = 65;
inline constexpr std::uint32_t kEntryVariant = 15, kEntryFrame = 24;
inline constexpr std::uint32_t kBadEntry = create::texture_set::kBadEntry;
inline constexpr std::int32_t kVariants = 3;

// ---- Retail routines.
inline constexpr std::uint32_t kApplyBodyGroup = 0x4208A0, kApplyPreviewGroups = 0x422D80,
                               kResetTextureNames = 0x421410;

}  // namespace plankrun::runtime::frontend::appearance

#pragma once
// The retail data words the synthetic level's tricks and score read: the
// trick input's direction table and the score stack's three tables. No
// document gives their values; each one chosen is said where it is laid.

#include "tests/support/guest_image.h"

namespace plankrun::testing {

// The direction codes by 4-bit mask (up 1, down 2, left 4, right 8): up 1,
// down 2, left 3, right 4, then up-left 5, up-right 6, down-left 7,
// down-right 8; opposite directions held together give none (0).
inline constexpr std::uint32_t kSyntheticDirectionCodes[16] = {0, 1, 2, 0, 3, 5, 7, 0, 4, 6, 8, 0, 0, 0, 0, 0};

// The score tables: the repeat percentages (a trick's first landing counts
// whole, each repeat less), the half-turn bonus (one per half turn of the
// chain) and the landed multiplier (twice the stack count, so a landing of n
// tricks counts their sum n times; one trick counts its own points).
inline constexpr std::uint32_t kSyntheticRepeatPercent[5] = {100, 75, 50, 25, 10};
inline constexpr std::uint32_t kSyntheticHalfTurnBonus[6] = {0, 1, 2, 3, 4, 5};
std::uint32_t synthetic_landed_multiplier(std::uint32_t count);

void synthetic_trick_words(GuestImage& image);

}  // namespace plankrun::testing

#pragma once
// The retail data words the synthetic level's road reads: the level record
// naming its files, the skater's used-animation lists, the character's trick
// binding block, and the texts and tables of the level's loading and play.

#include "tests/support/guest_image.h"

namespace plankrun::testing {

// The level the installation's record 0 describes.
inline constexpr int kSyntheticLevelIndex = 0;

void synthetic_level_words(GuestImage& image);

}  // namespace plankrun::testing
